// The gun: its element, target choice, bursts, alignment, muzzle effects, slow, weakening and
// shake.
#include "game/towers/gun.h"

#include "common/countdown.h"
#include "common/gamestate.h"
#include "common/readranges.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/utils.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "ember/emberparticles.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/oscillation.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/towers/controltowergun.h"
#include "game/towers/gunanimated.h"
#include "game/towers/katysha.h"
#include "game/towers/towerbase.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <cmath>
#include <string>

namespace
{
    // Builds a gun from its XML element and carries it from target to shot. The enemy returned by
    // chooseTarget() counts only once it is handed to setTarget(), which stores the angle to aim
    // at. Each update() then runs the reload and burst timers, turns the barrel, fires if a shot
    // is due and the barrel is aligned, places the muzzle effects and steps the shake. These steps
    // share m_angle, m_worldPosition and the muzzle offsets, so their order matters. m_level
    // indexes arrays of three entries and must stay within 0 to 2.
    constexpr float kDegreesToRadians = 0.017453292f;
    // The most shots of one burst.
    constexpr unsigned kMostShotsPerBurst = 100;
    // A muzzle's offset on the screen, and a lead along a road, in its points.
    constexpr float kMaxOffset = 1.0e6f;

    bool isBattlePaused()
    {
        cGameState* state = getGameState();
        return state && state->isPaused();
    }

    // A muzzle effect by name, or null when the name is empty or unknown.
    cEmitter* makeEffect(const std::string& name, bool force)
    {
        cExplodingManager* effects = getExplodingManager();
        if (name.empty() || !effects)
            return nullptr;
        return effects->createEmitter(name.c_str(), nullptr, force);
    }

    // The effect's own offset inside the particle library (its local emission point).
    void setEffectOffset(cEmitter* emitter, const Engine::cVector2& offset)
    {
        if (emitter && emitter->getEffect())
            emitter->getEffect()->SetOffset(offset.x, offset.y, 0.0f);
    }
}

cGun* cGun::create(Engine::iXML* element, cTowerBase* tower, int kind)
{
    switch (kind)
    {
    case kTowerA:
    case kTowerB:
    case kTowerD:
        return new cGun(element, tower);
    case kTowerC:
        // Only this tower kind looks at the "type" attribute, and the match is exact. The caller
        // owns whatever gun is returned.
        if (element && element->getAttribute("type") == L"katysha")
            return new cKatysha(element, tower);
        return new cGun(element, tower);
    case kTowerControl:
        return new cControlTowerGun(tower, element);
    default:
        // Other kinds have no guns.
        return nullptr;
    }
}

cGun::cGun(Engine::iXML* element, cTowerBase* tower)
    : m_node(tower ? tower->getNode() : nullptr)
    , m_tower(tower)
    , m_reloadTimer(std::make_unique<cCountDown>(1.0f))
{
    // Defaults come before the reads, so a null element still gives a working gun: one shot per
    // burst, due 0.1 seconds after the burst starts.
    m_bulletCountPerTime.fill(1);
    m_nextBulletDelay.fill(0.1f);
    std::string fireName;
    std::string fireName2;
    if (element)
    {
        float pair[2] = {0.0f, 0.0f};
        if (wstringToFloat2Within(pair, element->getAttribute("position"), -kMaxOffset, kMaxOffset))
            m_muzzleOffset = Engine::cVector2(pair[0], pair[1]);
        float pair2[2] = {0.0f, 0.0f};
        if (wstringToFloat2Within(pair2, element->getAttribute("position2"), -kMaxOffset, kMaxOffset))
            m_muzzleOffset2 = Engine::cVector2(pair2[0], pair2[1]);
        wstringToString(m_bulletName, element->getAttribute("bullet_name"));
        // Degrees a second.
        wstringToFloatWithin(m_rotationSpeed, element->getAttribute("rotation_speed"), 0.0f, 100000.0f);
        wstringToFloatWithin(m_forestalling, element->getAttribute("forestalling"), -kMaxOffset, kMaxOffset);
        wstringToString(fireName, element->getAttribute("fire_name"));
        m_bulletCountPerTime.load(element->getAttribute("bullet_count_per_time"), 1u, kMostShotsPerBurst);
        m_nextBulletDelay.load(element->getAttribute("next_bullet_delay"), readRanges::kLeastPeriod,
                               readRanges::kMostBattleSeconds);
        wstringToBool(m_isFlamethrower, element->getAttribute("is_flamethrower"));
        wstringToString(fireName2, element->getAttribute("fire_name2"));
    }
    // Created even for a null element, because update(), fire() and draw() use m_recoil without a
    // null check.
    m_recoil = std::make_unique<cGunAnimated>(element);
    m_fireEffect = makeEffect(fireName, true);
    // The same state setTarget() gives when there is no target, so the effect starts as it would
    // be without an enemy.
    if (m_fireEffect)
        m_fireEffect->m_state = 2;
    m_fireEffect2 = makeEffect(fireName2, false);
    setEffectOffset(m_fireEffect2, m_muzzleOffset2);
}

