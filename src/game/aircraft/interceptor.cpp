// The interceptor: its keys, the states with their entry and exit actions, the speed ramps, the
// battle circle, the return to the patrol circle, hits and smoke, the crash, the cannons and the
// drawing.
#include "game/aircraft/interceptor.h"

#include "common/readranges.h"
#include "game/aircraft/aircraftbase.h"
#include "game/aircraft/aircraftcannons.h"
#include "game/aircraft/serialisabletween.h"
#include "game/bullets/bulletbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/aircraftshadow.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/towers/towerbase.h"

#include "common/appsettings.h"
#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/matrix.h"
#include "ember/emberparticles.h"
#include "gfx/gfxsprite.h"

#include "boundedconvert.h"
#include "convert.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    constexpr float kPi = 3.14159265358979f;
    constexpr float kDegree = kPi / 180.0f;
    // The fall is estimated in steps this long.
    constexpr float kFallStep = 0.005f;
    // Squared distance at which a falling plane has arrived.
    constexpr float kArrived = 25.0f;
    // Seconds of the take-off ramps.
    constexpr float kTakeOffSeconds = 5.0f;

    Engine::cVector2 unit(Engine::cVector2 v)
    {
        v.normalize();
        return v;
    }

    float cross(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        return a.x * b.y - a.y * b.x;
    }

    // Returns 0 for zero, so a side test on a degenerate vector matches neither 1 nor -1.
    int sign(float value)
    {
        return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
    }

    bool same(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        return a.x == b.x && a.y == b.y;
    }

    float angleOf(const Engine::cVector2& v)
    {
        return std::atan2(v.y, v.x);
    }

    // The difference of two angles shifted into (0, 2 pi], corrected once into a half turn.
    float turnBetween(float first, float second)
    {
        float d = first - second;
        if (first >= second && d > kPi)
            d -= 2.0f * kPi;
        else if (first < second && d <= -kPi)
            d += 2.0f * kPi;
        return d;
    }

    void explodeAt(const char* name, const Engine::cVector2& point)
    {
        if (cExplodingManager* effects = getExplodingManager())
            effects->explode(name, &point, false);
    }

    bool hasAttribute(Engine::iXML* node, const char* key)
    {
        return !node->getAttribute(key).empty();
    }

    // Speeds, lengths and scales on the screen (an acceleration of 0 keeps the speed).
    constexpr float kMaxSpeed = 100000.0f;
    constexpr float kMaxLength = 1.0e6f;
    constexpr float kMaxScale = 100.0f;

    // The attribute's number held within min..max; the value as it was without one.
    void readFloat(Engine::iXML* node, const char* key, float& value, float min, float max)
    {
        wstringToFloatWithin(value, node->getAttribute(key), min, max);
    }

    // The pair starts from the current value and is written back only when the conversion
    // succeeds, so a missing or malformed attribute keeps the default.
    void readPair(Engine::iXML* node, const char* key, Engine::cVector2& value)
    {
        float pair[2] = {value.x, value.y};
        if (wstringToFloat2Within(pair, node->getAttribute(key), -kMaxLength, kMaxLength))
            value = Engine::cVector2(pair[0], pair[1]);
    }

    template <int N>
    void readList(Engine::iXML* node, const char* key, cArray<float, N>& values, float lo, float hi)
    {
        values.load(node->getAttribute(key), lo, hi);
    }
}

// The speed defaults are already radians, unlike the XML values. The tower, shadow and sprite must
// exist before loadParameters runs, because the cannons are bound to the tower, the shadow loads
// itself from the same element and the default self radius is taken from the sprite's size.
cInterceptor::cInterceptor(Engine::iXML* element, cTowerBase* tower, bool waiting)
    : m_tower(tower), m_rotationSpeed(12.0f * kDegree), m_accelerationPatrolling(5.0f * kDegree),
      m_battleSpeed(24.0f * kDegree), m_accelerationToBattleSpeed(5.0f * kDegree), m_approachRadius(70.0f, 0.0f),
      m_waiting(waiting), m_shadow(std::make_unique<cAircraftShadow>(std::string())),
      m_matrix(std::make_unique<cMatrix>())
{
    Engine::iXML* child = nullptr;
    if (element && (!element->getChild("interceptor", child) || !child))
        child = nullptr;
    m_sprite = child ? std::make_unique<gfxSprite>(child, nullptr) : std::make_unique<gfxSprite>();
    loadParameters(element);
    if (m_tower)
        m_position = Engine::cVector2(kStartCoordinate, kStartCoordinate);
}

