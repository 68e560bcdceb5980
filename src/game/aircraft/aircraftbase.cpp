// cAircraftBase: the flight states an aircraft enters and runs.
#include "game/aircraft/aircraftbase.h"

#include "game/game.h"

int cAircraftBase::update(float dt)
{
    if (m_requestedState != kStateNone)
    {
        m_state = m_requestedState;
        m_requestedState = kStateNone;
        return kUnitAlive;
    }
    if (m_state != kStatePath || !getConstructionsManager())
        return kUnitAlive;
    const int result = cEnemyBase::update(dt);
    return result == kUnitAlive && m_health <= 0.0f ? kUnitKilled : result;
}