cGun::~cGun()
{
    // The gun owns both emitters through raw pointers, which is why copying it is deleted.
    delete m_fireEffect;
    delete m_fireEffect2;
}

float cGun::getReloadRemaining()
{
    return m_reloadTimer->m_timeLeft;
}

void cGun::setAttackSpeed(float speed)
{
    // The bonus counts only when this method runs, so call it again after setAttackSpeedBonus(). A
    // bonus of 0.5 and a speed of 1.5 give 2 shots a second, a reload of 0.5 seconds.
    const float total = m_attackSpeedBonus + speed;
    // A tower without speed never reloads rather than dividing by zero.
    m_reloadTime = total > 0.0f ? 1.0f / total : 1.0e9f;
    m_reloadTimer->setDuration(m_reloadTime);
}

void cGun::setPosition(const Engine::cVector2& position)
{
    m_worldPosition = position;
    if (m_fireEffect)
        m_fireEffect->setTranslation(position);
    if (m_fireEffect2)
        m_fireEffect2->setTranslation(position);
}

cEnemyBase* cGun::chooseTarget(const Engine::cVector2& position, float radius, float minRadius, cNode* node,
                               std::vector<cEnemyBase*>& taken)
{
    cEnemyManager* enemies = getEnemyManager();
    if (!getRunningMission() || !enemies)
        return nullptr;
    // The gun adds only its own level to the caller's search values. The result is returned, not
    // stored.
    return enemies->findTarget(position, radius, minRadius, node, 4, m_level, taken);
}

void cGun::setTarget(cEnemyBase* enemy)
{
    // The pointer is not owned, and later updates dereference it, so it must be replaced or
    // cleared before the enemy is destroyed.
    m_target = enemy;
    if (enemy)
    {
        // The angle is worked out once per call, so following a moving enemy takes repeated calls.
        // With a null enemy the last angle stays and the barrel finishes its turn.
        const Engine::cVector2 aim = enemy->getPositionAhead(m_forestalling);
        m_targetAngle = (aim - m_worldPosition).getAngle();
    }
    else
    {
        if (m_fireEffect)
            m_fireEffect->m_state = 2;
        if (m_fireEffect2)
            m_fireEffect2->m_state = 2;
    }
}

bool cGun::turnBarrel(float dt)
{
    // Speed and tolerance are held in degrees but the angles are radians: the default 15 degrees a
    // second becomes about 0.26.
    return rotateTowardsAngle(dt, m_targetAngle, 5.0f * kDegreesToRadians, m_rotationSpeed * kDegreesToRadians,
                              m_angle);
}

Engine::cVector2 cGun::muzzlePoint(const Engine::cVector2& offset) const
{
    // Rotates the offset by the barrel's angle, then adds the gun's position. At 90 degrees an
    // offset of (10, 2) lands at (-2, 10) from the gun.
    const float c = std::cos(m_angle);
    const float s = std::sin(m_angle);
    return Engine::cVector2(m_worldPosition.x + offset.x * c - offset.y * s,
                            m_worldPosition.y + offset.x * s + offset.y * c);
}

void cGun::update(float dt)
{
    if (!getRunningMission() || !getEnemyManager())
        return;
    m_recoil->update(dt);
    bool fireNow = false;
    // A pause holds the timers only; recoil, turning and shake still advance by the dt they are
    // given.
    if (!isBattlePaused())
    {
        m_reloadTimer->update(dt);
        // Without a target the ended reload is not restarted, so the next target starts a burst at
        // once.
        if (m_reloadTimer->m_timeLeft <= 0.0f && m_target)
        {
            // The reload restarts with the burst, not after it. With a 1 second reload and three
            // shots 0.1 apart, the shots come at about 0.1, 0.2 and 0.3, and the next burst starts
            // at 1.0.
            m_burstTimer = std::make_unique<cCountDown>(m_nextBulletDelay[m_level]);
            m_reloadTimer->restart();
        }
        if (m_burstTimer)
        {
            m_burstTimer->update(dt);
            // An expired burst timer stays until fire() handles it or the next reload replaces it,
            // so a shot that falls due while the barrel turns waits for alignment.
            fireNow = m_burstTimer->m_timeLeft <= 0.0f;
        }
    }
    // Losing the target clears the count; switching straight to another enemy keeps it.
    if (!m_target)
        m_shotsInBurst = 0;
    // The turn comes first because the muzzle point depends on the new angle.
    const bool aligned = turnBarrel(dt);
    const Engine::cVector2 muzzle = muzzlePoint(m_muzzleOffset);
    if (aligned && m_target && fireNow)
        fire(muzzle);
    // Placed after fire() so that an effect started by this shot already follows the barrel in
    // this frame.
    placeMuzzleEffects(muzzle);
    updateShake(dt);
}

