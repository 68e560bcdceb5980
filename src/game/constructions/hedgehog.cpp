// Hedgehogs: settings, wear and movement along the road, and breaking under a vehicle.
#include "game/constructions/hedgehog.h"

#include "common/gamesoundmanager.h"
#include "common/readranges.h"
#include "game/bullets/bulletbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/game.h"

#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "motion/path.h"

#include "boundedconvert.h"
#include "convert.h"
#include "random.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
    // The per-level value of an attribute (three levels) held within lo..hi, the default where
    // it is missing.
    float perLevel(Engine::iXML* node, const char* name, float fallback, int level, float lo, float hi)
    {
        // Filled before the node is looked at, so a null node yields the fallback at whatever
        // level is asked for.
        cArray<float, 3> values = filledArray<float, 3>(fallback);
        if (node)
            values.load(node->getAttribute(name), lo, hi);
        return atLevel(values, level);
    }

    // The attribute's number held within min..max; the fallback without one.
    float readFloat(Engine::iXML* node, const char* name, float fallback, float min, float max)
    {
        // The fallback is returned as it is; the limits go only to the conversion of the
        // attribute's text.
        float value = fallback;
        if (node)
        {
            const std::wstring text = node->getAttribute(name);
            if (!text.empty())
                wstringToFloatWithin(value, text, min, max);
        }
        return value;
    }

    // A float truncated toward zero into an int, NaN and out-of-range values held in range.
    int toDistance(float value)
    {
        // 2147483520 is 2^31 - 128, the largest float that fits a 32-bit int. Written as a float,
        // 2147483647 would round up to 2^31 and no longer fit.
        return Engine::truncateToInt(std::clamp(value, -2147483520.0f, 2147483520.0f));
    }

    // The emitter's states: playing, and held (it emits nothing).
    constexpr int kEffectPlaying = 0;
    constexpr int kEffectHeld = 2;

    // How far behind the hedgehog's centre its interaction effect sits, in collision radii.
    constexpr float kEffectLag = 1.923077f;
}

// The base constructor has already run, so the owner's level and m_size are ready for the
// per-level values and the default radius. The lateral offset is not worked out here but in
// attachToPath().
cHedgehog::cHedgehog(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path)
    : cEngineeringConstruction(node, position, owner, path)
    , m_path(path)
{
    const int level = getOwnerLevel();
    m_explodeDamage = perLevel(node, "explode_damage", 0.0f, level, 0.0f, 1.0f);
    m_maxHealth = readFloat(node, "hp", 500.0f, 0.0f, 1.0e9f);
    m_health = m_maxHealth;
    // The resistance and the living time divide the pushing group's speed: above 0.
    m_resistance = perLevel(node, "resistance", 1.0f, level, readRanges::kLeastPeriod, readRanges::kMostCoefficient);
    m_livingDistance =
        toDistance(perLevel(node, "living_distance", 50.0f, level, 0.0f, readRanges::kMostScreenUnits));
    m_livingTime = perLevel(node, "living_time", 7.0f, level, readRanges::kLeastPeriod, readRanges::kMostBattleSeconds);
    // A quarter of the sum is the mean of the two half sides: a size of 60 by 100 gives (60 + 100)
    // * 0.25 = 40.
    m_collisionRadius = readFloat(node, "self_radius", (m_size.x + m_size.y) * 0.25f, 0.0f, 100000.0f);
    if (m_path)
        m_pathOffset = static_cast<float>(m_path->findNearestPoint(m_position));
    m_explodeChance = perLevel(node, "explode_chance", 0.0f, level, 0.0f, 1.0f);
    // The emitter is made once and kept for the hedgehog's life. It starts held, and
    // setDeathSpeed() switches it on and off with the pushing.
    if (cExplodingManager* effects = getExplodingManager())
        m_interaction.reset(effects->createEmitter("hedge_interact", &m_position, false));
    if (m_interaction)
        m_interaction->m_state = kEffectHeld;
    m_explosionCoefficients = filledArray<float, 11>(1.0f);
    // Unlike the values read through perLevel(), this key does not wrap: a level outside 0 to 2
    // keeps 1 for all eleven coefficients.
    if (node && level >= 0 && level <= 2)
    {
        const std::string key = "explosion_coefficient_" + std::to_string(level);
        m_explosionCoefficients.load(node->getAttribute(key.c_str()), 0.0f, readRanges::kMostCoefficient);
    }
    if (node)
    {
        const std::wstring offset = node->getAttribute("health_bar_offset");
        if (!offset.empty())
        {
            float values[2] = {m_healthBarOffset.x, m_healthBarOffset.y};
            wstringToFloat2Within(values, offset, -1.0e6f, 1.0e6f);
            m_healthBarOffset = Engine::cVector2(values[0], values[1]);
        }
    }
}

