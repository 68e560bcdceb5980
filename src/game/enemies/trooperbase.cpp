// cTrooperBase: enemy infantry on its home road, its jumps around blocked stretches and its
// contact with barbed and electrified constructions.
#include "game/enemies/trooperbase.h"

#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/collisionobject.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/wires.h"
#include "game/enemies/cannon.h"
#include "game/game.h"

#include "effects/emitters/matrix.h"
#include "motion/path.h"

#include "mathutil.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Seconds between route checks and between construction checks.
    constexpr float kRoutePeriod = 0.8f;
    constexpr float kContactPeriod = 0.1f;
    // Road points looked ahead of and behind the unit on its home road.
    constexpr float kAhead = 80.0f;
    constexpr float kBehind = 30.0f;

    // The first collision object in the circle, or null.
    iCollisionObject* firstObjectAt(const cConstructionsManager& constructions, const Engine::cVector2& at,
                                    float radius)
    {
        const std::vector<iCollisionObject*> found = constructions.getTargetsInRadius(at.x, at.y, radius, nullptr, true);
        return found.empty() ? nullptr : found.front();
    }

    float lastIndex(const cSplinePath& path)
    {
        const unsigned count = path.getPointsCount();
        return count > 0 ? static_cast<float>(count - 1) : 0.0f;
    }
}

cTrooperBase::cTrooperBase(Engine::iXML* description, int type)
    : cEnemyBase(description, type)
    , m_routeTimer(Engine::randomFloat(0.0f, kRoutePeriod))
    , m_contactTimer(Engine::randomFloat(0.0f, kContactPeriod))
{
}

void cTrooperBase::setPath(cSplinePath* path, float offset)
{
    // Set first: the placing update of the base already asks for the home road.
    m_homePath = path;
    cEnemyBase::setPath(path, offset);
}

int cTrooperBase::update(float dt)
{
    const int status = cEnemyBase::update(dt);
    m_routeTimer += dt;
    m_contactTimer += dt;
    m_brakeTime -= dt;
    if (m_brakeTime <= 0.0f)
        m_speedFactor = 1.0f;
    // A unit that left the battle this frame does no more.
    if (status != kUnitAlive)
        return status;
    stopForTargets();
    // Allied units ignore the constructions.
    if (m_contactTimer > kContactPeriod && getTargetKind() != kTargetAlliedUnit)
        checkContact();
    if (m_routeTimer > kRoutePeriod)
    {
        m_routeTimer = 0.0f;
        checkRoute();
    }
    return status;
}

void cTrooperBase::stopForTargets()
{
    // Enemy infantry stops while an allied unit is in one of its cannons' range; an allied unit
    // stops while one of its cannons has an enemy to fire at.
    const bool allied = getTargetKind() == kTargetAlliedUnit;
    const cBaseUpgradesManager* upgrades = getBaseUpgradesManager();
    if (!allied && !upgrades)
        return;
    for (const auto& cannon : m_cannons)
    {
        const Engine::cVector2 point = cannon->getWorldPosition();
        const float range = cannon->getAttackRadius();
        if (allied ? findCannonTarget(point, range, cannon.get()) != nullptr : upgrades->findUnitNear(point, range) != nullptr)
            m_speedFactor = 0.0f;
    }
}

void cTrooperBase::checkContact()
{
    cConstructionsManager* constructions = getConstructionsManager();
    cEngineeringConstruction* found =
        constructions ? constructions->findConstruction(m_position.x, m_position.y, m_radius,
                                                        kConstructionBarbWire | kConstructionEnergyWire | kConstructionDome, 0)
                      : nullptr;
    // Every construction found here carries wire parameters: the barbed wire, the barbed
    // hedgehog (its own), and the energy wire and the dome (the electric ones).
    const auto* wire = dynamic_cast<const cBaseBarbWire*>(found);
    if (wire && found->isAlive() == isOnPath())
    {
        if (found->getKindFlags() & (kConstructionEnergyWire | kConstructionDome))
            m_brakeTime = wire->m_slowTime;
        if (m_contactDamage > 0.0f)
        {
            takeDamage(m_contactDamage * m_contactTimer, Engine::cVector2(0.0f, 0.0f), kDamageContact,
                       found->getOwnerIfLive());
            m_brakeTime = wire->m_slowTime;
        }
        m_speedFactor = wire->m_slowCoefficient;
        m_contactDamage = wire->m_damagePerSecond;
    }
    else
        m_contactDamage = 0.0f;
    m_contactTimer = 0.0f;
}

