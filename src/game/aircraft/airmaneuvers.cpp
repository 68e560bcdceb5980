// The flight figures and the search for a crash point.
#include "game/aircraft/airmaneuvers.h"

#include "game/aircraft/serialisabletween.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"

#include "motion/path.h"
#include "motion/splinepath.h"

#include <cmath>

namespace
{
    constexpr float kPi = 3.14159265358979f;
    // Path points per unit of length.
    constexpr float kPointDensity = 1.9230769f;

    // The difference of two angles shifted into (0, 2 pi], corrected once into a half turn.
    float turnBetween(float first, float second)
    {
        // With first 6 and second 0.5 the raw 5.5 exceeds pi and becomes about -0.78, the short
        // way round. Only one full turn is ever added or taken off, so the result lies within a
        // half turn only while the inputs differ by no more than 3 pi.
        float d = first - second;
        if (first >= second && d > kPi)
            d -= 2.0f * kPi;
        else if (first < second && d <= -kPi)
            d += 2.0f * kPi;
        return d;
    }

    Engine::cVector2 unit(Engine::cVector2 v)
    {
        v.normalize();
        return v;
    }
}

cAirManeuvers::cAirManeuvers() : m_battleOffset(0.0f, 70.0f), m_patrolOffset(0.0f, 70.0f) {}

cAirManeuvers::~cAirManeuvers() = default;

void cAirManeuvers::setCentreTweens(std::shared_ptr<cLinearTween> x, std::shared_ptr<cLinearTween> y)
{
    m_centreXTween = std::move(x);
    m_centreYTween = std::move(y);
}

void cAirManeuvers::setTakeOffTweens(std::shared_ptr<cLinearTween> x, std::shared_ptr<cExpoTween> y)
{
    m_takeOffXTween = std::move(x);
    m_takeOffYTween = std::move(y);
}

void cAirManeuvers::flyTakeOff(float dt)
{
    const Engine::cVector2 old = getPosition();
    // Both ramps are needed; with either one missing the position is left alone.
    if (!m_takeOffXTween || !m_takeOffYTween)
        return;
    const float x = m_takeOffXTween->step(dt);
    const float y = m_takeOffYTween->step(dt);
    setPosition(Engine::cVector2(x, y));
    // The x ramp alone decides the end, so the y ramp has to be given the same duration. The last
    // step places the aircraft but keeps the heading of the step before.
    if (m_takeOffXTween->isFinished())
    {
        m_takeOffXTween.reset();
        m_takeOffYTween.reset();
        return;
    }
    setAngle((Engine::cVector2(x, y) - old).getAngle());
}

void cAirManeuvers::flyToward(float dt, const Engine::cVector2& target, const Engine::cVector2& radius)
{
    const Engine::cVector2 direction = unit(target - getPosition());
    const float heading = std::atan2(direction.y, direction.x);
    setAngle(heading);
    const float w = getSpeed(dt);
    const float reach = radius.length() * w * dt;
    const Engine::cVector2 from = getPosition();
    setPosition(Engine::cVector2(from.x + std::cos(heading) * reach, from.y + std::sin(heading) * reach));
}

// Both angles are shifted by pi before they are compared. A positive result means the heading has
// to grow, which is the sign turnAndFly relies on. Nothing moves here; the turn is only stored.
void cAirManeuvers::aimTurnAt(const Engine::cVector2& point)
{
    const Engine::cVector2 direction = unit(point - getPosition());
    const float toward = std::atan2(direction.y, direction.x) + kPi;
    const float heading = getAngle() + kPi;
    m_pendingTurn = turnBetween(toward, heading);
}

void cAirManeuvers::turnAndFly(float dt, float length)
{
    const float w = getSpeed(dt);
    float remaining = m_pendingTurn;
    float step = 0.0f;
    // The step carries the opposite sign of the pending turn and is subtracted from the heading
    // below, so a positive turn increases the heading. The stored turn stops at zero, but the
    // heading still changes by the full dt * w and can pass the wanted direction by less than one
    // step.
    if (remaining > 0.0f)
    {
        step = -(dt * w);
        remaining = std::max(remaining + step, 0.0f);
    }
    else if (remaining < 0.0f)
    {
        step = dt * w;
        remaining = std::min(remaining + step, 0.0f);
    }
    else
        return;
    m_pendingTurn = remaining;
    if (step == 0.0f)
        return;
    const float heading = getAngle();
    const Engine::cVector2 from = getPosition();
    const float reach = length * w * dt;
    // The move follows the old heading and the turn is applied afterwards; estimateFallTime in the
    // interceptor repeats this order.
    setPosition(Engine::cVector2(from.x + std::cos(heading) * reach, from.y + std::sin(heading) * reach));
    setAngle(heading - step);
}

// The sense of rotation comes from the side of the offset on which the heading lies. With offset
// (70, 0) and heading pi/2 the difference is pi/2, so theta is positive and the aircraft moves
// toward +y. The position is set to centre plus offset wherever the aircraft was, so an offset
// that doesn't match its place makes it jump.
Engine::cVector2 cAirManeuvers::orbit(float dt, const Engine::cVector2& centre, float speed, const Engine::cVector2& offset)
{
    Engine::cVector2 out = offset;
    const float heading = getAngle();
    const float phi = std::atan2(std::sin(heading), std::cos(heading)) + kPi;
    const float psi = std::atan2(offset.y, offset.x) + kPi;
    const float d = turnBetween(phi, psi);
    const float theta = d > 0.0f ? speed * dt : (d < 0.0f ? -speed * dt : 0.0f);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    out = Engine::cVector2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    const Engine::cVector2 old = getPosition();
    const Engine::cVector2 now(centre.x + out.x, centre.y + out.y);
    setPosition(now);
    // The heading follows the actual movement, including that of a sliding centre. Without
    // movement there is no direction to take, so the old heading stays.
    if (now.x != old.x || now.y != old.y)
        setAngle((now - old).getAngle());
    return out;
}

