// cAircraftBase: its keys, the flight states and their entry actions, the battle centre, the
// return route, the fall and the crash, the aiming effects, and drawing.
#include "game/aircraft/aircraftbase.h"

#include "common/gamesoundmanager.h"
#include "game/aircraft/aircraftcannons.h"
#include "game/aircraft/interceptor.h"
#include "game/aircraft/interceptorsmanager.h"
#include "game/aircraft/serialisabletween.h"
#include "game/bullets/bulletbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/enemies/animparts.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/smoke.h"
#include "game/enemies/troopcarrier.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"

#include "common/appsettings.h"
#include "common/shellaccess.h"
#include "common/utils.h"
#include "effects/emitters/matrix.h"
#include "effects/emitters/emitter.h"
#include "ember/emberparticles.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxanimation.h"
#include "motion/splinepath.h"

#include "boundedconvert.h"
#include "convert.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    constexpr float kPi = 3.14159265358979f;
    constexpr float kDegree = kPi / 180.0f;
    // The fall is estimated in steps this long.
    constexpr float kFallStep = 0.005f;
    // Squared distance at which a falling aircraft has arrived.
    constexpr float kArrived = 25.0f;

    Engine::cVector2 unit(Engine::cVector2 v)
    {
        v.normalize();
        return v;
    }

    // (x, y) turned a quarter to the left: (-y, x).
    Engine::cVector2 left(const Engine::cVector2& v)
    {
        return Engine::cVector2(-v.y, v.x);
    }

    // Positive when b points counter-clockwise from a with y up, negative when clockwise, 0 when
    // they are parallel: a = (1, 0) and b = (0, 1) give 1. enterReturn() reads the turning sense
    // on a circle from this sign.
    float cross(const Engine::cVector2& a, const Engine::cVector2& b)
    {
        return a.x * b.y - a.y * b.x;
    }

    int sign(float value)
    {
        return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
    }

    // The angle swept from one direction to another turning in the sense (1 or -1).
    float sweep(float from, float to, int sense)
    {
        // Both angles must lie within the same full turn, so one correction by 2 pi is enough.
        // From 3.0 to -3.0 in sense 1, delta is -6.0 and becomes 0.283, the short way across the
        // seam; in sense -1 the same pair keeps 6.0, the long way round.
        float delta = to - from;
        if (sense == 1 && delta < 0.0f)
            delta += 2.0f * kPi;
        else if (sense == -1 && delta > 0.0f)
            delta = 2.0f * kPi - delta;
        return std::fabs(delta);
    }

    // A speed ramp from one angular speed to another over the seconds; a ramp with no time to
    // run (none, negative or not a number) holds the end speed from the start.
    std::shared_ptr<cLinearTween> ramp(float from, float to, float seconds)
    {
        if (!(seconds > 0.0f))
            return std::make_shared<cLinearTween>(to, to, 0.0f);
        return std::make_shared<cLinearTween>(from, to, seconds);
    }

    // Speeds and lengths on the screen; an acceleration divides a speed's change into the
    // ramp's seconds, so it is never 0 (a ramp that never ends).
    constexpr float kMaxSpeed = 100000.0f;
    constexpr float kMinAcceleration = 0.1f;
    constexpr float kMaxLength = 1.0e6f;
    constexpr float kMaxScale = 100.0f;

    // The attribute's degrees held within min..max, as radians.
    void readDegrees(Engine::iXML* node, const char* key, float& radians, float min, float max)
    {
        // Converted only when given: the defaults are radians already.
        float degrees = 0.0f;
        // The limits are in degrees and apply before the conversion: "90" is checked as 90 and
        // stored as about 1.571. A separate variable keeps the default radians untouched when the
        // attribute is absent or does not read.
        const std::wstring text = node ? node->getAttribute(key) : std::wstring();
        if (!text.empty() && wstringToFloatWithin(degrees, text, min, max))
            radians = degrees * kDegree;
    }

    // The attribute's number held within min..max; the value as it was without one.
    void readFloat(Engine::iXML* node, const char* key, float& value, float min, float max)
    {
        if (node)
            wstringToFloatWithin(value, node->getAttribute(key), min, max);
    }

    void readText(Engine::iXML* node, const char* key, std::string& value)
    {
        if (node)
            wstringToString(value, node->getAttribute(key));
    }

    void explodeAt(const char* name, const Engine::cVector2& point)
    {
        if (cExplodingManager* effects = getExplodingManager())
            effects->explode(name, &point, false);
    }

    // The falling flight without the aircraft: its position, heading and speed ramp.
    class cFallRun : public cAirManeuvers
    {
    public:
        // Position, heading and ramp are copies, so stepping the run leaves the real aircraft and
        // its own ramp where they are. The factor is the freeze factor at the moment of the
        // estimate and holds for the whole run.
        cFallRun(const Engine::cVector2& position, float heading, const cLinearTween& speed, float factor)
            : m_position(position), m_heading(heading), m_speed(speed), m_factor(factor)
        {
        }
        const Engine::cVector2& getPosition() override { return m_position; }
        void setPosition(const Engine::cVector2& point) override { m_position = point; }
        float& getAngle() override { return m_heading; }
        void setAngle(float angle) override { m_heading = angle; }
        float getSpeed(float dt) override { return m_speed.step(dt) * m_factor; }

    private:
        Engine::cVector2 m_position;
        float m_heading;
        cLinearTween m_speed;
        float m_factor;
    };
}

