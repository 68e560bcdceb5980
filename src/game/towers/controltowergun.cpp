// The control tower's radar: the sweep, and enemy aircraft handed to free planes.
#include "game/towers/controltowergun.h"

#include "game/aircraft/interceptorsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"

#include "boundedconvert.h"
#include "convert.h"
#include "mathutil.h"
#include "xml/xml.h"

namespace
{
    // Moves the radar through its arcs and pairs aircraft in range with free planes. The two jobs
    // are independent: update turns m_angle, while chooseTarget searches by position and radius
    // and passes no angle on. Sector sizes are kept in degrees, the sweep in radians.
    constexpr float kDegreesToRadians = 0.017453292f;
}

cControlTowerGun::cControlTowerGun(cTowerBase* tower, Engine::iXML* element)
    : cGun(element, tower), m_controlTower(tower)
{
    if (!element)
        return;
    // Degrees of one sweep.
    wstringToFloatWithin(m_bigSector, element->getAttribute("big_sector"), 0.0f, 360.0f);
    wstringToFloatWithin(m_smallSector, element->getAttribute("small_sector"), 0.0f, 360.0f);
}

cEnemyBase* cControlTowerGun::chooseTarget(const Engine::cVector2& position, float radius, float minRadius,
                                           cNode* node, std::vector<cEnemyBase*>& taken)
{
    cInterceptorsManager* interceptors = getInterceptorsManager();
    cEnemyManager* enemies = getEnemyManager();
    if (!getRunningMission() || !enemies || !interceptors)
        return nullptr;
    cEnemyBase* enemy = enemies->findTarget(position, radius, minRadius, node, kUnitAircraft, m_level, taken);
    // Asking findByTarget first keeps a second plane off an enemy that already has one. The enemy
    // is returned whether or not a plane was sent.
    if (enemy && enemy->getUnitClass() == kUnitAircraft && !interceptors->findByTarget(m_controlTower, enemy) &&
        interceptors->hasFreeInterceptor(m_controlTower))
        interceptors->assignTarget(m_controlTower, enemy, false);
    return enemy;
}

void cControlTowerGun::update(float dt)
{
    // Travel is set to exactly 0 when a sweep ends, so a new direction is drawn at the start of
    // the next.
    if (m_sweepTravel == 0.0f)
        m_sweepClockwise = Engine::randomInt(0, 2) == 1;
    const float step = m_rotationSpeed * kDegreesToRadians * dt;
    m_sweepTravel += step;
    m_angle += m_sweepClockwise ? step : -step;
    if (m_sweepingBig)
    {
        // The overshoot is dropped: with a sector of 100 degrees and steps of 30, the sweep ends
        // at 120 and the next counts from 0, starting at the angle reached.
        if (m_sweepTravel >= m_bigSector * kDegreesToRadians)
        {
            m_sweepingBig = false;
            m_sweepTravel = 0.0f;
        }
    }
    else if (m_sweepTravel >= m_smallSector * kDegreesToRadians)
    {
        m_sweepingBig = true;
        m_sweepTravel = 0.0f;
    }
}
