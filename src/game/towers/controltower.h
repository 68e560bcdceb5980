// cControlTower: the tower that owns interceptor planes. It waves a flag, shows an aiming effect
// when an enemy aircraft aims at it, keeps its planes topped up to its level's number, hands
// them to its upgraded successor, has them shot down when it falls, and saves them after its
// own record. Its radar gun (cControlTowerGun) hands enemy aircraft to free planes.
#pragma once

#include "game/towers/towerbase.h"

#include <cstdint>
#include <memory>
#include <string>

class gfxAnimation2;

class cControlTower : public cTowerBase
{
public:
    // Planes a saved control tower may bring; more is a damaged record.
    static constexpr uint32_t kMaxSavedPlanes = 64;

    // A control tower of the node; a suppressing one (temporary copies, and while its record
    // is read) gets no planes.
    cControlTower(Engine::iXML* worldNode, int kind, cNode* node, bool suppressInterceptors);
    ~cControlTower() override;

    // The tower's record, then the number of its planes and each plane's record.
    void save(Engine::iFile* file) override;
    // The tower's record, then one plane per saved plane record. A count the record cannot
    // hold is refused; a plane that cannot be made has its record read past.
    void load(Engine::iFile* file) override;
    bool update(float dt, bool active) override;
    void drawPlatform(float scale) override;
    void setPosition(const Engine::cVector2& position) override;
    void copyFrom(cTowerBase* old) override;
    void repairFully() override;
    void setLevel(int level) override;
    void playAimingEffect() override;
    void takeDamage(float damage, const Engine::cVector2& hitPosition, int damageKind, cTowerBase* source) override;

    bool isSuppressingInterceptors() const { return m_suppressInterceptors; }
    const std::string& getAimingEffectName() const { return m_aimingEffectName; }
    gfxAnimation2* getFlag() const { return m_flag.get(); }

private:
    // New planes up to the level's "planes": the first not waiting, the others waiting.
    void topUpPlanes();

    std::unique_ptr<gfxAnimation2> m_flag;
    Engine::cVector2 m_flagOffset;
    bool m_suppressInterceptors = false;
    std::string m_aimingEffectName;
};