void playFlightSound(const std::string& name)
{
    if (name.empty())
        return;
    cGameSoundManager* sounds = getGameSoundManager();
    if (sounds && sounds->hasSound(name))
    {
        sounds->play(name);
        return;
    }
    if (Engine::cSoundManager* engine = Engine::cSoundManager::getInstance())
        engine->playSound(name);
}

cAircraftBase::cAircraftBase(Engine::iXML* description, int type)
    : cEnemyBase(description, type), m_battleSpeed(24.0f * kDegree), m_acceleration(5.0f * kDegree),
      m_approachRadius(30.0f, 0.0f)
{
    Engine::iXML* node = description;
    readDegrees(node, "battle_speed_deg", m_battleSpeed, 0.0f, kMaxSpeed);
    readDegrees(node, "acceleration_to_battle_speed_deg", m_acceleration, kMinAcceleration, kMaxSpeed);
    readFloat(node, "dist_between", m_distBetween, -kMaxLength, kMaxLength);
    // A factor of the speed while aiming.
    readFloat(node, "aim_slow_coefficient", m_aimSlowCoefficient, 0.0f, 1.0f);
    readText(node, "aiming_effect_aim_name", m_aimEffectName);
    readText(node, "aiming_effect_plane_name", m_planeEffectName);
    readFloat(node, "falling_speed", m_fallingSpeed, 0.0f, kMaxSpeed);
    readFloat(node, "acceleration_falling_speed", m_fallingAcceleration, kMinAcceleration, kMaxSpeed);
    float radius[2] = {m_approachRadius.x, m_approachRadius.y};
    if (node && wstringToFloat2Within(radius, node->getAttribute("approach_radius"), 0.0f, kMaxLength))
        m_approachRadius = Engine::cVector2(radius[0], radius[1]);
    readFloat(node, "scale_min", m_scaleMin, 0.0f, kMaxScale);
    readFloat(node, "scale_max", m_scaleMax, 0.0f, kMaxScale);
    readText(node, "falling_sound", m_fallingSound);
    readText(node, "explosion_sound", m_explosionSound);
    // m_state stays kStateNone until the first update() takes up this request, so that first frame
    // only enters the path state and moves nothing.
    m_requestedState = kStatePath;
}