void cTrooperBase::checkRoute()
{
    const cConstructionsManager* constructions = getConstructionsManager();
    auto* home = dynamic_cast<cPath*>(m_homePath);
    if (!constructions || !home || !m_path)
        return;
    const bool onGround = isOnPath();
    Engine::cVector2 ahead;
    Engine::cVector2 behind;
    if (m_path == m_homePath)
    {
        if (!home->getPointAt(m_pathOffset + kAhead, ahead) || !home->getPointAt(m_pathOffset - kBehind, behind))
            return;
        // Blocked by an object on the unit's own level (the ground, or a bridge).
        auto blocks = [&](const Engine::cVector2& at) {
            iCollisionObject* object = firstObjectAt(*constructions, at, m_radius);
            return object && object->isOnPath() == onGround;
        };
        const bool blocked = blocks(ahead) || blocks(behind);
        unsigned index = 0;
        cPath* following = home->chooseNextPath(static_cast<unsigned>(std::max(Engine::truncateToInt(m_pathOffset), 0)), index);
        if (!blocked || !following)
            return;
        m_jumping = true;
        m_path = following;
        m_pathOffset = std::min(static_cast<float>(index) + kAhead, lastIndex(*following));
    }
    else
    {
        const unsigned from = static_cast<unsigned>(std::max(Engine::truncateToInt(m_pathOffset), 0));
        const float nearest = static_cast<float>(home->findNearestPointFrom(m_position, from));
        if (!home->getPointAt(nearest + kAhead, ahead) || !home->getPointAt(nearest - kBehind, behind))
            return;
        if (firstObjectAt(*constructions, ahead, m_radius) || firstObjectAt(*constructions, behind, m_radius))
            return;
        m_jumping = true;
        initDeviation();
        m_path = m_homePath;
        m_pathOffset = std::min(nearest + kAhead, lastIndex(*home));
    }
    notePlaceChanged();
    Engine::cVector2 landing;
    if (m_path->getPointAt(m_pathOffset, landing))
        m_jumpAngle = std::atan2(landing.y - m_position.y, landing.x - m_position.x);
}

int cTrooperBase::move(float dt)
{
    if (!m_jumping)
    {
        const float freezeFactor = m_freezeFactor;
        m_freezeFactor *= m_speedFactor;
        const int result = cEnemyBase::move(dt);
        m_freezeFactor = freezeFactor;
        return result;
    }
    Engine::cVector2 target;
    if (!m_path || !m_path->getPointAt(m_pathOffset, target))
    {
        // Nowhere to land: walk on from here.
        m_jumping = false;
        return 0;
    }
    if (m_path == m_homePath)
        target = target + m_deviation;
    const float step = m_speedFactor * m_freezeFactor * dt * m_speed * getSlowFactor();
    const Engine::cVector2 gap = target - m_position;
    const float distance = gap.length();
    if (step > distance)
    {
        m_position = target;
        m_jumping = false;
        if (m_path != m_homePath)
            m_deviation = Engine::cVector2(0.0f, 0.0f);
    }
    else if (distance > 0.0f)
        m_position = m_position + gap * (step / distance);
    return 0;
}

void cTrooperBase::updateVisuals(float dt)
{
    cEnemyBase::updateVisuals(dt);
    if (!m_jumping)
        return;
    m_angle = m_jumpAngle;
    m_matrix->setRotation(m_angle);
}
