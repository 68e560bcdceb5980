// cTankBase: the vehicle's place in the obstacle model.
#include "game/enemies/tankbase.h"

#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/wires.h"
#include "game/enemies/cannon.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"

#include "motion/splinepath.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <cmath>

cTankBase::cTankBase(Engine::iXML* description, int type) : cEnemyBase(description, type)
{
    // The base drew a deviation before this class existed.
    initDeviation();
    if (description)
        wstringToFloatWithin(m_pressure, description->getAttribute("pressure"), 0.0f, 1000.0f);
}

cTankBase::~cTankBase()
{
    // Whatever removal came first, the obstacle model never keeps a deleted vehicle.
    if (cConstructionsManager* constructions = getConstructionsManager())
        constructions->unregisterCollisionObject(this);
}

void cTankBase::attachToPath(cSplinePath* path)
{
    const unsigned index = path ? path->findNearestPoint(m_position) : 0;
    cEnemyBase::setPath(path, static_cast<float>(index));
}

int cTankBase::update(float dt)
{
    cConstructionsManager* constructions = getConstructionsManager();
    const cEnemyManager* enemies = getEnemyManager();
    const bool frozen = enemies && enemies->m_frozen;
    if (constructions && frozen != m_frozen)
        constructions->recomputeGroupOf(this);

    const int status = cEnemyBase::update(dt);
    if (!constructions)
        return status;

    const bool free = constructions->crossroadsAllow(this) && !m_halted;
    m_stopFactor = 1.0f;
    if (const cBaseUpgradesManager* upgrades = getBaseUpgradesManager())
        for (const auto& cannon : m_cannons)
            if (upgrades->findUnitNear(cannon->getWorldPosition(), cannon->getAttackRadius()))
                m_stopFactor = 0.0f;

    m_obstacleTimer += dt;
    if (m_obstacleTimer > 1.0f)
    {
        m_obstacleFactor = 1.0f;
        cEngineeringConstruction* found = constructions->findConstruction(
            m_position.x, m_position.y, getRadius(), kConstructionEnergyWire | kConstructionDome, 0);
        const auto* wire = dynamic_cast<const cBaseBarbWire*>(found);
        if (wire && found->isAlive() == isOnPath())
        {
            if (m_obstacleDamage > 0.0f)
                takeDamage(m_obstacleDamage * m_obstacleTimer, Engine::cVector2(0.0f, 0.0f), 1, nullptr);
            m_obstacleFactor = wire->m_slowCoefficient;
            m_obstacleDamage = wire->m_damagePerSecond;
        }
        else
            m_obstacleDamage = 0.0f;
        m_obstacleTimer = 0.0f;
    }

    if (status == 0 && getHealth() > 0.0f)
    {
        if (free != m_free)
        {
            m_free = free;
            constructions->recomputeGroupOf(this);
        }
        constructions->checkCollisions(this, std::cos(m_angle), std::sin(m_angle));
    }
    return status;
}

int cTankBase::move(float dt)
{
    const float freezeFactor = m_freezeFactor;
    m_freezeFactor *= m_obstacleFactor * m_stopFactor;
    const int result = cEnemyBase::move(dt);
    m_freezeFactor = freezeFactor;
    if (result != 0)
        if (cConstructionsManager* constructions = getConstructionsManager())
            constructions->unregisterCollisionObject(this);
    return result;
}