// The planes of the interceptors' manager let go of the aircraft when that manager exists.
cAircraftBase::~cAircraftBase()
{
    if (m_interceptingTower)
        if (cInterceptorsManager* interceptors = getInterceptorsManager())
            interceptors->assignTarget(m_interceptingTower, this, true);
}

cCannon* cAircraftBase::createCannon(Engine::iXML* element)
{
    return createAircraftCannon(element);
}

// The order sets the priority: a barrier inside the cannon's range and sector comes first for
// every cannon, then the main cannon gets its interceptor, and a second cannon falls back to the
// search of cEnemyBase.
iTarget* cAircraftBase::findCannonTarget(const Engine::cVector2& point, float range, cCannon* cannon)
{
    if (cConstructionsManager* constructions = getConstructionsManager())
        if (cEngineeringConstruction* barrier =
                constructions->findBarrierInSector(point, range, cannon->getAngle(), cannon->getHalfAttackSector()))
            return barrier;
    auto* aircraftCannon = dynamic_cast<cAircraftBaseCannon*>(cannon);
    if (!aircraftCannon || aircraftCannon->getRole() == kCannonRoleMain)
    {
        // The main cannon fires at the interceptor engaged with this aircraft, which the
        // interceptors' manager names; a battle without that manager has none.
        cInterceptorsManager* interceptors = getInterceptorsManager();
        return interceptors && m_interceptingTower ? interceptors->findByTarget(m_interceptingTower, this) : nullptr;
    }
    return cEnemyBase::findCannonTarget(point, range, cannon);
}

float cAircraftBase::getSpeed(float dt)
{
    // Each call moves the ramp on by dt, so a frame's movement must ask for the speed once and
    // reuse the value, as flyReturn() does. A call with dt 0 reads the present value without
    // spending time.
    return m_speedTween ? m_speedTween->step(dt) * m_freezeFactor : 0.0f;
}

cEmitter* cAircraftBase::makeEffect(const std::string& name)
{
    // The caller owns the emitter; both users hand it straight to a unique_ptr. Null is a normal
    // answer here and simply leaves that effect switched off.
    cExplodingManager* effects = getExplodingManager();
    if (name.empty() || !effects)
        return nullptr;
    return effects->createEmitter(name.c_str(), &m_position, false);
}

void cAircraftBase::setInterceptingTower(cTowerBase* tower, bool noEffects)
{
    m_interceptingTower = tower;
    // The tower is stored before this exit, so an engagement without effects still counts as one:
    // isFree() turns false and the aiming slowdown in update() applies.
    if (!tower || noEffects)
    {
        m_aimEmitter.reset();
        m_planeEmitter.reset();
        return;
    }
    cTowersManager* towers = getTowersManager();
    if (towers && towers->isManagedTower(tower))
        towers->playAimingEffectOn(tower);
    m_planeEmitter.reset(makeEffect(m_planeEffectName));
}