cInterceptor::~cInterceptor()
{
    // An enemy still being fought is released: its link to the intercepting tower is cleared and
    // it is sent into its return state, so it doesn't go on fighting a plane that no longer
    // exists.
    if (m_target)
        if (cEnemyManager* enemies = getEnemyManager())
        {
            enemies->setInterceptingTower(m_target, nullptr, false);
            enemies->setAircraftMode(m_target, cAircraftBase::kStateReturn);
        }
}

void cInterceptor::loadParameters(Engine::iXML* element)
{
    Engine::iXML* child = nullptr;
    // Without an "interceptor" child nothing is read, not even the sounds and crash values that
    // stand on the outer element.
    if (!element || !element->getChild("interceptor", child) || !child)
        return;
    readFloat(child, "dist_between", m_distBetween, -kMaxLength, kMaxLength);
    readList(child, "reload_time", m_reloadTime, 0.0f, readRanges::kMostBattleSeconds);
    readPair(child, "patrolling_radius", m_patrolOffset);
    readFloat(child, "rotation_speed_deg", m_rotationSpeed, 0.0f, kMaxSpeed);
    readFloat(child, "acceleration_patrolling_speed", m_accelerationPatrolling, 0.0f, kMaxSpeed);
    // This list and the other per-level speeds stay in degrees and are converted where a ramp is
    // started. The single speeds are converted to radians at the end of the child's section.
    readList(child, "rotation_to_target_speed_deg", m_rotationToTargetSpeedDeg, 0.0f, kMaxSpeed);
    readList(child, "acceleration_to_target_speed_deg", m_accelerationToTargetSpeedDeg, 0.0f, kMaxSpeed);
    readPair(child, "battle_radius", m_battleOffset);
    readFloat(child, "battle_speed_deg", m_battleSpeed, 0.0f, kMaxSpeed);
    readFloat(child, "acceleration_to_battle_speed_deg", m_accelerationToBattleSpeed, 0.0f, kMaxSpeed);
    readFloat(child, "battle_distance", m_battleDistance, 0.0f, kMaxLength);
    // The same attribute fills two arrays: the maximum stays as loaded, while the second holds the
    // remaining health that damage lowers.
    readList(child, "health", m_maxHealth, 0.0f, readRanges::kMostHitPoints);
    readList(child, "health", m_health, 0.0f, readRanges::kMostHitPoints);
    // Summed in floats: a sprite's size from a damaged file may lie at either end of the int range.
    m_selfRadius = (static_cast<float>(m_sprite->getDrawnWidth()) + static_cast<float>(m_sprite->getDrawnHeight())) * 0.25f;
    // Read after the default, so the attribute wins. The default is a quarter of width plus
    // height: a sprite of 64 by 48 gives 28.
    readFloat(child, "self_radius", m_selfRadius, 0.0f, kMaxLength);
    // The inner element's "explode_on_distance" is how far ahead a plane without a crash target is
    // sent. The key of the same name on the outer element, read further down, is the search radius
    // for such a target.
    readList(child, "explode_on_distance", m_crashPushDistance, 0.0f, kMaxLength);
    readList(child, "falling_speed", m_fallingSpeedDeg, 0.0f, kMaxSpeed);
    readPair(child, "approach_radius", m_approachRadius);
    readList(child, "acceleration_falling_speed", m_accelerationFallingSpeedDeg, 0.0f, kMaxSpeed);
    readFloat(child, "scale_max", m_scaleMax, 0.0f, kMaxScale);
    readFloat(child, "scale_min", m_scaleMin, 0.0f, kMaxScale);
    wstringToString(m_smokeEffectName, child->getAttribute("smoke_effect_name"));
    Engine::iXML* cannons = nullptr;
    if (child->getChild("cannons", cannons) && cannons)
    {
        const int count = cannons->getChildCount();
        for (int i = 0; i < count; ++i)
        {
            Engine::iXML* cannon = nullptr;
            if (!cannons->getChildAt(static_cast<unsigned>(i), cannon, nullptr) || !cannon)
                continue;
            // An element with an unknown type yields null and is skipped. The list takes ownership
            // of each cannon made.
            if (cCannon* made = createInterceptorCannon(cannon, m_tower))
                m_cannons.emplace_back(made);
        }
    }
    m_shadow->load(child);
    // Only the given values are degrees; the defaults are radians already.
    if (hasAttribute(child, "rotation_speed_deg"))
        m_rotationSpeed *= kDegree;
    if (hasAttribute(child, "acceleration_patrolling_speed"))
        m_accelerationPatrolling *= kDegree;
    if (hasAttribute(child, "battle_speed_deg"))
        m_battleSpeed *= kDegree;
    if (hasAttribute(child, "acceleration_to_battle_speed_deg"))
        m_accelerationToBattleSpeed *= kDegree;

    wstringToString(m_fallingSound, element->getAttribute("falling_sound"));
    wstringToString(m_explosionSound, element->getAttribute("explosion_sound"));
    static const char* const kCoefficientKeys[3] = {"explosion_coefficient_0", "explosion_coefficient_1",
                                                    "explosion_coefficient_2"};
    // The three level rows are stored one after another in a flat array of 11 columns: level 2,
    // enemy type 3 lands at 11 * 2 + 3 = 25. Each row starts at 1, so a coefficient that the load
    // doesn't set leaves the damage unscaled.
    for (int k = 0; k < 3; ++k)
    {
        cArray<float, 11> coefficients;
        coefficients.fill(1.0f);
        coefficients.load(element->getAttribute(kCoefficientKeys[k]), 0.0f, readRanges::kMostCoefficient);
        for (int i = 0; i < 11; ++i)
            m_explosionCoefficients[11 * k + i] = coefficients[i];
    }
    // A factor of the crash's power.
    readList(element, "explode_damage", m_explodeDamage, 0.0f, readRanges::kMostCoefficient);
    // The default search radius must be filled in before the load, or it would overwrite the
    // values read.
    m_explodeOnDistance.fill(250.0f);
    readList(element, "explode_on_distance", m_explodeOnDistance, 0.0f, kMaxLength);
    readList(element, "explode_chance", m_explodeChance, 0.0f, 1.0f);
    readList(element, "antitank_chance", m_antitankChance, 0.0f, 1.0f);
}

