// cCannon: reading its element, the holiday bullet, placing, targets, the fire permission and
// the burst cycle. The aiming rules are in cannon_aiming.cpp.
#include "game/enemies/cannon.h"

#include "common/readranges.h"
#include "game/baseupgrades/baseupgradesmanager.h"

#include "game/bullets/bulletsmanager.h"
#include "game/enemies/animparts.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/target.h"

#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/worldtable.h"
#include "effects/emitters/matrix.h"
#include "gfx/gfxsprite.h"

#include "boundedconvert.h"
#include "convert.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
    // The most shots of one burst.
    constexpr unsigned kMostShotsPerBurst = 100;

    // Shots per second become seconds per shot; 0 (no rate given) stays 0: the reload is over
    // at once.
    void toPeriods(cArray<float, 3>& values)
    {
        // Four shots a second become 0.25 seconds; the zero test also avoids a division by zero.
        for (int i = 0; i < values.size(); ++i)
            if (values[i] != 0.0f)
                values[i] = 1.0f / values[i];
    }

    // Whether the battle still holds the target of that kind.
    bool isHeldByBattle(iTarget* target, int kind)
    {
        if (kind == kTargetConstruction)
        {
            const cGame* game = getRunningMission();
            if (!game)
                return false;
            // Kept in a local so that begin and end belong to the same list.
            const std::vector<iTarget*> held = game->getTargets(kTargetConstruction);
            return std::find(held.begin(), held.end(), target) != held.end();
        }
        if (kind == kTargetAlliedUnit)
        {
            const cBaseUpgradesManager* upgrades = getBaseUpgradesManager();
            return upgrades && upgrades->isUnit(target);
        }
        if (kind == kTargetGroundEnemy)
        {
            cEnemyManager* enemies = getEnemyManager();
            if (!enemies)
                return false;
            for (cEnemyBase* unit : enemies->getEnemies())
                if (static_cast<iTarget*>(unit) == target)
                    return true;
        }
        return false;
    }
}

cCannon::cCannon(Engine::iXML* element)
{
    // Defaults for a cannon whose element says nothing: a full circle to either side and single
    // shots.
    m_halfAttackSector.fill(360.0f);
    m_bulletsPerBurst.fill(1);
    if (element)
    {
        float offset[2] = {0.0f, 0.0f};
        if (wstringToFloat2Within(offset, element->getAttribute("position"), -1.0e6f, 1.0e6f))
            m_offset = Engine::cVector2(offset[0], offset[1]);
        wstringToString(m_bulletName, element->getAttribute("bullet_name"));
        m_bulletsPerBurst.load(element->getAttribute("bullet_count_per_time"), 1u, kMostShotsPerBurst);
        m_nextBulletDelay.load(element->getAttribute("next_bullet_delay"), readRanges::kLeastPeriod,
                               readRanges::kMostBattleSeconds);
        // Shots a second, turned into periods below.
        m_attackPeriod.load(element->getAttribute("attack_speed"), readRanges::kLeastRate, readRanges::kMostRate);
        m_constructionAttackPeriod.load(element->getAttribute("construction_attack_speed"), readRanges::kLeastRate,
                                        readRanges::kMostRate);
        m_attackRadius.load(element->getAttribute("attack_radius"), 0.0f, readRanges::kMostScreenUnits);
        // Degrees a second.
        wstringToFloatWithin(m_rotationSpeed, element->getAttribute("rotation_speed"), 0.0f, 100000.0f);
        // Degrees either side of the cannon's heading.
        m_halfAttackSector.load(element->getAttribute("half_attack_sector"), 0.0f, 360.0f);
        m_aiming = createAiming(element->getAttribute("aiming_type"), this);
    }
    // Runs once, after both rates are loaded; a second pass would turn the periods back into
    // rates.
    toPeriods(m_attackPeriod);
    toPeriods(m_constructionAttackPeriod);
    m_sprite = std::make_unique<gfxSprite>(element, nullptr);

    // In a holiday world a bullet of the holiday's own kind replaces the plain one.
    cGameState* state = getGameState();
    cBulletsManager* bullets = getBulletsManager();
    const int holiday = state ? getWorldHolidayKind(state->getCurrentWorld()) : 0;
    if (holiday != 0 && bullets)
    {
        // Needs the bullet name read above: holiday 2 with "shell" looks for "feast2_shell", and
        // the plain name stays when no such type exists.
        const std::string feast = "feast" + std::to_string(holiday) + "_" + m_bulletName;
        if (bullets->hasBulletType(feast))
            m_bulletName = feast;
    }

    // Must follow toPeriods, or the timer would be given shots a second instead of seconds.
    m_reload.setDuration(getAttackPeriod());
    m_nextBullet.setDuration(m_nextBulletDelay[0]);
}

cCannon::~cCannon() = default;

float cCannon::getAttackRadius()
{
    return m_attackRadius[0];
}

float cCannon::getAttackPeriod()
{
    // Without a target the kind is -1, which selects the general period.
    const int kind = m_target ? m_target->getTargetKind() : -1;
    if (kind == kTargetConstruction || kind == kTargetAlliedUnit)
        return m_constructionAttackPeriod[0];
    return m_attackPeriod[0];
}

float cCannon::getHalfAttackSector()
{
    return m_halfAttackSector[0];
}

unsigned cCannon::getBulletsPerBurst()
{
    return m_bulletsPerBurst[0];
}

float cCannon::getNextBulletDelay()
{
    return m_nextBulletDelay[0];
}

