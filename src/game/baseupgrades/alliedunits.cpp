// The allied units' own rules: their kind and level, and the enemies their cannons aim at.
#include "game/baseupgrades/alliedunits.h"

#include "game/enemies/enemymanager.h"
#include "game/game.h"

// Gives an allied unit the kind and level it was queued with, and picks its cannons' target in one
// pass over the enemy ground units.
cBU_Trooper::cBU_Trooper(Engine::iXML* description, int type, int kind, int level)
    : cTrooperBase(description, type)
    , m_kind(kind)
    , m_level(level)
{
}

iTarget* cBU_Trooper::findCannonTarget(const Engine::cVector2& point, float range, cCannon* /*cannon*/)
{
    const cEnemyManager* enemies = getEnemyManager();
    if (!enemies)
        return nullptr;
    iTarget* found = nullptr;
    float best = range;
    for (cEnemyBase* unit : enemies->getEnemies())
    {
        if (unit->getUnitClass() == kUnitAircraft)
            continue;
        const float distance = (unit->getPosition() - point).length();
        // The unit's radius extends the reach: with a range of 100, a unit of radius 10 at
        // distance 105 counts, as 105 < 110.
        if (distance < unit->getRadius() + best)
        {
            found = unit;
            best = distance;
        }
    }
    return found;
}
