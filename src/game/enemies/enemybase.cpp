// cEnemyBase: loading, placing, the frame update, moving and drawing. Damage and death are in
// enemybase_damage.cpp.
#include "game/enemies/enemybase.h"
#include "game/baseupgrades/baseupgradesmanager.h"

#include "game/dissolvingmanager.h"
#include "game/enemies/aircraftshadow.h"
#include "game/enemies/animparts.h"
#include "game/enemies/cannon.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/smoke.h"
#include "game/enemies/troopcarrier.h"
#include "game/game.h"
#include "game/towers/heldtower.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "common/gamesoundmanager.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/matrix.h"
#include "gfx/gfxanimation.h"
#include "gui/glow.h"
#include "motion/path.h"

#include "boundedconvert.h"
#include "convert.h"
#include "dxcolor.h"
#include "debug.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Shared by all units and indexed by internal id. load counts each unit up here, and the count
    // decides which of them may fire, so leftover counts would shift the firing pattern until
    // resetShotCounters runs.
    unsigned s_shotCounters[kUnitIdCount] = {};

    // A unit's speed in pixels a second (a unit slower than one would stand at its entry,
    // often off the screen, and its wave would never end), its health, lengths on the screen,
    // and times in seconds.
    constexpr float kMinSpeed = 1.0f;
    constexpr float kMaxSpeed = 100000.0f;
    constexpr float kMaxHealth = 1.0e9f;
    constexpr float kMaxLength = 1.0e6f;
    constexpr float kMaxTime = 3600.0f;

    // The attribute's number held within min..max; the value as it was without one.
    void readFloat(Engine::iXML* node, const char* key, float& value, float min, float max)
    {
        wstringToFloatWithin(value, node->getAttribute(key), min, max);
    }
}

unsigned toUnitCount(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0; value <=
    // 0.0 would let it through to the cast.
    if (!(value > 0.0))
        return 0;
    // Converting a double beyond the range of unsigned is undefined, so larger values are held at
    // the greatest one.
    if (value >= 4294967295.0)
        return 4294967295u;
    // The fraction is dropped, 7.9 giving 7; a caller that wants rounding adds 0.5 first.
    return static_cast<unsigned>(value);
}

