// cAircraftBase: an enemy aircraft. So far it flies its road as every unit moves (flight state
// 1); battles with interceptors, the return route and the fall come with the air manoeuvres.
#pragma once

#include "game/enemies/enemybase.h"

class cAircraftBase : public cEnemyBase
{
public:
    // Flight states.
    enum eFlightState
    {
        kStateNone = 0,
        kStatePath = 1,
        kStateBattle = 2,
        kStateReturn = 3,
        kStateFalling = 4,
    };

    cAircraftBase(Engine::iXML* description, int type) : cEnemyBase(description, type) {}

    int getTargetKind() override { return kTargetEnemyAircraft; }
    int getUnitClass() override { return kUnitAircraft; }
    // Aircraft are drawn in the upper pass and never touch obstacles.
    bool isOnPath() override { return false; }
    int update(float dt) override;

    int getState() const { return m_state; }
    void requestState(int state) { m_requestedState = state; }

protected:
    int m_state = kStateNone;
    int m_requestedState = kStatePath;
};