cHedgehog::~cHedgehog() = default;

int cHedgehog::getHealthPercent()
{
    // Written as a negation so that NaN is caught along with 0, which the "hp" setting allows.
    if (!(m_maxHealth > 0.0f))
        return 0;
    const float percent = m_health / m_maxHealth * 100.0f;
    // Truncation means 0 can be returned while a little health is left: 4 of 500 is 0.8 percent
    // and gives 0. The clamp keeps the value within what an int can hold.
    return Engine::truncateToInt(std::clamp(percent, -100000.0f, 100000.0f));
}

void cHedgehog::draw()
{
    cEngineeringConstruction::draw();
    // The interaction effect belongs to the road, so it is left out while the hedgehog is in the
    // air.
    if (!isDeploying() && m_interaction)
        m_interaction->draw(-1);
}

// Health is not looked at: this asks only about the place on the road. A path that is not a cPath
// has no bridge to test and counts as ground.
bool cHedgehog::isAlive()
{
    if (!m_path)
        return false;
    const auto* road = dynamic_cast<const cPath*>(m_path);
    return !(road && road->isOnBridge(m_pathOffset));
}

bool cHedgehog::intersectsCircle(float x, float y, float radius)
{
    const float dx = x - m_position.x;
    const float dy = y - m_position.y;
    // Squared lengths spare the square root. The test is strict, so circles that just touch do not
    // meet: radii 40 and 10 at distance 50 compare 2500 > 2500.
    return (m_collisionRadius + radius) * (m_collisionRadius + radius) > dx * dx + dy * dy;
}

void cHedgehog::attachToPath(cSplinePath* path)
{
    // A null path leaves the present road and offsets in force.
    if (!path)
        return;
    m_path = path;
    m_pathOffset = static_cast<float>(path->findNearestPoint(m_position));
    Engine::cVector2 point;
    path->getPointAt(m_pathOffset, point);
    // Keeps the hedgehog on its side of the road while it is pushed. Lying at (100, 212) beside
    // the road point (100, 200), it gets the offset (0, 12), which updateOnRoad() adds to each new
    // road point.
    m_lateralOffset = m_position - point;
}

void cHedgehog::setDeathSpeed(float speed)
{
    // The manager's count changes only between zero and non-zero: going from 5 to 8 counts
    // nothing. The old speed must therefore be compared before the new one is stored.
    cConstructionsManager* manager = getConstructionsManager();
    if (manager && m_deathSpeed == 0.0f && speed != 0.0f)
        manager->countPushedHedgehog(true);
    else if (manager && m_deathSpeed != 0.0f && speed == 0.0f)
        manager->countPushedHedgehog(false);
    m_deathSpeed = speed;
    if (m_interaction)
        m_interaction->m_state = speed != 0.0f ? kEffectPlaying : kEffectHeld;
}

bool cHedgehog::isNearGoalPoint()
{
    const cConstructionsManager* manager = getConstructionsManager();
    if (!manager)
        return false;
    for (const Engine::cVector2& goal : manager->getGoalPoints())
    {
        const Engine::cVector2 gap = goal - m_position;
        if (m_collisionRadius * m_collisionRadius > gap.x * gap.x + gap.y * gap.y)
            return true;
    }
    return false;
}

void cHedgehog::update(float dt)
{
    // The death speed is health lost per second: at 100, a dt of 0.05 costs 5 health. Wear comes
    // first, so a hedgehog that breaks in this call does not move along the road any more.
    m_health -= m_deathSpeed * dt;
    if (m_health <= 0.0f)
    {
        // The call is virtual. The plain hedgehog marks itself destroyed, and its guard makes
        // repeated calls harmless while health stays at or below 0.
        destroy();
        // A breaking that does not end it (the holiday item's fly-away) owns the flight from
        // here: the landing of the base's flight would bring it back onto the road.
        if (!isDestroyed())
            return;
    }
    cEngineeringConstruction::update(dt);
    if (!isDestroyed())
        updateOnRoad(dt);
}