// Used as an index into every per-level array, so the tower's level has to stay within their size;
// the explosion coefficients hold three rows, levels 0 to 2.
int cInterceptor::level() const
{
    return m_tower ? m_tower->getLevel() : 0;
}

float cInterceptor::getReloadTime() const
{
    return m_reloadTime[level()];
}

float cInterceptor::getHealth() const
{
    return m_health[level()];
}

// Writes only the slot of the current level. Each level keeps its own remaining health, so when
// the tower changes level the plane goes on with that level's slot.
void cInterceptor::setHealth(float health)
{
    m_health[level()] = health;
}

float cInterceptor::getMaxHealth() const
{
    return m_maxHealth[level()];
}

int cInterceptor::getHealthPercent()
{
    const float maximum = getMaxHealth();
    // Written as a negated comparison so that a maximum that isn't a number is caught along with
    // zero and negative ones, before the division.
    if (!(maximum > 0.0f))
        return 0;
    // Rounded up, so a plane with any health left shows at least 1: 1 of 300 points is 0.33 and
    // becomes 1. The bounds below come before the cast because converting a float outside the int
    // range is undefined.
    const float percent = std::ceil(getHealth() * 100.0f / maximum);
    return percent >= 2.0e9f ? 2000000000 : (percent <= -2.0e9f ? -2000000000 : static_cast<int>(percent));
}

// Each call with a non-zero dt moves the ramp on, so one frame may make only one such call;
// rampSpeed passes 0 to read without advancing. Without a ramp the speed is 0 and the plane stands
// still.
float cInterceptor::getSpeed(float dt)
{
    return m_speedTween ? m_speedTween->step(dt) : 0.0f;
}

Engine::cVector2 cInterceptor::getHomePoint()
{
    return m_tower ? m_tower->getPosition() : Engine::cVector2(0.0f, 0.0f);
}

void cInterceptor::rampSpeed(float to, float acceleration)
{
    rampSpeedFrom(getSpeed(0.0f), to, acceleration);
}