// The shadow and the path deviation are already taken from the description here, while the
// statistics, body and cannons wait for load. The description is kept as a plain pointer and not
// owned, so it must outlive the unit's use of it. The initDeviation call runs this class's version
// even for a derived unit, since the derived part does not exist yet.
cEnemyBase::cEnemyBase(Engine::iXML* description, int type)
    : m_shadow(std::make_unique<cAircraftShadow>("base")), m_matrix(std::make_unique<cMatrix>()), m_description(description),
      m_type(type), m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
{
    m_shadow->load(description);
    // m_spare carries the factor that goes with each timer; 1 leaves speed and damage unchanged.
    m_slowTimer.m_spare = 1.0f;
    m_defenceTimer.m_spare = 1.0f;
    initDeviation();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
cEnemyBase::~cEnemyBase() = default;

void cEnemyBase::resetShotCounters()
{
    for (unsigned& counter : s_shotCounters)
        counter = 0;
}

void cEnemyBase::load(uint32_t color)
{
    if (!m_description)
        return;
    Engine::iXML* node = m_description;
    // A percentage, and the money a kill pays.
    wstringToIntWithin(m_bonusChance, node->getAttribute("bonus_chance"), 0, 100);
    wstringToUIntWithin(m_money, node->getAttribute("money"), 0u, 1000000u);
    readFloat(node, "speed", m_ownSpeed, kMinSpeed, kMaxSpeed);
    m_speed = m_ownSpeed;
    readFloat(node, "health", m_health, 0.0f, kMaxHealth);
    // The full health is fixed from the value just read, before modifiers; applyModifiers sets it
    // again after scaling.
    m_maxHealth = m_health;
    readFloat(node, "time_stop_before_shoot", m_timeStopBeforeShoot, 0.0f, kMaxTime);
    float offset[2] = {m_healthBarOffset.x, m_healthBarOffset.y};
    wstringToFloat2Within(offset, node->getAttribute("health_delta"), -kMaxLength, kMaxLength);
    m_healthBarOffset = Engine::cVector2(offset[0], offset[1]);
    wstringToBool(m_withoutDamage, node->getAttribute("without_damage"));
    readFloat(node, "track_delta", m_trackDelta, -kMaxLength, kMaxLength);
    wstringToString(m_trackName, node->getAttribute("track_name"));
    wstringToString(m_wreckName, node->getAttribute("wreck_name"));
    wstringToString(m_partsName, node->getAttribute("parts_name"));

    Engine::iXML* base = nullptr;
    if (node->getChild("base", base) && base)
    {
        m_animation = std::make_unique<gfxAnimation2>(base);
        m_animation->setColor(color);
        m_animation->setPlaying(true);
    }
    // Kept apart from the tint on the sprites so that update can bring it back when a freeze ends.
    m_color = color;
    DXColor freezeColor(m_freezeColor);
    if (wstringToColor(freezeColor, node->getAttribute("freeze_color")))
        m_freezeColor = freezeColor.toArgb();
    // Summed in floats: a sprite's size from a damaged file may lie at either end of the int range.
    if (m_animation)
        m_radius = (static_cast<float>(m_animation->getDrawnHeight()) + static_cast<float>(m_animation->getDrawnWidth())) * 0.25f;
    // Read after the radius derived from the sprite, so the attribute wins. Without it a 60 by 40
    // body gets (40 + 60) * 0.25 = 25, half its mean side.
    readFloat(node, "self_radius", m_radius, 0.0f, kMaxLength);

    // Shot thinning: of the units of one type only every period-th may fire. A period of 0 would
    // divide by zero and counts as 1.
    unsigned period = 1;
    wstringToUIntWithin(period, node->getAttribute("shoot_period"), 0u, 100000u);
    if (period == 0)
        period = 1;
    // Ids outside the counter table keep 0 here, so their units may always shoot.
    unsigned previous = 0;
    if (m_type >= 0 && m_type < kUnitIdCount)
        previous = s_shotCounters[m_type]++;
    // With a period of 3 the units numbered 0, 3 and 6 may fire, and 1, 2, 4 and 5 may not. The
    // counter rises for units with a period of 1 as well.
    m_mayShoot = previous % period == 0;

    m_troopCarrier = std::make_unique<cTroopCarrier>(node, color);

    Engine::iXML* list = nullptr;
    Engine::iXML* child = nullptr;
    if (node->getChild("cannons", list) && list)
        for (unsigned i = 0; list->getChildAt(i, child, nullptr); ++i)
        {
            // createCannon hands over ownership, so the pointer is wrapped at once; an element
            // that yields no cannon is skipped.
            std::unique_ptr<cCannon> cannon(createCannon(child));
            if (!cannon)
                continue;
            cannon->setColor(color);
            cannon->setShooter(m_mayShoot);
            cannon->setStopBeforeShoot(m_timeStopBeforeShoot);
            m_cannons.push_back(std::move(cannon));
        }
    if (node->getChild("animations", list) && list)
        for (unsigned i = 0; list->getChildAt(i, child, nullptr); ++i)
        {
            m_animParts.push_back(std::make_unique<cAnimParts>(child));
            m_animParts.back()->setColor(color);
        }
    // The effects are built at the position held now, usually before a road is set; placeAddOns
    // moves them onto the unit later.
    if (node->getChild("effects", list) && list)
        for (unsigned i = 0; list->getChildAt(i, child, nullptr); ++i)
            m_effects.push_back(std::make_unique<cSmoke>(child, m_position));
}

void cEnemyBase::initDeviation()
{
    float d = 10.0f;
    if (m_description)
        readFloat(m_description, "path_deviation", d, 0.0f, kMaxLength);
    // The random number spans 0 to 2d, so each axis lands between -d and d: with d = 10, drawing 0
    // gives 10 and drawing 15 gives -5. A path_deviation of 0 keeps the unit exactly on its road.
    m_deviation.x = d - Engine::randomFloat(0.0f, 2.0f * d);
    m_deviation.y = d - Engine::randomFloat(0.0f, 2.0f * d);
}

void cEnemyBase::notePlaceChanged()
{
    if (cEnemyManager* manager = getEnemyManager())
        manager->notePlacesChanged();
}

// The road is not owned and has to stay valid while the unit uses it. A null road is accepted
// here, but the next update then answers kUnitRemoved.
void cEnemyBase::setPath(cSplinePath* path, float offset)
{
    m_path = path;
    m_pathOffset = offset;
    notePlaceChanged();
    // Track marks are measured from the entry point, so the first one waits until the unit has
    // covered m_trackDelta.
    m_lastTrackOffset = offset;
    if (m_path)
    {
        m_path->getPoint(0, m_position);
        // A frame of zero length runs the usual steps, moving the unit from the road's first point
        // to its offset with the deviation added and turning it along the road. The offset must be
        // set before this, and the returned status is dropped.
        update(0.0f);
    }
}

Engine::cVector2 cEnemyBase::getPositionAhead(float ahead)
{
    Engine::cVector2 point;
    // A point found on the road comes without the unit's deviation, while the fallback position
    // includes it once the unit has moved.
    if (ahead != 0.0f && m_path && m_path->getPointAt(m_pathOffset + ahead, point))
        return point;
    return m_position;
}

bool cEnemyBase::isOnPath()
{
    if (!m_path)
        return false;
    const cPath* road = dynamic_cast<const cPath*>(m_path);
    // Only a cPath can be asked about bridges; any other kind of road counts as free of them.
    return !(road && road->isOnBridge(m_pathOffset));
}

// Rounding up keeps a barely living unit above zero: 1 health of 300 is 0.33 percent and answers
// 1.
int cEnemyBase::getHealthPercent()
{
    if (m_maxHealth <= 0.0f)
        return 0;
    // An overkilled unit (a carrier's wreck letting its troops out) answers below 0, which holds
    // its attackers' fire; a percent past the int range is held at its ends.
    const double percent = std::ceil(static_cast<double>(m_health) * 100.0 / m_maxHealth);
    return Engine::truncateToInt(static_cast<float>(percent));
}

// Call this after load, which would overwrite the statistics and creates the cannons and the
// carrier that receive the modifiers. The factors multiply the current values, so a second call
// compounds them.
void cEnemyBase::applyModifiers(const sUnitModifiers& modifiers)
{
    // The wave's and the difficulty's factors never make the unit slower than the slowest walk.
    m_ownSpeed = std::max(m_ownSpeed * modifiers.factor_speed_move, kMinSpeed);
    m_speed = m_ownSpeed;
    m_health *= modifiers.factor_health;
    m_maxHealth = m_health;
    m_boss = modifiers.boss;
    // A nonzero sum replaces the unit's own reward outright, with a negative one becoming 0.
    if (modifiers.money != 0.0f)
        m_money = toUnitCount(modifiers.money);
    else
    {
        // The reward grows with health as well as with the money factor, rounded to nearest: 10
        // money with factors 1.5 and 1.2 gives 18.5, cut to 18.
        const unsigned scaled = toUnitCount(static_cast<double>(m_money) * modifiers.factor_health * modifiers.factor_money + 0.5);
        // Scaling can only raise the reward; a health factor of 0.5 would turn 10 into 5, and 10
        // stays.
        m_money = std::max(m_money, scaled);
    }
    if (m_troopCarrier)
        m_troopCarrier->setModifiers(modifiers);
    for (const auto& cannon : m_cannons)
        cannon->applyModifiers(modifiers);
}

float cEnemyBase::getSlowFactor() const
{
    // The factor stays in m_spare after the time runs out, so the time left has to be checked
    // before using it.
    return m_slowTimer.m_timeLeft > 0.0f ? m_slowTimer.m_spare : 1.0f;
}

float cEnemyBase::getDefenceDivisor() const
{
    return m_defenceTimer.m_timeLeft > 0.0f ? m_defenceTimer.m_spare : 1.0f;
}

// A smaller factor is a stronger slow, because move multiplies the speed by it. While 0.5 runs,
// 0.7 is ignored, but 0.4 or another 0.5 takes over with its own duration.
void cEnemyBase::applySlow(float factor, float seconds)
{
    // The strongest running slow wins; a weaker one cannot shorten it.
    if (m_slowTimer.m_timeLeft > 0.0f && factor > m_slowTimer.m_spare)
        return;
    m_slowTimer.m_spare = factor;
    m_slowTimer.setDuration(seconds);
    m_slowTimer.restart();
}

// The smaller divisor is the stronger weakening, as dividing by 0.5 doubles the damage. Unlike in
// applySlow, an equal divisor does not restart the running one.
void cEnemyBase::applyWeakening(float divisor, float seconds)
{
    if (m_defenceTimer.m_timeLeft > 0.0f && divisor >= m_defenceTimer.m_spare)
        return;
    m_defenceTimer.m_spare = divisor;
    m_defenceTimer.setDuration(seconds);
    m_defenceTimer.restart();
}

// Only a fiercer fire replaces the current one, taking over its period and the tower credited. No
// duration is kept here, so the burning is not timed like the slow.
void cEnemyBase::setBurning(float period, float rate, cTowerBase* source)
{
    if (rate <= m_fireRate)
        return;
    m_fireRate = rate;
    m_firePeriod = period;
    // Starting with a full period elapsed makes the first burn fall on the next update with a
    // positive dt instead of one period later.
    m_fireElapsed = period;
    m_fireSource = cLiveRef<cTowerBase>(source);
}

bool cEnemyBase::isAlive() const
{
    // Health is not consulted: a carrier counts as dead from the moment its unloading is active.
    return !(m_troopCarrier && m_troopCarrier->isActive());
}

unsigned cEnemyBase::getRemainingPoints() const
{
    const unsigned count = m_path ? m_path->getPointsCount() : 0;
    // The offset is counted in road points: 120 points at offset 45.5 leave 74.5, answered as 74.
    // Past the end the difference is negative and becomes 0.
    const float left = static_cast<float>(count) - m_pathOffset;
    return toUnitCount(left);
}

// m_color stays as it was, which lets update tint the unit for a freeze and restore it afterwards.
void cEnemyBase::setColor(uint32_t color)
{
    if (m_animation)
        m_animation->setColor(color);
    for (const auto& part : m_animParts)
        part->setColor(color);
    for (const auto& cannon : m_cannons)
        cannon->setColor(color);
}

cCannon* cEnemyBase::createCannon(Engine::iXML* element)
{
    return new cCannon(element);
}

// Allied units are tried first and need only be in range, with no test of the sector; barriers
// come next and towers last.
iTarget* cEnemyBase::findCannonTarget(const Engine::cVector2& point, float range, cCannon* cannon)
{
    if (const cBaseUpgradesManager* upgrades = getBaseUpgradesManager())
        if (iTarget* allied = upgrades->findUnitNear(point, range))
            return allied;
    // This is the barrel's present angle, not the base angle, so the searched sector turns with
    // the barrel.
    const float direction = cannon->getAngle();
    const float halfWidth = cannon->getHalfAttackSector();
    if (cConstructionsManager* constructions = getConstructionsManager())
    {
        // Infantry only reaches a barrier it stands at.
        const float reach = getUnitClass() == kUnitInfantry ? m_radius : range;
        if (cEngineeringConstruction* barrier = constructions->findBarrierInSector(point, reach, direction, halfWidth))
            return barrier;
    }
    if (cTowersManager* towers = getTowersManager())
        if (cTowerBase* tower = towers->findTowerInSector(point, range, direction, halfWidth))
            return tower;
    return nullptr;
}

// Every cannon is updated even after one has stopped the unit, because the answers are combined
// after the call. A unit without cannons may always move.
bool cEnemyBase::updateCannons(float dt)
{
    bool mayMove = true;
    for (const auto& cannon : m_cannons)
    {
        // The order matters: the target search starts from the cannon's world position, and the
        // cannon's update works on the target just set.
        cannon->setPlacement(m_position, m_angle, *m_matrix);
        cannon->setTarget(findCannonTarget(cannon->getWorldPosition(), cannon->getAttackRadius(), cannon.get()));
        if (cannon->update(dt) && (m_type == 2 || m_type == 3))
            if (cGameSoundManager* sounds = getGameSoundManager())
                sounds->play("fire_unit_tank_hit");
        mayMove = mayMove && cannon->ownerMayMove();
    }
    return mayMove;
}

// The early returns come before moving and burning, so a unit without a road or with an unloading
// carrier does neither. Fire damage is applied last, letting a unit that burns to death report it
// in the same frame.
int cEnemyBase::update(float dt)
{
    cExplodingManager* effects = getExplodingManager();
    if (!effects)
        return kUnitRemoved;

    // Vehicles and aircraft catch fire at 40 percent health or less, for example at 40 of 100. The
    // emitter is created once and kept.
    if (getUnitClass() != kUnitInfantry && m_health <= 0.4f * m_maxHealth && !m_fireEmitter)
        m_fireEmitter.reset(effects->createEmitter("enemy_in_fire", &m_position, false));

    const cEnemyManager* manager = getEnemyManager();
    const bool frozen = manager && manager->m_frozen;
    // Acts only when the manager's state changes, so the tint and the factor are set once per
    // freeze and once per thaw.
    if (m_frozen != frozen)
    {
        m_frozen = frozen;
        const cGame* game = getRunningMission();
        // Allied units record the freeze but take the other branch, keeping their full speed and
        // own colour.
        if (m_frozen && getTargetKind() != kTargetAlliedUnit)
        {
            m_freezeFactor = game ? game->getFreezeSlowFactor() : 1.0f;
            setColor(m_freezeColor);
        }
        else
        {
            m_freezeFactor = 1.0f;
            setColor(m_color);
        }
    }

    if (!m_path)
    {
        Engine::debugLog("(EE) Incorrect enemy (type %d) path!", m_type);
        return kUnitRemoved;
    }

    m_shadow->update(dt);
    m_slowTimer.update(dt);
    m_defenceTimer.update(dt);
    if (m_troopCarrier)
    {
        m_troopCarrier->update(dt);
        // While the troops get out, the wreck still reports being alive so that it is not taken
        // for finished; it reports killed once none are left.
        if (m_troopCarrier->isActive())
            return m_troopCarrier->troopsLeft() == 0 ? kUnitKilled : kUnitAlive;
    }

    // Stored for canMove, which is asked next, so a cannon's demand to stand still takes effect in
    // this same frame.
    m_halted = !updateCannons(dt);

    if (canMove())
    {
        const int moved = move(dt);
        notePlaceChanged();
        // Any nonzero result of move ends the unit, and the status reported depends on
        // m_withoutDamage alone.
        if (moved != 0)
            return m_withoutDamage ? kUnitRemoved : kUnitReachedEnd;
        // The body's animation advances only with movement, so a halted unit does not walk or roll
        // on the spot.
        if (m_animation)
            m_animation->update(dt);
    }

    // Runs after the move so that heading and add-ons follow the new position, and for halted
    // units too.
    updateVisuals(dt);

    m_fireElapsed += dt;
    // The damage covers the time really elapsed, not the nominal period: at a rate of 10 with a
    // period of 0.5, a tick at 0.52 seconds deals 5.2. The elapsed time is cleared only after it
    // has been used.
    if (m_fireRate > 0.0f && m_fireElapsed > m_firePeriod)
    {
        // The burning is credited to its tower only while the towers manager still holds it.
        takeDamage(m_fireElapsed * m_fireRate, Engine::cVector2(0, 0), kDamageBurning, getHeldTower(m_fireSource));
        Engine::debugLog("enemy HIT by fire. fire damage is %f", m_fireElapsed * m_fireRate);
        m_fireElapsed = 0.0f;
    }

    return m_health <= 0.0f ? kUnitKilled : kUnitAlive;
}

int cEnemyBase::move(float dt)
{
    // Freeze and slow multiply together: speed 60 over 0.5 seconds with a freeze factor of 0.5 and
    // a slow of 0.5 advances 7.5.
    m_pathOffset += m_speed * dt * m_freezeFactor * getSlowFactor();
    Engine::cVector2 point;
    // The road giving no point for the offset is what marks its end; the position then stays at
    // the last valid one.
    if (m_path && m_path->getPointAt(m_pathOffset, point))
    {
        m_position = point + m_deviation;
        return 0;
    }
    // Allied units leave before the sound and the loss of a life, which belong to enemies reaching
    // the base.
    if (getTargetKind() == kTargetAlliedUnit)
        return kUnitReachedEnd;

    cGameSoundManager* sounds = getGameSoundManager();
    cGameState* state = getGameState();
    const int holiday = state ? getBattleHolidayKind(state->getCurrentWorld()) : 0;
    if (sounds)
    {
        const std::string feast = "feast" + std::to_string(holiday) + "_lost_life";
        // The holiday sound is used only if it exists: kind 2 looks for feast2_lost_life and
        // otherwise plays lost_life. It plays even when no life is taken below.
        sounds->play(holiday != 0 && sounds->hasSound(feast) ? feast : std::string("lost_life"));
    }
    const cGame* game = getRunningMission();
    // One life is taken at most, and testing for more than 0 keeps the count from going negative.
    if (state && state->getLives() > 0 && !m_withoutDamage && game && game->isBaseProtectionOver())
    {
        // An aircraft under a standing dome costs nothing.
        const cBaseUpgradesManager* upgrades = getBaseUpgradesManager();
        if (getUnitClass() != kUnitAircraft || !upgrades || !upgrades->isDomeStanding())
            state->setLives(state->getLives() - 1);
    }
    return m_withoutDamage ? kUnitRemoved : kUnitReachedEnd;
}

void cEnemyBase::updateVisuals(float dt)
{
    // With a delta of 10 and the last mark at 0, offset 10 leaves nothing and 10.4 leaves a mark,
    // from which the next distance is measured.
    if (std::fabs(m_lastTrackOffset - m_pathOffset) > m_trackDelta && !m_trackName.empty())
    {
        m_lastTrackOffset = m_pathOffset;
        if (cDissolvingManager* remains = getDissolvingManager())
            remains->addMark(m_position, m_angle, m_trackName);
    }
    // A negative offset lies before the road's start, so the heading is left alone. Otherwise the
    // offset is cut to a point index, 12.7 asking for the direction at point 12.
    if (m_path && m_pathOffset >= 0.0f)
        m_angle = m_path->getDirectionAt(toUnitCount(m_pathOffset));
    placeAddOns(dt);
}

void cEnemyBase::placeAddOns(float dt)
{
    // Must come before the loops, which hand this rotation to the parts and effects; updateCannons
    // passes the same matrix to the cannons.
    m_matrix->setRotation(m_angle);
    for (const auto& part : m_animParts)
    {
        part->setPlacement(m_position, m_angle, *m_matrix);
        part->update(dt);
    }
    for (const auto& effect : m_effects)
    {
        effect->setPlacement(m_position, *m_matrix);
        effect->setAngle(m_angle);
    }
}

void cEnemyBase::draw()
{
    // An unloading carrier draws itself in place of the whole unit, including its shadow and
    // cannons.
    if (m_troopCarrier && m_troopCarrier->isActive())
    {
        m_troopCarrier->draw(m_position, m_angle);
        return;
    }
    m_shadow->draw(m_position.x, m_position.y, m_angle, 1.0f);
    // The glow encloses the body alone; shadow, cannons, parts and effects are drawn outside it.
    if (m_glow)
        m_glow->beginRender();
    if (m_animation)
        m_animation->renderTransformed(m_position.x, m_position.y, m_angle, 1.0f, 1.0f);
    if (m_glow)
        m_glow->endRender();
    for (const auto& cannon : m_cannons)
        cannon->draw(1.0f);
    for (const auto& part : m_animParts)
        part->draw(1.0f);
    for (const auto& effect : m_effects)
        effect->draw();
    // Either emitter may be absent, hence the test. Drawn last, fire and smoke lie over the unit,
    // and each is moved to the current position first.
    for (cEmitter* emitter : {m_fireEmitter.get(), m_smokeEmitter.get()})
        if (emitter)
        {
            emitter->setPosition(&m_position);
            emitter->draw(-1);
        }
}
