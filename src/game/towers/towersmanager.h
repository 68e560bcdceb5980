// cTowersManager: every tower of a battle. It keeps the living towers and the wrecks of the
// destroyed ones, builds towers of a kind at a node, gives each frame's bonuses to them, updates
// them (a destroyed tower becomes a wreck in the same frame) and draws their platforms, towers
// and wrecks.
#pragma once

#include "vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class cWorld;
class cPanZoom;
class cNode;
class cTowerBase;
class cGlow;
class cHealthBar;
class gfxSprite;

class cTowersManager
{
public:
    // Over game/towers.xml and its element for the current world (none: no wreck sprite, and
    // towers without platform, head or guns).
    cTowersManager(cWorld* world, cPanZoom* panZoom);
    virtual ~cTowersManager();
    cTowersManager(const cTowersManager&) = delete;
    cTowersManager& operator=(const cTowersManager&) = delete;

    // A tower of the kind at the node, from the world's element of that world number; placed
    // when a position is given. Kinds 0-3 only (null otherwise). The caller owns it until
    // addTower.
    cTowerBase* createTower(int kind, cNode* node, int worldNumber, const Engine::cVector2* position, bool suppress);
    // Takes the tower into the living list.
    void addTower(cTowerBase* tower);

    // Bonuses, update and wrecks of every living tower.
    void update(float dt);
    // Every living tower's platform, then the wrecks.
    void drawPlatforms();
    // Parts 0 to 3 of every living tower, then every living tower's bars.
    void drawTowers();

    // True while the tower is in either list.
    bool isManagedTower(const cTowerBase* tower) const;
    bool isDestroyed(const cTowerBase* tower) const;
    // Deletes every tower and clears the bonuses.
    void clear();

    void setAutoRepair(bool on);
    // The base upgrades' per-kind bonuses (kinds 0-3), given to the towers each frame.
    void setAttackSpeedBonus(int kind, float value);
    void setDamageBonus(int kind, float value);

    const std::vector<cTowerBase*>& getTowers() const { return m_towers; }
    const std::vector<cTowerBase*>& getDestroyedTowers() const { return m_destroyedTowers; }
    bool isOnlyFirstKind() const { return m_onlyFirstKind; }
    float getSelectRadiusSquared() const { return m_selectRadiusSquared; }

private:
    // The element of game/towers.xml for a world number (by its shop number), or null.
    Engine::iXML* findWorld(int worldNumber) const;

    cWorld* m_world = nullptr;
    cPanZoom* m_panZoom = nullptr;
    bool m_destroying = false;
    bool m_autoRepair = false;
    bool m_onlyFirstKind = true;
    float m_selectRadiusSquared = 35.0f * 35.0f;
    Engine::iXML* m_towersXml = nullptr;
    std::vector<cTowerBase*> m_towers;
    std::vector<cTowerBase*> m_destroyedTowers;
    std::unique_ptr<cHealthBar> m_healthBar;
    std::unique_ptr<gfxSprite> m_deadTowerSprite;
    std::unique_ptr<cGlow> m_glow;
    float m_attackSpeedBonus[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_damageBonus[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