void cInterceptor::rampSpeedFrom(float from, float to, float acceleration)
{
    // No acceleration keeps the current speed; a ramp with no time to run (none, negative, or
    // not a number) holds the end speed at once.
    if (acceleration == 0.0f)
    {
        m_speedTween = std::make_shared<cLinearTween>(from, from, 0.0f);
        return;
    }
    // Going from 12 to 24 degrees per second at 5 per second squared takes 2.4 seconds. The
    // accelerations read from XML aren't negative, so slowing down gives a negative time and
    // switches to the lower speed at once.
    const float seconds = (to - from) / acceleration;
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        m_speedTween = std::make_shared<cLinearTween>(to, to, 0.0f);
    else
        m_speedTween = std::make_shared<cLinearTween>(from, to, seconds);
}

// State changes are requested and carried out at the start of the next update, leaving the old
// state before entering the new one. A frame that changes state does no flying, cannon or shadow
// update. The request is cleared before the entry action, so one made during entry would survive.
// The answer turns true once the plane has crashed.
bool cInterceptor::update(float dt)
{
    if (m_requestedState != kStateNone)
    {
        if (m_state != kStateNone)
            leaveState(dt);
        m_state = m_requestedState;
        m_requestedState = kStateNone;
        enterState(dt);
    }
    else if (m_state != kStateNone)
        updateState(dt);
    return m_finished;
}

void cInterceptor::enterState(float /*dt*/)
{
    const int lvl = level();
    switch (m_state)
    {
    case kStateTakeOff:
        if (m_tower)
            startTakeOff(m_tower->getPosition());
        break;
    case kStateToTarget:
        // Starts from the current speed. After a take-off that is the speed leaveState has just
        // set, which is why leaving has to come before entering.
        rampSpeed(m_rotationToTargetSpeedDeg[lvl] * kDegree, m_accelerationToTargetSpeedDeg[lvl] * kDegree);
        break;
    case kStateBattle:
        rampSpeed(m_battleSpeed, m_accelerationToBattleSpeed);
        setupBattleCircle();
        break;
    case kStateReturn:
        setupReturn();
        // Needs the centre that setupReturn has just computed. The offset points from there to the
        // plane, so the first orbit step continues from where it is.
        m_returnOffset = unit(m_position - m_returnCentre) * m_patrolOffset.length();
        break;
    case kStateFalling:
        // The crash point and the falling ramp must be set first, since estimateFallTime reads
        // both. The shrinking then lasts about as long as the fall.
        chooseCrashPoint();
        m_scaleTween = std::make_shared<cLinearTween>(m_scaleMax, m_scaleMin, estimateFallTime());
        m_fallTime = 0.0f;
        break;
    default:
        break;
    }
}

void cInterceptor::leaveState(float dt)
{
    if (m_state == kStateTakeOff)
    {
        // The take-off's last step on the patrol circle as an angular speed; a step the circle
        // cannot hold (longer than its diameter, no radius or no frame time) starts at the
        // patrol speed.
        const float d = (m_position - m_previousPosition).length();
        const float r = m_patrolOffset.length();
        float start = m_rotationSpeed;
        // A chord of length d on a circle of radius r spans the angle 2 * asin(d / 2r). With r 70,
        // d 1.4 and dt 0.02 that is about 0.02 radians in the step, or 1 radian per second.
        if (dt > 0.0f && r > 0.0f && d <= 2.0f * r)
            start = 2.0f * std::asin(d / (2.0f * r)) / dt;
        rampSpeedFrom(start, m_rotationSpeed, m_accelerationPatrolling);
    }
    else if (m_state == kStateFalling)
    {
        m_scaleTween.reset();
        m_scale = 1.0f;
    }
}

// Both ramps end at the tower plus the patrol offset, exactly the point from which the patrol
// circle goes on, so there is no jump. The x ramp is linear and the y ramp exponential, which
// bends the path.
void cInterceptor::startTakeOff(const Engine::cVector2& towerPosition)
{
    m_takeOffXTween =
        std::make_shared<cLinearTween>(kStartCoordinate, towerPosition.x + m_patrolOffset.x, kTakeOffSeconds);
    m_takeOffYTween = std::make_shared<cExpoTween>(kStartCoordinate, towerPosition.y + m_patrolOffset.y, kTakeOffSeconds);
}