void cGun::fire(const Engine::cVector2& muzzle)
{
    m_shotsInBurst += 1;
    // With three shots per burst, counts 1 and 2 restart the timer and count 3 drops it. The delay
    // is set again so that a level change in mid-burst takes hold.
    if (m_shotsInBurst < m_bulletCountPerTime[m_level])
    {
        m_burstTimer->setDuration(m_nextBulletDelay[m_level]);
        m_burstTimer->restart();
    }
    else
    {
        m_burstTimer.reset();
        m_shotsInBurst = 0;
    }
    m_recoil->start();
    // Barrels alternate only where a muzzle effect shows the side.
    if (m_fireEffect)
    {
        // A flame stays in this state between shots until setTarget() is given null; other effects
        // restart with each shot.
        if (m_isFlamethrower)
            m_fireEffect->m_state = 0;
        else
            m_fireEffect->restart();
        // The muzzle point was computed before this flip, so this shot keeps its side and the next
        // leaves from the other: y 6 becomes -6.
        m_muzzleOffset.y = -m_muzzleOffset.y;
    }
    if (m_fireEffect2)
    {
        if (m_isFlamethrower)
            m_fireEffect2->m_state = 0;
        else
            m_fireEffect2->restart();
        m_muzzleOffset2.y = -m_muzzleOffset2.y;
    }
    cEnemyBase* target = m_target;
    // Aims afresh at the moment of firing, since the enemy may have moved after setTarget() stored
    // the angle.
    const Engine::cVector2 aim = target->getPositionAhead(m_forestalling);
    cEnemyManager* enemies = getEnemyManager();
    if (m_node && enemies)
    {
        float factor = 1.0f, seconds = 0.0f, probability = 0.0f;
        // Slow and weakening are rolled here, when the shot is fired, not when the bullet arrives.
        // A probability of 0.25 succeeds on about a quarter of the shots, and zero seconds means
        // no effect.
        m_node->getSlowParameters(target->getType(), m_level, factor, seconds, probability);
        if (seconds > 0.0f && probability >= Engine::randomFloat(0.0f, 1.0f))
            enemies->slowEnemy(target, factor, seconds);
        float divisor = 1.0f;
        // Cleared so that the slow's values cannot carry over into the weakening roll.
        seconds = 0.0f;
        probability = 0.0f;
        m_node->getDefenseParameters(target->getType(), m_level, divisor, seconds, probability);
        if (seconds > 0.0f && probability >= Engine::randomFloat(0.0f, 1.0f))
            enemies->weakenEnemy(target, divisor, seconds);
    }
    if (cBulletsManager* bullets = getBulletsManager())
    {
        if (cBulletBase* bullet = bullets->createBullet(m_bulletName, muzzle, aim, m_node, m_level, target))
        {
            bullet->setSourceTower(m_tower);
            bullet->setDamageBonus(m_damageBonus);
        }
    }
}

void cGun::placeMuzzleEffects(const Engine::cVector2& muzzle)
{
    if (m_isFlamethrower)
    {
        // The emitters already stand at the gun's position through setPosition(), so they get the
        // muzzle relative to it.
        const Engine::cVector2 local = muzzle - m_worldPosition;
        for (cEmitter* effect : {m_fireEffect, m_fireEffect2})
        {
            if (!effect)
                continue;
            effect->setAngle(m_angle);
            effect->setPosition(&local);
        }
        return;
    }
    if (m_fireEffect)
    {
        m_fireEffect->setAxisAngle(m_angle);
        setEffectOffset(m_fireEffect, m_muzzleOffset);
    }
    if (m_fireEffect2)
    {
        m_fireEffect2->setAxisAngle(m_angle);
        setEffectOffset(m_fireEffect2, m_muzzleOffset2);
    }
}

void cGun::draw(int part, float /*scale*/)
{
    // The scale argument is ignored: the barrel is drawn at 1.0.
    if (part == 0)
        m_recoil->draw(m_worldPosition, m_angle, 1.0f);
    else if (part == 1)
    {
        if (m_fireEffect)
            m_fireEffect->draw(-1);
        if (m_fireEffect2)
            m_fireEffect2->draw(-1);
    }
}

void cGun::setShaking(bool shaking, const sShakeParameters& shake)
{
    m_shaking = shaking;
    if (shaking)
    {
        m_shake = std::make_unique<cOscillation>();
        m_shake->setBase(0.0f);
        m_shake->setup(shake.m_startTime, shake.m_endTime, shake.m_amplitude, shake.m_decay, shake.m_frequency);
        m_shakeNeedsBase = true;
    }
    else if (m_shake)
    {
        // A base of 0 means no update has recorded the resting x yet, so there is nothing to
        // restore.
        if (m_shake->getBase() != 0.0f)
            m_worldPosition.x = m_shake->getBase();
        m_shake.reset();
    }
}

void cGun::updateShake(float dt)
{
    if (!m_shaking || !m_shake)
        return;
    cGameState* state = getGameState();
    // Slows the shake's clock by the speed-up factor: at factor 2 a step of 0.04 advances it by
    // 0.02.
    if (state && state->isSpeedUp() && state->getSpeedUpFactor() > 0)
        dt /= static_cast<float>(state->getSpeedUpFactor());
    if (m_shakeNeedsBase)
    {
        // The resting x is taken at the first step, not in setShaking(), and must be read before
        // the shake overwrites it.
        m_shake->setBase(m_worldPosition.x);
        m_shakeNeedsBase = false;
    }
    m_worldPosition.x = m_shake->update(dt);
}