int cAircraftBase::update(float dt)
{
    // A requested state is entered at the start of the next update, and that frame does nothing
    // else. The request is cleared before enterState() runs, so a state requested by the entry
    // action would survive to the following frame. Because this precedes the health check below, a
    // requested fall begins before zero health can remove the aircraft.
    if (m_requestedState != kStateNone)
    {
        const int next = m_requestedState;
        m_requestedState = kStateNone;
        m_state = next;
        enterState(next);
        return kUnitAlive;
    }
    if (m_state == kStateNone || !getConstructionsManager())
        return kUnitAlive;

    const cEnemyManager* manager = getEnemyManager();
    m_frozen = manager && manager->m_frozen;
    const cGame* game = getRunningMission();
    m_freezeFactor = m_frozen && game ? game->getFreezeSlowFactor() : 1.0f;
    // The aiming slowdown lasts from the engagement until the battle state and applies again on
    // the way back if the tower is still set. An unfrozen aircraft with coefficient 0.6 gets
    // factor 0.6 while it is approached and 1.0 while it circles.
    if (m_interceptingTower && m_state != kStateBattle)
        m_freezeFactor = m_frozen ? m_freezeFactor + m_aimSlowCoefficient : m_aimSlowCoefficient;
    setColor(m_frozen ? m_freezeColor : m_color);

    // The plane effect plays once, then the aim effect loops.
    if (m_planeEmitter && !isEmitterAlive(m_planeEmitter.get()))
    {
        // Only a plane effect that has ended starts the aim effect, so an aircraft without a plane
        // effect shows neither. The finished emitter is released afterwards; if it stayed, this
        // branch would restart the aim effect every frame.
        m_aimEmitter.reset(makeEffect(m_aimEffectName));
        m_planeEmitter.reset();
    }

    int result = kUnitAlive;
    switch (m_state)
    {
    case kStatePath:
        result = cEnemyBase::update(dt);
        break;
    case kStateBattle:
        m_matrix->setRotation(m_angle);
        updateCannons(dt);
        placeOnHeading(dt);
        flyBattleCircle(dt);
        break;
    case kStateReturn:
        placeOnHeading(dt);
        flyReturn(dt);
        break;
    case kStateFalling:
        return fall(dt);
    default:
        return kUnitAlive;
    }
    // Zero health changes only a kUnitAlive answer, so any other result of the path update is
    // kept. The falling state has already returned above: a shot-down aircraft remains alive to
    // its owner until crash() answers kUnitKilled.
    return result == kUnitAlive && m_health <= 0.0f ? kUnitKilled : result;
}

void cAircraftBase::placeOnHeading(float dt)
{
    placeAddOns(dt);
}

void cAircraftBase::enterState(int state)
{
    switch (state)
    {
    case kStateBattle:
        // The engaged interceptor, found by the interceptors' manager, gives the battle circle
        // and its centre.
        m_aimEmitter.reset();
        if (cInterceptorsManager* interceptors = getInterceptorsManager())
            if (cInterceptor* plane = m_interceptingTower ? interceptors->findByTarget(m_interceptingTower, this) : nullptr)
                beginBattleAround(plane->getPosition(), plane->getAngle(), plane->getBattleOffset());
        break;
    case kStateReturn:
        enterReturn();
        break;
    case kStateFalling:
        enterFalling();
        break;
    default:
        break;
    }
}

void cAircraftBase::beginBattleAround(const Engine::cVector2& interceptorPosition, float interceptorHeading,
                                      const Engine::cVector2& interceptorOffset)
{
    // Only the length of this vector is used, as the radius of both circles; its direction is
    // replaced below, once the centre is known.
    m_battleOffset = interceptorOffset;
    const Engine::cVector2 p = m_position;
    const Engine::cVector2 q = interceptorPosition;
    const float h = m_battleOffset.length();
    const float b = interceptorOffset.length();
    const Engine::cVector2 heading(std::cos(m_angle), std::sin(m_angle));
    const Engine::cVector2 theirs(std::cos(interceptorHeading), std::sin(interceptorHeading));
    // Each plane can circle to its left or right without a jump in heading, which gives two
    // centres each. The aircraft takes its own centre from the closest of the four pairs. At (0,
    // 0) heading (1, 0) with radius 10 it has (0, 10) and (0, -10); an interceptor at (0, 30) with
    // the same heading has (0, 40) and (0, 20), so (0, 10) wins at distance 10.
    const Engine::cVector2 ours[2] = {p + left(heading) * h, p - left(heading) * h};
    const Engine::cVector2 others[2] = {q + left(theirs) * b, q - left(theirs) * b};
    Engine::cVector2 centre = ours[0];
    float best = -1.0f;
    for (const Engine::cVector2& a : ours)
        for (const Engine::cVector2& i : others)
        {
            const float d = (a - i).length();
            if (best < 0.0f || d < best)
            {
                best = d;
                centre = a;
            }
        }
    // The offset runs from the centre to the aircraft, so the circle begins exactly where the
    // aircraft is now. In the example it is (0, -10).
    m_battleOffset = unit(p - centre) * h;
    const Engine::cVector2 v = (p + q) * 0.5f - centre;
    // The centre slides until it lies h + m_distBetween from the midpoint of the two planes, on
    // the side where it started. In the example the midpoint is (0, 15) and v is (0, 5); with
    // m_distBetween 4 the shift is (0, -9), so the centre goes from (0, 10) to (0, 1), 14 away
    // from the midpoint.
    const Engine::cVector2 shift = v - unit(v) * (h + m_distBetween);
    const float seconds = getAppSettings().battleRadiusShiftTime;
    m_centreXTween = std::make_shared<cLinearTween>(centre.x, centre.x + shift.x, seconds);
    m_centreYTween = std::make_shared<cLinearTween>(centre.y, centre.y + shift.y, seconds);
}