// Counts the level's reload time down in place, so getReloadTime shows the time left. The call
// that reaches zero still answers true: from 0.05 with dt 0.02 three calls wait and the fourth
// lets the plane go.
bool cInterceptor::waitOnGround(float dt)
{
    float& reload = m_reloadTime[level()];
    if (!m_waiting || !(reload > 0.0f))
        return false;
    reload -= dt;
    return true;
}

void cInterceptor::updateState(float dt)
{
    if (!getConstructionsManager())
        return;
    // Saved before any movement, because leaveState measures the length of the last take-off step
    // from it.
    m_previousPosition = m_position;
    switch (m_state)
    {
    case kStateTakeOff:
        if (!waitOnGround(dt))
        {
            flyTakeOff(dt);
            // flyTakeOff drops its ramps at the end of the climb, and that is the signal to go on
            // patrol.
            if (!m_takeOffXTween || !m_takeOffYTween)
                m_requestedState = kStatePatrol;
        }
        break;
    case kStatePatrol:
        flyPatrolCircle(dt);
        break;
    case kStateToTarget:
    {
        if (waitOnGround(dt))
            break;
        cEnemyManager* enemies = getEnemyManager();
        if (!enemies)
            return;
        const Engine::cVector2 aim = m_target ? m_target->getPosition() : Engine::cVector2(0.0f, 0.0f);
        // The turn is recomputed each frame because the target moves. The plane flies straight at
        // the target only when no turn remains; otherwise it turns while moving forward.
        aimTurnAt(aim);
        if (m_pendingTurn == 0.0f)
        {
            if (m_target)
                flyToward(dt, aim, m_approachRadius);
        }
        else
            turnAndFly(dt, m_approachRadius.length());
        if (m_target)
        {
            const float d = (m_target->getPosition() - m_position).length();
            // The battle starts inside a ring of 5 units either side of the battle distance: for
            // 100, between 95 and 105. The enemy is switched to its battle state together with the
            // plane so that both circle.
            if (m_battleDistance - 5.0f < d && d < m_battleDistance + 5.0f)
            {
                m_requestedState = kStateBattle;
                enemies->setAircraftMode(m_target, cAircraftBase::kStateBattle);
            }
        }
        break;
    }
    case kStateBattle:
        // Nothing in this branch ends the battle; another state has to be requested elsewhere, as
        // takeDamage does.
        flyBattleCircle(dt);
        break;
    case kStateReturn:
        // First the plane turns along its own circle until the arc is used up, then it flies
        // straight to the exit point on the patrol circle. The speed is read once and used for
        // both the orbit and the arc, so the two stay in step.
        if (m_returnArc > 0.0f)
        {
            const float w = getSpeed(dt);
            m_returnOffset = orbit(dt, m_returnCentre, w, m_returnOffset);
            m_returnArc -= dt * w;
        }
        else
        {
            flyToward(dt, m_returnExit, m_returnOffset);
            if ((m_returnExit - m_position).length() < 5.0f)
            {
                // The patrol offset is rebuilt from the place actually reached, keeping its
                // length. An old offset would make the plane jump to another point of the circle.
                m_patrolOffset = unit(m_position - getHomePoint()) * m_patrolOffset.length();
                // The patrol state has no entry action, so its speed ramp is started here.
                rampSpeed(m_rotationSpeed, m_accelerationPatrolling);
                m_requestedState = kStatePatrol;
            }
        }
        break;
    case kStateFalling:
    {
        // A plane that starts its fall from a restored record chooses its point from where it is.
        if (m_crashPoint.position.x == 0.0f && m_crashPoint.position.y == 0.0f)
            chooseCrashPoint();
        const Engine::cVector2 to = m_crashPoint.position - m_position;
        m_fallTime += dt;
        if (to.x * to.x + to.y * to.y <= kArrived)
            crash();
        else if (m_fallTime >= kMaxFallSeconds)
        {
            // It never reached its point (no speed, or a point inside its turning circle): it
            // comes down where it is, so that its tower gets its replacement.
            m_crashPoint.position = m_position;
            crash();
        }
        else
        {
            aimTurnAt(m_crashPoint.position);
            // The cast holds because enterState creates this tween as a linear one. Without a
            // tween the scale stays as it is.
            if (m_scaleTween)
                m_scale = static_cast<cLinearTween*>(m_scaleTween.get())->step(dt);
            if (m_pendingTurn == 0.0f)
                flyToward(dt, m_crashPoint.position, m_approachRadius);
            else
                turnAndFly(dt, m_approachRadius.length());
        }
        break;
    }
    default:
        break;
    }
    // Runs after the movement so that cannons and shadow use this frame's position. Planes still
    // waiting on the ground get here too.
    updateCannons(dt);
    m_shadow->update(dt);
}

