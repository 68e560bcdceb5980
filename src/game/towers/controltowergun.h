// cControlTowerGun: the control tower's radar. It never fires: it sweeps a small and a big
// sector in turn, each in a direction chosen at random, and hands the enemy aircraft it finds
// to a free plane of its tower.
#pragma once

#include "game/towers/gun.h"

class cControlTowerGun : public cGun
{
public:
    cControlTowerGun(cTowerBase* tower, Engine::iXML* element);

    // The enemy aircraft in range; with a free plane and none on it yet, a plane takes it.
    // Null without an interceptors manager.
    cEnemyBase* chooseTarget(const Engine::cVector2& position, float radius, float minRadius, cNode* node,
                             std::vector<cEnemyBase*>& taken) override;
    // The sweep.
    void update(float dt) override;

    bool isSweepingBig() const { return m_sweepingBig; }
    bool isSweepClockwise() const { return m_sweepClockwise; }
    float getSweepTravel() const { return m_sweepTravel; }

private:
    cTowerBase* m_controlTower = nullptr;
    float m_bigSector = 0.0f;
    float m_smallSector = 0.0f;
    bool m_sweepingBig = false;
    float m_sweepTravel = 0.0f;
    bool m_sweepClockwise = false;
};