void cAircraftBase::enterReturn()
{
    const float r = m_battleOffset.length();
    Engine::cVector2 s0 = m_position;
    Engine::cVector2 s1 = s0;
    if (cSplinePath* road = cEnemyBase::m_path)
    {
        // Two points one unit of path offset apart give the road's direction at the place where
        // the aircraft left it; m_pathOffset itself is not changed, so the path state resumes from
        // there.
        road->getPointAt(m_pathOffset, s0);
        s1 = s0;
        road->getPointAt(m_pathOffset + 1.0f, s1);
    }
    const Engine::cVector2 d = unit(s1 - s0);
    const Engine::cVector2 p = m_position;
    const Engine::cVector2 h(std::cos(m_angle), std::sin(m_angle));
    // Both circles have the battle radius and lie to the left of their direction of travel. The
    // first touches the present heading at p, the second touches the road at s0, so the route
    // neither starts nor ends with a kink.
    m_firstCentre = p + left(h) * r;
    m_secondCentre = s0 + left(d) * r;
    const Engine::cVector2 g = unit(m_secondCentre - m_firstCentre);
    const Engine::cVector2 n = left(g);
    const int sense = pointSideOfLine(m_firstCentre, p, m_firstCentre + h);
    // The exit from the first circle and the entry to the second lie on their common tangent;
    // with no sense of turning no candidate matches and the route keeps its old values.
    for (const Engine::cVector2& exit : {m_firstCentre + n * r, m_firstCentre - n * r})
        if (sense != 0 && sign(cross(exit - m_firstCentre, g)) == sense)
            m_firstTurn = sweep((p - m_firstCentre).getAngle(), (exit - m_firstCentre).getAngle(), sense);
    // Equal circles turning the same way share a tangent parallel to the line between their
    // centres. With centres (0, 0) and (100, 0), radius 10 and sense 1, the cross product is 10
    // for the radius (0, -10) and -10 for (0, 10), so the exit is (0, -10) and the entry (100,
    // -10).
    for (const Engine::cVector2& entry : {m_secondCentre + n * r, m_secondCentre - n * r})
        if (sense != 0 && sign(cross(entry - m_secondCentre, g)) == sense)
        {
            m_returnPoint = entry;
            m_secondTurn = sweep((entry - m_secondCentre).getAngle(), (s0 - m_secondCentre).getAngle(), sense);
        }
    m_returnOffset = unit(p - m_firstCentre) * r;
}