// Chooses which side to circle on and where the circle slides. The two candidate centres lie one
// radius to either side of the heading: at (0, 0) with heading 0 and radius 70 they are (0, -70)
// and (0, 70). Without a target the earlier circle stays.
void cInterceptor::setupBattleCircle()
{
    if (!m_target)
        return;
    const float r = m_battleOffset.length();
    const float h = m_angle;
    const Engine::cVector2 p = m_position;
    const Engine::cVector2 own[2] = {p + Engine::cVector2(std::sin(h), -std::cos(h)) * r,
                                     p + Engine::cVector2(-std::sin(h), std::cos(h)) * r};
    const Engine::cVector2 t = m_target->getPosition();
    float b = 0.0f;
    float rt = 0.0f;
    // For a target that isn't an aircraft the radius stays 0, so both of its candidate centres
    // fall on its own position.
    if (auto* aircraft = dynamic_cast<cAircraftBase*>(m_target))
    {
        b = aircraft->getAngle();
        rt = aircraft->getBattleOffset().length();
    }
    const Engine::cVector2 theirs[2] = {t + Engine::cVector2(std::sin(b), -std::cos(b)) * rt,
                                        t + Engine::cVector2(-std::sin(b), std::cos(b)) * rt};
    Engine::cVector2 centre = own[0];
    float best = -1.0f;
    for (const Engine::cVector2& a : own)
        for (const Engine::cVector2& q : theirs)
        {
            const float d = (a - q).length();
            // The plane's centre closest to either of the target's centres wins. The -1 marks that
            // nothing has been compared yet, and on a tie the earlier one stays.
            if (best < 0.0f || d < best)
            {
                best = d;
                centre = a;
            }
        }
    m_battleOffset = unit(p - centre) * r;
    const Engine::cVector2 shift = (p + t) * 0.5f - centre;
    // The circle ends up with its rim m_distBetween short of the midpoint between the two planes.
    // With centre (0, 70), midpoint (0, 100), radius 70 and distance 10 the end centre is (0, 20),
    // and the rim's nearest point is (0, 90).
    const Engine::cVector2 end = centre + shift - unit(shift) * (r + m_distBetween);
    const float seconds = getAppSettings().battleRadiusShiftTime;
    m_centreXTween = std::make_shared<cLinearTween>(centre.x, end.x, seconds);
    m_centreYTween = std::make_shared<cLinearTween>(centre.y, end.y, seconds);
}

// Plans a turn followed by a straight flight along the common tangent of two equal circles, the
// turning circle beside the plane and the patrol circle. For a plane at (0, 0) with heading 0,
// radius 70 and home (0, 370), the centre is (0, 70), the tangent point (70, 70), the arc pi/2 and
// the exit (70, 370).
void cInterceptor::setupReturn()
{
    if (!m_tower)
        return;
    const float h = m_angle;
    const float r = m_patrolOffset.length();
    const Engine::cVector2 home = getHomePoint();
    const Engine::cVector2 heading(std::cos(h), std::sin(h));
    m_returnCentre = m_position + Engine::cVector2(-std::sin(h), std::cos(h)) * r;
    const Engine::cVector2 u = unit(home - m_returnCentre);
    const Engine::cVector2 across(-u.y, u.x);
    // Tells in which sense the plane runs round its turning circle. The tangent points on both
    // circles must have the same sense, or the plane would have to reverse its direction at the
    // join.
    const int side = sign(cross(m_position - m_returnCentre, heading));
    for (const Engine::cVector2& m : {m_returnCentre + across * r, m_returnCentre - across * r})
        if (sign(cross(m - m_returnCentre, u)) == side)
        {
            float arc = angleOf(m - m_returnCentre) - angleOf(m_position - m_returnCentre);
            // The arc has to be measured in the direction of flight, so a difference with the
            // wrong sign is replaced by the rest of the full circle.
            if (side == 1 && arc < 0.0f)
                arc += 2.0f * kPi;
            if (side == -1 && arc > 0.0f)
                arc = 2.0f * kPi - arc;
            m_returnArc = std::fabs(arc);
            break;
        }
    for (const Engine::cVector2& n : {home + across * r, home - across * r})
        if (sign(cross(n - home, u)) == side)
        {
            m_returnExit = n;
            break;
        }
}