bool cCannon::aim(float dt)
{
    // A cannon without an aiming rule reports that it is not aimed.
    return m_aiming ? m_aiming->aim(dt) : false;
}

// Resets the wanted angle to the owner's heading, so setTarget has to come afterwards: it points
// that angle at the target, measured from the position computed here.
void cCannon::setPlacement(const Engine::cVector2& ownerPosition, float heading, const cMatrix& ownerMatrix)
{
    m_targetAngle = heading;
    m_baseAngle = heading;
    m_worldPosition = placeOnOwner(m_offset, ownerPosition, ownerMatrix);
}

void cCannon::draw(float scale)
{
    m_sprite->renderTransformed(m_worldPosition.x, m_worldPosition.y, m_angle, scale, 0.0f);
}

void cCannon::setColor(uint32_t argb)
{
    m_sprite->setColor(argb);
}

void cCannon::setStopBeforeShoot(float seconds)
{
    m_stopBeforeShoot.setDuration(seconds);
}

void cCannon::applyModifiers(const sUnitModifiers& modifiers)
{
    m_modifiers = modifiers;
    for (int i = 0; i < m_attackPeriod.size(); ++i)
    {
        // The factor multiplies a period, so a smaller one fires faster: 0.5 seconds at 0.8 become
        // 0.4. A further call scales the already scaled values.
        m_attackPeriod[i] *= modifiers.factor_speed_attack;
        m_constructionAttackPeriod[i] *= modifiers.factor_speed_attack;
    }
    m_reload.setDuration(getAttackPeriod());
}

void cCannon::setTarget(iTarget* target)
{
    // Only a different target restarts the pause, so setting the same one again on each frame does
    // not hold the fire back forever.
    if (target && target != m_target)
        m_stopBeforeShoot.restart();
    m_target = target;
    if (!m_target)
        return;
    // A changed period (another kind of target) applies from the next reload on.
    const float period = getAttackPeriod();
    if (m_reload.m_duration != period)
        m_reload.setDuration(period);
    m_targetAngle = (m_target->getPosition() - m_worldPosition).getAngle();
}

// A target the battle still holds may be fired at by any cannon; without one, or with one no
// longer held, m_shooter decides.
bool cCannon::canFire()
{
    if (!m_target)
        return m_shooter;
    const int kind = m_target->getTargetKind();
    if (isHeldByBattle(m_target, kind))
        return true;
    return m_shooter;
}

Engine::cVector2 cCannon::pickAimPoint()
{
    // Scatters the point within half a radius of the centre on each axis: radius 20 gives -10 to
    // +10. Needs a target.
    const float h = m_target->getRadius() * 0.5f;
    Engine::cVector2 point = m_target->getPosition();
    point.x += h - Engine::randomFloat(0.0f, 2.0f * h);
    point.y += h - Engine::randomFloat(0.0f, 2.0f * h);
    return point;
}

void cCannon::fireAt(const Engine::cVector2& aimPoint)
{
    // The bullet leaves from the end of the barrel.
    // Taken as floats: a width and a hotspot near the int's ends would wrap.
    const float length = static_cast<float>(m_sprite->getDrawnWidth()) - static_cast<float>(m_sprite->getHotspot().x);
    const Engine::cVector2 muzzle(m_worldPosition.x + length * std::cos(m_angle), m_worldPosition.y + length * std::sin(m_angle));
    if (cBulletsManager* bullets = getBulletsManager())
        bullets->createTargetedBullet(m_bulletName, muzzle, aimPoint, m_modifiers.factor_hit_power, m_target);
}

void cCannon::holdFire()
{
    // With a target the flag is left as it was.
    if (!m_target)
        m_ownerMayMove = true;
}

bool cCannon::goesOn(bool aimed)
{
    // With a target the cannon goes on even while its barrel is still turning.
    return aimed || m_target;
}

// Returns true only on a call that fires a bullet, and fires at most one a call however long dt
// is. A running burst comes before aiming and reloading, so the barrel is not aimed between its
// bullets.
bool cCannon::update(float dt)
{
    if (!canFire())
    {
        m_angle = m_baseAngle;
        holdFire();
        return false;
    }
    // Runs during a burst too, so the reload counts from the burst's start and not from its last
    // bullet.
    m_reload.update(dt);

    if (m_burstLeft > 0)
    {
        if (!m_nextBullet.update(dt))
            return false;
        m_nextBullet.restart();
        // A target lost in the middle of a burst cancels the remaining bullets.
        if (!m_target)
        {
            m_burstLeft = 0;
            return false;
        }
        fireAt(pickAimPoint());
        m_burstLeft -= 1;
        return true;
    }

    if (!goesOn(aim(dt)))
        return false;
    if (m_reload.m_timeLeft > 0.0f)
        return false;
    // Reached only once the reload is over, so the pause for a new target comes on top of the
    // reload time.
    m_ownerMayMove = m_stopBeforeShoot.update(dt);
    // Only a negative percentage ends the attack here; 0 still passes.
    if (!m_target || m_target->getHealthPercent() < 0)
    {
        m_ownerMayMove = true;
        return false;
    }
    if (m_stopBeforeShoot.m_timeLeft > 0.0f)
        return false;
    m_reload.restart();
    // Only arms the burst: its bullets leave on later calls, each after m_nextBullet has run out.
    // The pause is not restarted, so the next burst at the same target waits for the reload alone.
    m_burstLeft = getBulletsPerBurst();
    return false;
}