void cAircraftBase::flyReturn(float dt)
{
    // The leftover values choose the leg, in this order: first arc, straight flight, second arc,
    // then back to the path. Each leg must use up its own value, or the next one never gets its
    // turn.
    if (m_firstTurn > 0.0f)
    {
        const float w = getSpeed(dt);
        m_returnOffset = orbit(dt, m_firstCentre, w, m_returnOffset);
        // The speed is in radians per second, so a quarter turn of 1.571 at 0.419 takes about 3.75
        // seconds. The last step may take the remainder below 0, which also ends the arc.
        m_firstTurn -= w * dt;
    }
    else if (m_returnPoint.x != 0.0f || m_returnPoint.y != 0.0f)
    {
        flyToward(dt, m_returnPoint, m_battleOffset);
        if ((m_returnPoint - m_position).length() < 5.0f)
        {
            // The second arc starts from where the aircraft really is, up to 5 units from the
            // computed entry, so its radius vector is taken anew. The point (0, 0) then marks the
            // straight leg as done.
            m_returnOffset = unit(m_position - m_secondCentre) * m_battleOffset.length();
            m_returnPoint = Engine::cVector2(0.0f, 0.0f);
        }
    }
    else if (m_secondTurn > 0.0f)
    {
        const float w = getSpeed(dt);
        m_returnOffset = orbit(dt, m_secondCentre, w, m_returnOffset);
        m_secondTurn -= w * dt;
    }
    else
        m_requestedState = kStatePath;
}

std::shared_ptr<cLinearTween> cAircraftBase::makeFallRamp()
{
    const float current = getSpeed(0.0f);
    // The duration is positive only when the aircraft is faster than the falling speed. A slower
    // one gets a negative duration, and ramp() then holds the falling speed from the first frame.
    return ramp(current, m_fallingSpeed, (current - m_fallingSpeed) / m_fallingAcceleration);
}

void cAircraftBase::enterFalling()
{
    // A falling aircraft is no longer aimed at.
    m_aimEmitter.reset();
    m_planeEmitter.reset();
    m_speedTween = makeFallRamp();
    m_fallTime = 0.0f;
    // A position of (0, 0) means that no strike has chosen a crash point, so one is looked up from
    // the present position. A point set earlier through setCrashPoint() is kept.
    if (m_crashPoint.position.x == 0.0f && m_crashPoint.position.y == 0.0f)
        m_crashPoint = findAimPoint(m_position, 0.0f, false, false, cArray<float, 11>());
}

float cAircraftBase::estimateFallTime()
{
    const std::shared_ptr<cLinearTween> speed = makeFallRamp();
    cFallRun run(m_position, m_angle, *speed, m_freezeFactor);
    const Engine::cVector2 target = m_crashPoint.position;
    const float length = m_approachRadius.length();
    float time = 0.0f;
    // The loop repeats the steps of fall() with a fixed time step, so a change to the steering
    // there must be made here as well, or the shrinking will no longer match the flight. The limit
    // bounds the run to about 6000 steps when the point cannot be reached.
    while (time < kMaxFallSeconds)
    {
        const Engine::cVector2 to = target - run.getPosition();
        if (to.x * to.x + to.y * to.y <= kArrived)
            break;
        run.aimTurnAt(target);
        if (run.getPendingTurn() == 0.0f)
            run.flyToward(kFallStep, target, m_approachRadius);
        else
            run.turnAndFly(kFallStep, length);
        time += kFallStep;
    }
    return time;
}

void cAircraftBase::startFalling()
{
    // The crash point must be set before this call, because the estimate flies to it. The scale
    // then goes from m_scaleMax to m_scaleMin over the estimated seconds and should end near the
    // moment of the crash.
    m_scaleRamp = std::make_shared<cLinearTween>(m_scaleMax, m_scaleMin, estimateFallTime());
    playFlightSound(m_fallingSound);
}

int cAircraftBase::fall(float dt)
{
    const Engine::cVector2 to = m_crashPoint.position - m_position;
    // The comparison uses squared lengths, so 25 means within 5 units. It comes before any
    // movement: an aircraft already at its point crashes in its first falling frame.
    if (to.x * to.x + to.y * to.y <= kArrived)
        return crash();
    m_fallTime += dt;
    if (m_fallTime >= kMaxFallSeconds)
    {
        // It never reached its point (no speed, or a point inside its turning circle): it comes
        // down where it is, so the battle can still end.
        m_crashPoint.position = m_position;
        return crash();
    }
    // The turn is worked out afresh each frame from the current heading. While some of it is
    // pending the aircraft flies a curve; once none is left it flies straight at the point.
    aimTurnAt(m_crashPoint.position);
    if (m_scaleRamp)
        m_scale = m_scaleRamp->step(dt);
    if (getPendingTurn() == 0.0f)
        flyToward(dt, m_crashPoint.position, m_approachRadius);
    else
        turnAndFly(dt, m_approachRadius.length());
    return kUnitAlive;
}