void cInterceptor::takeDamage(float damage, const Engine::cVector2& /*hitPosition*/, int /*damageKind*/,
                              cTowerBase* /*source*/)
{
    float& health = m_health[level()];
    // A plane already shot down takes no further hits, so the fall isn't requested twice.
    if (!(health > 0.0f))
        return;
    const float a = Engine::randomFloat(0.0f, 10.0f);
    const float b = Engine::randomFloat(0.0f, 10.0f);
    // Scatters the hit effect by up to 5 units in each direction around the plane.
    explodeAt("hit_air", m_position + Engine::cVector2(5.0f - a, 5.0f - b));
    health -= damage;
    // Tested after the damage is taken off: with 200 maximum health and a share of 0.3 smoke
    // starts at 60 or less. An existing emitter is kept, so the plane never smokes twice.
    if (getMaxHealth() * getAppSettings().restHealthForSmoke >= health && !m_smoke)
        if (cExplodingManager* effects = getExplodingManager())
            m_smoke.reset(effects->createEmitter("enemy_smoke", &m_position, false));
    if (!(health > 0.0f))
    {
        health = 0.0f;
        // Only requested here; the next update enters the falling state.
        m_requestedState = kStateFalling;
    }
}

void cInterceptor::chooseCrashPoint()
{
    const int lvl = level();
    // Each flag is drawn on its own, so a crash can both explode and leave an obstacle, or do
    // neither. A chance of 0 never succeeds.
    const bool explode = Engine::randomFloat(0.0f, 1.0f) < m_explodeChance[lvl];
    const bool antitank = Engine::randomFloat(0.0f, 1.0f) < m_antitankChance[lvl];
    cArray<float, 11> coefficients;
    if (antitank)
        for (int i = 0; i < 11; ++i)
            coefficients[i] = m_explosionCoefficients[11 * lvl + i];
    // A point already chosen is kept, together with its power and speed ramp. The function is
    // called on entering the fall and again while falling if the point is still (0, 0).
    if (m_crashPoint.position.x != 0.0f || m_crashPoint.position.y != 0.0f)
        return;
    m_crashPoint = findAimPoint(m_position, m_explodeOnDistance[lvl], antitank, explode, coefficients);
    // With no enemy chosen the plane's own maximum health serves as the power. This must come
    // before the scaling: 300 points with a factor of 0.5 give 150.
    if (m_crashPoint.power == 0.0f)
        m_crashPoint.power = getMaxHealth();
    m_crashPoint.power *= m_explodeDamage[lvl];
    // Having no target of its own, the plane is sent on along its heading by the level's push
    // distance instead of crashing on the spot.
    if (same(m_crashPoint.position, m_position))
        m_crashPoint.position += Engine::cVector2(std::cos(m_angle), std::sin(m_angle)) * m_crashPushDistance[lvl];
    // If the point still equals the position there is no fall to be heard, and the next falling
    // step crashes at once.
    if (!same(m_crashPoint.position, m_position))
        playFlightSound(m_fallingSound);
    rampSpeed(m_fallingSpeedDeg[lvl] * kDegree, m_accelerationFallingSpeedDeg[lvl] * kDegree);
}

