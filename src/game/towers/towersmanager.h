// cTowersManager: every tower of a battle. It keeps the living towers and the wrecks of the
// destroyed ones, builds towers of a kind at a node, gives each frame's bonuses to them, updates
// them (a destroyed tower becomes a wreck in the same frame) and draws their platforms, towers
// and wrecks.
#pragma once

#include "common/serializable.h"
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
struct sShakeParameters;

class cTowersManager : public iSerializable
{
public:
    // Over game/towers.xml and its element for the current world (none: no wreck sprite, and
    // towers without platform, head or guns).
    cTowersManager(cWorld* world, cPanZoom* panZoom);
    ~cTowersManager() override;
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

    // --- save record ---
    // The living towers, then the wrecks: a count, then per tower its kind, hero record, node
    // depth and own record.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override { loadRecord(file); }
    // Reads a whole record before adding anything: a damaged one (short, a kind other than 0-3
    // or 5, a level outside its node, a number that is not finite, an endless count) adds no
    // tower and answers false. A tower whose recorded path no longer leads to a node is skipped.
    bool loadRecord(Engine::iFile* file);

    // --- queries ---
    // Wrecks, then living towers at 99 percent health or less.
    std::vector<Engine::cVector2> getRepairTargetPositions() const;
    std::vector<Engine::cVector2> getAllTowerPositions() const;
    // The living towers' positions without the control towers.
    std::vector<Engine::cVector2> getTowerPositions() const;
    // False when a living tower other than `except` stands on the tower place the point snaps to.
    bool isPlaceFree(const Engine::cVector2& point, const cTowerBase* except) const;
    // The nearest living tower within the range (plus its radius) whose bearing from the origin
    // lies within the half angle (degrees) of the direction (radians); null when none.
    cTowerBase* findTowerInSector(const Engine::cVector2& origin, float range, float direction, float halfAngle) const;
    void playAimingEffectOn(cTowerBase* tower);
    // At its node's last level, and the node has no child.
    bool isAtFinalLevel(const cTowerBase* tower) const;

    // --- upgrade paths, simulated on temporary towers ---
    // Where the tower's upgrades would stop when started at `node` (its own node when null): the
    // levels unlocked in the shop are taken, and at a node's last level the recorded branch, or
    // the only unlocked one, leads on. Null without a node. The tower itself is not changed.
    cNode* findUpgradeStopNode(cTowerBase* tower, cNode* node);
    // Whether anything is left to buy for the tower.
    bool hasAnyUpgrade(cTowerBase* tower);

    // --- changes ---
    // The first `count` living towers other than control towers are disabled; 0 enables every
    // living and destroyed tower again.
    void setTowersDisabled(int count, const sShakeParameters& shake);
    // Deletes every living tower within 5 on both axes of one of the positions.
    void removeTowersAt(const std::vector<Engine::cVector2>& positions);
    // Every living tower finds its node again.
    void refreshTowerConfigs();
    bool hasNoTowersLeft() const { return m_noTowersLeft; }

    // --- service commands ---
    // Pays what the coins allow of the tower's repair price and repairs that much.
    void repairTower(cTowerBase* tower);
    // Every wreck stands again at full health, its commander no longer lost; revive mode on.
    void reviveAll();
    // Wrecks glow, and a click on one revives it.
    void setReviveMode(bool on);
    bool isReviveMode() const { return m_reviveMode; }

    // --- commanders at the end of a battle ---
    // A copy of every living tower's commander goes back to the end of the store, each counted
    // in "commanders_additional".
    void returnCommanders();
    void addKillToCommanders();
    void applyCommandersBattleExperience(int factorKind);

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
    bool m_noTowersLeft = false;
    bool m_autoRepair = false;
    bool m_reviveMode = false;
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