int cAircraftBase::crash()
{
    const sAimPoint& point = m_crashPoint;
    // The two flags are independent. A point with both deals the area damage but leaves out the
    // ground explosion, and the hedgehog's own effect plays only if the hedgehog was really
    // created.
    if (point.explode)
    {
        dealAreaDamage(point.position.x, point.position.y, point.power, 2.0f * m_radius, point.coefficients, nullptr, 0.1f);
        if (!point.antitank)
            explodeAt("aircraft_hit_ground", point.position);
    }
    if (point.antitank && point.path)
        if (cConstructionsManager* constructions = getConstructionsManager())
            if (constructions->createHedgehogAgain(point.position, point.path))
                explodeAt("enemy_hadgehog", point.position);
    playFlightSound(m_explosionSound);
    return kUnitKilled;
}

int cAircraftBase::move(float dt)
{
    // The path step comes first, then the battle ramp is rebuilt on every call. Whenever a battle
    // begins, the ramp therefore starts from the latest flying speed and not from an old one.
    const int result = cEnemyBase::move(dt);
    // A battle starts at the angular speed that covers the path step on the battle circle; a
    // step it cannot cover (none, longer than the circle's diameter, or no frame time) starts
    // at the battle speed.
    const float step = m_speed * dt * m_freezeFactor * getSlowFactor();
    const float radius = m_battleOffset.length();
    // A chord of length s on a circle of radius r spans the angle 2 * asin(s / 2r). Without a
    // radius the ratio is set to 2, outside the range of asin, so the start speed stays at the
    // battle speed.
    const float ratio = radius > 0.0f ? step / (2.0f * radius) : 2.0f;
    float start = m_battleSpeed;
    if (dt > 0.0f && ratio >= -1.0f && ratio <= 1.0f)
        start = 2.0f * std::asin(ratio) / dt;
    // With step 0.2, radius 50 and dt 0.02 the ratio is 0.002 and the start 0.2 radians per
    // second; the default battle speed of 0.419 is then reached in about 2.5 seconds. A start
    // above the battle speed gives a negative time, so the battle speed holds at once.
    m_speedTween = ramp(start, m_battleSpeed, (m_battleSpeed - start) / m_acceleration);
    return result;
}

void cAircraftBase::draw()
{
    if (m_state != kStateFalling)
    {
        cEnemyBase::draw();
        for (cEmitter* emitter : {m_planeEmitter.get(), m_aimEmitter.get()})
            if (emitter)
            {
                emitter->setPosition(&m_position);
                emitter->draw(-1);
            }
        return;
    }
    cEnemyBase::draw();
    if (m_animation)
        m_animation->renderTransformed(m_position.x, m_position.y, m_angle, m_scale, 0.0f);
    for (const auto& cannon : m_cannons)
        cannon->draw(m_scale);
    for (const auto& part : m_animParts)
        part->draw(m_scale);
    for (const auto& effect : m_effects)
        effect->draw();
    // The fire and smoke shrink with the falling aircraft.
    for (cEmitter* emitter : {m_fireEmitter.get(), m_smokeEmitter.get()})
        if (emitter)
        {
            emitter->setPosition(&m_position);
            // The scale is set again on every draw because fall() changes m_scale each frame. An
            // emitter may have no effect object, hence the check.
            if (emitter->getEffect())
                emitter->getEffect()->SetScale(m_scale);
            emitter->draw(-1);
        }
}