// Takes one step along the road if the crossroads, the goal points and the road itself permit,
// then tells the manager about a change between moving and standing and about possible collisions.
void cHedgehog::updateOnRoad(float dt)
{
    cConstructionsManager* manager = getConstructionsManager();
    if (!manager)
        return;
    if (m_path)
    {
        const bool allowed = manager->crossroadsAllow(this);
        const float step = m_speed * dt;
        const bool nearGoal = isNearGoalPoint();
        Engine::cVector2 point;
        const bool ahead = m_path->getPointAt(m_pathOffset + step, point);
        const bool moving = ahead && allowed && !nearGoal;
        // m_moving still holds the previous call's answer. When a crossroad or goal point first
        // refuses, one last step is made; from the next call both flags are false and it stands.
        if (ahead && (moving || m_moving))
        {
            setPosition(point + m_lateralOffset);
            m_pathOffset += step;
            // The direction is looked up by a whole unsigned offset. Without the max, a negative
            // offset would wrap to a huge one.
            m_angle = m_path->getDirectionAt(static_cast<unsigned>(std::max(Engine::truncateToInt(m_pathOffset), 0)));
        }
        if (moving != m_moving)
        {
            // Must be stored before the group is recomputed, because canMove() answers from
            // m_moving.
            m_moving = moving;
            manager->recomputeGroupOf(this);
        }
        // Cosine and sine of the road angle make a unit vector in the direction of travel.
        if (m_moving)
            manager->checkCollisions(this, std::cos(m_angle), std::sin(m_angle));
        if (m_interaction)
        {
            Engine::cVector2 behind(0.0f, 0.0f);
            // For a collision radius of 40 the effect sits about 76.9 units back along the road,
            // so it follows the bends instead of trailing in a straight line.
            m_path->getPointAt(m_pathOffset - m_collisionRadius * kEffectLag, behind);
            m_interaction->setPosition(&behind);
            m_interaction->setAngle(m_angle);
        }
    }
    // With no speed it is not being pushed, and holding on to the crossroad would serve nothing.
    // This runs even without a path.
    if (m_crossroadId != 0 && m_speed == 0.0f)
        manager->releaseCrossroads(this);
}

// Ends the pushing count, lets the pusher take the crushing damage, rolls for the explosion, and
// only then has the base mark it destroyed and play the effects. isDestroyed() therefore still
// answers false while the damage is dealt.
void cHedgehog::destroy()
{
    if (isDestroyed())
        return;
    cConstructionsManager* manager = getConstructionsManager();
    iCollisionObject* pusher = manager ? manager->getPusherOf(this) : nullptr;
    // Only a hedgehog that was counted as pushed ends its count (another's must not end).
    if (m_deathSpeed != 0.0f)
    {
        // Zeroed as well as uncounted, so that a later setDeathSpeed(0) does not end the same
        // count twice.
        m_deathSpeed = 0.0f;
        if (manager)
            manager->countPushedHedgehog(false);
    }
    // Without a manager there is no pusher, and the hedgehog breaks without hurting anything.
    if (pusher && pusher->getCollisionKind() == kCollisionPusher)
    {
        damageOnDeath(pusher);
        // The C runtime's generator: 0 to 0.99 in steps of a hundredth.
        const float roll = static_cast<float>(Engine::rand15() % 100) / 100.0f;
        auto* vehicle = dynamic_cast<cEnemyBase*>(pusher);
        // The strict comparison makes chance 0 never explode and chance 1 always, since the
        // highest roll is 0.99. A chance of 0.3 succeeds on rolls 0 to 0.29.
        if (vehicle && m_explodeChance > roll)
        {
            // The blast is scaled by the pusher's maximum health: 800 with m_explodeDamage 0.25
            // gives 200, and a collision radius of 40 gives a reach of 80.
            dealAreaDamage(m_position.x, m_position.y, vehicle->getMaxHealth() * m_explodeDamage,
                           m_collisionRadius * 2.0f, m_explosionCoefficients, getOwnerIfLive(), 0.5f);
            if (cExplodingManager* effects = getExplodingManager())
                effects->explode("hit_ground", &m_position, false);
        }
    }
    cEngineeringConstruction::destroy();
}

// --- barbed hedgehog ---