void cAirManeuvers::flyPatrolCircle(float dt)
{
    // Reading the speed with dt advances the ramp, so it must happen once per step.
    const float w = getSpeed(dt);
    m_patrolOffset = orbit(dt, getHomePoint(), w, m_patrolOffset);
}

void cAirManeuvers::flyBattleCircle(float dt)
{
    const Engine::cVector2 centre(m_centreXTween ? m_centreXTween->step(dt) : 0.0f, m_centreYTween ? m_centreYTween->step(dt) : 0.0f);
    const float w = getSpeed(dt);
    m_battleOffset = orbit(dt, centre, w, m_battleOffset);
}

void cAirManeuvers::flyTowardStoredPoint(float dt)
{
    flyToward(dt, m_storedTarget, m_battleOffset);
}

bool cAirManeuvers::setSplinePath(const std::vector<Engine::cVector2>& points)
{
    m_path = std::make_unique<cSplinePath>(static_cast<unsigned>(points.size()));
    for (const Engine::cVector2& point : points)
        m_path->addBasePoint(point);
    m_pathDistance = 0.0f;
    return m_path->build();
}

// Also answers true when no route was set, so a caller waiting for the end isn't held up.
bool cAirManeuvers::followSplinePath(float step, float factor)
{
    m_pathDistance += step * factor;
    Engine::cVector2 point;
    if (m_path && m_path->getPointAt(m_pathDistance, point))
    {
        setPosition(point);
        return false;
    }
    return true;
}

sAimPoint cAirManeuvers::findAimPoint(const Engine::cVector2& position, float radius, bool antitank, bool explode,
                                      const cArray<float, 11>& coefficients)
{
    sAimPoint plan;
    cEnemyManager* enemies = getEnemyManager();
    if (explode || antitank)
    {
        cEnemyBase* chosen = nullptr;
        // Explode takes precedence when both flags are set: the search then covers ground enemies
        // of all kinds instead of comparing the two vehicle classes.
        if (enemies && explode)
            chosen = enemies->findNearestToGoal(position, radius, 0.0f, kUnitAircraft, true);
        else if (enemies)
        {
            cEnemyBase* heavy = enemies->findNearestToGoal(position, radius, 0.0f, kUnitHeavyVehicle, false);
            cEnemyBase* light = enemies->findNearestToGoal(position, radius, 0.0f, kUnitLightVehicle, false);
            // Of the two vehicles the one with fewer path points left wins; at equal counts the
            // light one is taken.
            if (heavy && light)
                chosen = heavy->getRemainingPoints() < light->getRemainingPoints() ? heavy : light;
            else
                chosen = heavy ? heavy : light;
        }
        if (chosen)
        {
            plan.position = chosen->getPosition();
            plan.path = chosen->getPath();
            plan.power = chosen->getMaxHealth();
        }
        else if (enemies && enemies->getPaths())
        {
            float best = 1.0e9f;
            for (const auto& path : *enemies->getPaths())
            {
                if (!path || path->getPointsCount() == 0)
                    continue;
                Engine::cVector2 point;
                path->getPoint(path->findNearestPoint(position), point);
                const float distance = (point - position).length();
                if (distance < best)
                {
                    best = distance;
                    plan.position = point;
                    plan.path = path.get();
                }
            }
        }
        if (plan.path)
        {
            // Indexes are checked signed: a point that would move before the road's start or
            // past its end stays where it was found.
            const long long count = plan.path->getPointsCount();
            long long index = plan.path->findNearestPoint(plan.position);
            // Moves the point 96 path points (1.923 * 50, cut to a whole number) further along the
            // road, so the obstacle lands in front of the vehicle.
            if (antitank && !explode)
                index += static_cast<long long>(kPointDensity * 50.0f);
            const long long left = count - index;
            // Keeps the point at least 192 path points from the road's end. With 1000 points and
            // index 900 only 100 are left, so the index becomes 807.
            if (left >= 0 && kPointDensity * 100.0f > static_cast<float>(left))
                index = static_cast<long long>(static_cast<float>(count) - kPointDensity * 100.0f);
            else if (kPointDensity * 150.0f > static_cast<float>(index))
                index = 150;
            if (index >= 0 && index < count)
                plan.path->getPoint(static_cast<unsigned>(index), plan.position);
        }
    }
    // A position of exactly (0, 0) stands for no point found, as when both flags are off. The
    // flags are cleared so that the caller neither explodes nor builds anything there.
    if (plan.position.x == 0.0f && plan.position.y == 0.0f)
    {
        plan.position = position;
        plan.explode = false;
        plan.antitank = false;
        plan.path = nullptr;
        return plan;
    }
    plan.explode = explode;
    plan.antitank = antitank;
    plan.coefficients = coefficients;
    return plan;
}