// Plays the fall through in advance on local copies, 200 steps per second of flight, without
// moving the plane. It repeats the movement of the falling state, so changes to aimTurnAt,
// turnAndFly or flyToward have to be made here as well, or the shrinking no longer matches the
// fall. The time limit ends the loop when the point can't be reached.
float cInterceptor::estimateFallTime()
{
    cLinearTween speed;
    if (m_speedTween)
        speed = *m_speedTween;
    Engine::cVector2 position = m_position;
    float heading = m_angle;
    const Engine::cVector2 target = m_crashPoint.position;
    const float length = m_approachRadius.length();
    float time = 0.0f;
    while (time < kMaxFallSeconds)
    {
        const Engine::cVector2 to = target - position;
        if (to.x * to.x + to.y * to.y <= kArrived)
            break;
        time += kFallStep;
        const float theta = angleOf(unit(to));
        const float turn = turnBetween(theta + kPi, heading + kPi);
        const float w = m_speedTween ? speed.step(kFallStep) : 0.0f;
        const float reach = w * length * kFallStep;
        if (turn == 0.0f)
        {
            heading = theta;
            position += Engine::cVector2(std::cos(heading), std::sin(heading)) * reach;
            continue;
        }
        // Same sign rule as turnAndFly: a positive turn makes the step negative, and subtracting
        // it increases the heading. At speed 0 neither position nor heading changes.
        const float step = turn > 0.0f ? -kFallStep * w : kFallStep * w;
        if (step != 0.0f)
        {
            position += Engine::cVector2(std::cos(heading), std::sin(heading)) * reach;
            heading -= step;
        }
    }
    return time;
}

void cInterceptor::crash()
{
    const sAimPoint& point = m_crashPoint;
    if (point.explode)
    {
        // The damage reaches twice the plane's own radius, 56 for a radius of 28, and is dealt in
        // the tower's name.
        dealAreaDamage(point.position.x, point.position.y, point.power, 2.0f * m_selfRadius, point.coefficients, m_tower,
                       0.1f);
        if (!point.antitank)
            explodeAt("aircraft_hit_ground", point.position);
    }
    // An obstacle needs a road to stand on, so one is built only when a path was found, and its
    // effect plays only if the building succeeded.
    if (point.antitank && point.path)
        if (cConstructionsManager* constructions = getConstructionsManager())
            if (constructions->createHedgehog(point.position, point.path))
                explodeAt("enemy_hadgehog", point.position);
    // Makes the current update answer true, which tells the caller that the plane is done.
    m_finished = true;
    explodeAt("parts_fighter", m_position);
    if (cExplodingManager* effects = getExplodingManager())
        if (cEmitter* emitter = effects->createEmitter("exploding_technics", &m_position, false))
            m_effects.emplace_back(emitter);
    playFlightSound(m_explosionSound);
}

void cInterceptor::updateCannons(float dt)
{
    for (const auto& cannon : m_cannons)
    {
        // Placed before the target is chosen, because the ground search measures from the cannon's
        // world position. The one matrix is reused for all cannons, so it is set again for each.
        m_matrix->setRotation(m_angle);
        cannon->setPlacement(m_position, m_angle, *m_matrix);
        auto* aircraftCannon = dynamic_cast<cAircraftBaseCannon*>(cannon.get());
        // Second cannons look for their own ground target every frame. All others, including any
        // that aren't aircraft cannons, get the enemy the plane is after.
        if (aircraftCannon && aircraftCannon->getRole() == kCannonRoleSecond)
            cannon->setTarget(aimCannonAtGround(cannon.get()));
        else
            cannon->setTarget(m_target);
        cannon->update(dt);
    }
}

cEnemyBase* cInterceptor::aimCannonAtGround(cCannon* cannon)
{
    cEnemyManager* enemies = getEnemyManager();
    if (!enemies)
        return nullptr;
    // Aircraft are left out of this search. The cannon's half sector is in degrees and the search
    // takes radians.
    return enemies->findNearestToGoal(cannon->getWorldPosition(), cannon->getAttackRadius(),
                                      cannon->getHalfAttackSector() * kDegree, kUnitAircraft, true);
}

void cInterceptor::draw()
{
    // Drawn from bottom to top: shadow, plane, cannons, effects, smoke. The shared scale makes
    // them shrink together during a fall.
    m_shadow->draw(m_position.x, m_position.y, m_angle, m_scale);
    m_sprite->renderTransformed(m_position.x, m_position.y, m_angle, m_scale, 0.0f);
    for (const auto& cannon : m_cannons)
        cannon->draw(m_scale);
    for (const auto& effect : m_effects)
        effect->draw(-1);
    if (m_smoke)
    {
        // The smoke is moved to the plane at every draw so that it follows the flight, and takes
        // the plane's scale so that it shrinks with it.
        m_smoke->setPosition(&m_position);
        if (m_smoke->getEffect())
            m_smoke->getEffect()->SetScale(m_scale);
        m_smoke->draw(-1);
    }
}