cBarbHedgehog::cBarbHedgehog(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner,
                             cSplinePath* path)
    : cHedgehog(node, position, owner, path)
    , cBaseBarbWire(node, getOwnerLevel())
    , m_wireRadius(getSize().length() * 0.5f)
{
}

bool cBarbHedgehog::intersectsCircle(float x, float y, float radius)
{
    // The angle is passed along, so the footprint turns with the road, while pushing still uses
    // the hedgehog's circle. m_wireRadius is half the diagonal, about 58.3 for a size of 60 by
    // 100.
    return footprintIntersects(m_position, m_size, m_angle, m_wireRadius, x, y, radius);
}

// --- holiday item ---

cHoliday4Item::cHoliday4Item(Engine::iXML* node, const Engine::cVector2& target, const Engine::cVector2& start,
                             cSplinePath* path)
    : cHedgehog(node, target, nullptr, path)
    , m_start(start)
    , m_target(target)
{
    m_deploymentTime = readFloat(node, "deployment_time", 0.0f, 0.0f, 3600.0f);
    if (node)
    {
        const std::wstring arc = node->getAttribute("deployment_max_arc");
        if (!arc.empty())
        {
            float values[2] = {0.0f, 0.0f};
            wstringToFloat2Within(values, arc, -1.0e6f, 1.0e6f);
            m_arc = Engine::cVector2(values[0], values[1]);
        }
    }
    // With no owner the base put the flight position on the target and left the item visible.
    // Moving it to the start and raising m_deploying begins the flight at once, without
    // startDeployment().
    setFlightPosition(start.x, start.y);
    m_deploying = true;
}

// Replaces the base's straight flight with a timed arc, used both for the arrival and for the
// fly-away that destroy() starts. On the ground it behaves as an ordinary hedgehog.
void cHoliday4Item::update(float dt)
{
    // Both managers are used further down without another check. While either is absent the item
    // neither flies nor wears.
    if (!getGameSoundManager() || !getExplodingManager())
        return;
    if (!isDeploying())
    {
        cHedgehog::update(dt);
        return;
    }
    // A deployment time of 0 never lands: the item stays at its start point.
    if (!(m_deploymentTime != 0.0f && m_deploymentTime > m_elapsed))
        return;
    m_elapsed += dt;
    if (m_elapsed > m_deploymentTime)
    {
        // Held at the full time so that t is exactly 1 and the flight ends on the target.
        m_elapsed = m_deploymentTime;
        m_deploying = false;
        // Health tells the two flights apart: an item that still has some has arrived and lands
        // with sound and dust, while a worn-out one has finished flying away and is now marked
        // destroyed.
        if (getHealthPercent() <= 0)
            m_destroyed = true;
        else
        {
            getGameSoundManager()->play(m_deploymentSound, false);
            getExplodingManager()->explode(m_dustName.c_str(), &m_position, false);
        }
    }
    const float t = m_elapsed / m_deploymentTime;
    // The arc is added to the straight line and follows half a sine wave. With a deployment time
    // of 2 and 1 second elapsed, t is 0.5: halfway along the line with the whole of m_arc added.
    // At t = 1 the arc has practically vanished.
    const Engine::cVector2 flight = m_start + (m_target - m_start) * t + m_arc * std::sin(3.14159265f * t);
    setFlightPosition(flight.x, flight.y);
}

// Does not go through cHedgehog::destroy(), so the pusher takes no crushing damage and there is no
// explosion roll. Nor is m_destroyed set here; update() sets it when the second flight ends.
void cHoliday4Item::destroy()
{
    cGame* game = getRunningMission();
    if (!game || isDestroyed())
        return;
    cConstructionsManager* manager = getConstructionsManager();
    if (m_deathSpeed != 0.0f)
    {
        m_deathSpeed = 0.0f;
        if (manager)
            manager->countPushedHedgehog(false);
    }
    // Broken, it leaves the road at once: the chain behind it no longer pushes anything.
    if (manager)
        manager->unregisterCollisionObject(this);
    if (cGameSoundManager* sounds = getGameSoundManager())
        sounds->play(m_destructionSound, false);
    // Sends the next update() into its flight branch, with the clock restarted, from the place
    // where it broke to the origin.
    m_deploying = true;
    m_elapsed = 0.0f;
    m_start = m_position;
    m_target = Engine::cVector2(0.0f, 0.0f);
    game->enableHolidayButton();
}
