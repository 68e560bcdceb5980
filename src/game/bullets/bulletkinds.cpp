// The fireball's row of fires, the shotgun's blast and the rail gun's line of fire.
#include "game/bullets/bulletkinds.h"

#include "common/gamestate.h"
#include "common/notices.h"
#include "common/shellaccess.h"
#include "gfx/gfxsprite.h"
#include "common/towershierarchy.h"
#include "effects/emitters/matrix.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <cmath>

namespace
{
    constexpr float kDegreesToRadians = 0.017453292f;

    // The attack radius of the tower that fired: its live value, or the node's at the level.
    float towerReach(cTowerBase* owner, cNode* node, unsigned level)
    {
        // A live tower's own radius comes first, and the node's value stands in once the tower is
        // gone. With neither, the reach is zero.
        if (owner)
            return owner->getAttackRadius();
        return node ? node->m_attackRadius[static_cast<int>(level)] : 0.0f;
    }
}

// --- fireball ---

cBulletFireball::cBulletFireball(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                                 unsigned level, cNode* node)
    : cBulletBase(element, start, impact, level, node)
{
    // This has to follow the base constructor, because placing the row reads the position and
    // angle that belong to the base.
    loadEffects(element);
}

// The kind passed in is ignored: a fireball fired by an enemy is always aimed at towers.
cBulletFireball::cBulletFireball(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                                 float powerFactor, int /*targetKind*/)
    : cBulletBase(element, start, impact, powerFactor, kTargetTower)
{
    loadEffects(element);
}

// The fireball owns the emitters of its row, so they end with it even if they are still burning.
cBulletFireball::~cBulletFireball()
{
    for (cEmitter* effect : m_effects)
        delete effect;
}

Engine::cVector2 cBulletFireball::rowPoint(size_t index) const
{
    // The row is centred on the bullet and lies at right angles to its flight. With three fires 10
    // apart the half width is 10, so u runs -10, 0, 10; at angle 0 the fires stand at y - 10, y
    // and y + 10.
    const float u = static_cast<float>(index) * m_effectSpacing - m_rowHalfWidth;
    return Engine::cVector2(m_position.x - std::sin(m_angle) * u, m_position.y + std::cos(m_angle) * u);
}

void cBulletFireball::loadEffects(Engine::iXML* element)
{
    m_rowMatrix = std::make_unique<cMatrix>(m_angle);
    std::string name;
    Engine::iXML* fireball = nullptr;
    if (element && element->getChild("fireball", fireball) && fireball)
    {
        // At most the fireballs drawn.
        wstringToUIntWithin(m_effectCount, fireball->getAttribute("count"), 0u, 64u);
        wstringToFloatWithin(m_effectSpacing, fireball->getAttribute("delta"), -1.0e6f, 1.0e6f);
        wstringToString(name, fireball->getAttribute("name"));
        // The count is unsigned, so taking 1 from zero would wrap round to a huge number; the test
        // keeps an empty row at width 0.
        m_rowHalfWidth = static_cast<float>(m_effectCount > 0 ? m_effectCount - 1 : 0) * m_effectSpacing * 0.5f;
    }
    cExplodingManager* effects = getExplodingManager();
    // Without a manager or an effect name the row stays empty. The fireball then flies as usual
    // and has no fires to wait for after its arrival.
    if (!effects || name.empty())
        return;
    // A hostile count would only make emitters the manager refuses anyway; the row is bounded.
    const unsigned count = m_effectCount < 64 ? m_effectCount : 64;
    for (unsigned i = 0; i < count; ++i)
    {
        const Engine::cVector2 point = rowPoint(i);
        if (cEmitter* effect = effects->createEmitter(name.c_str(), &point, false))
        {
            effect->setAxisAngle(m_angle);
            m_effects.push_back(effect);
        }
    }
}

// While there is distance left this returns false even in the frame of arrival, so the bullet
// lasts at least one more update. From then on only the number of living fires decides when it may
// be deleted.
bool cBulletFireball::update(float dt)
{
    const float before = m_distanceLeft;
    bool arrived = false;
    if (before > 0.0f)
        arrived = cBulletBase::update(dt);
    int alive = 0;
    for (size_t i = 0; i < m_effects.size(); ++i)
    {
        // The fires follow the bullet only in flight. From the frame of arrival they keep their
        // last places and burn out there.
        if (before > 0.0f && !arrived)
            m_effects[i]->setTranslation(rowPoint(i));
        if (isEmitterAlive(m_effects[i]))
            ++alive;
    }
    // A bullet born at its impact point arrives at its first update: its impact is dealt there.
    if (before <= 0.0f && !m_hitDone)
        return cBulletBase::update(dt) && alive == 0;
    return before <= 0.0f && alive == 0;
}

void cBulletFireball::draw()
{
    cBulletBase::draw();
    for (cEmitter* effect : m_effects)
        effect->draw(5);
}

// --- shotgun ---

cBulletShotgun::cBulletShotgun(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                               unsigned level, cNode* node)
    : cBulletBase(element, start, impact, level, node)
{
    if (element)
    {
        m_shootAngle = readLevelValue(element, "shoot_angle", level, 0.0f, 360.0f);
        Engine::iXML* picture = nullptr;
        // The picture from this child replaces the sprite the base class may have made; without
        // the child the base sprite stays.
        if (element->getChild("shotgun", picture) && picture)
            m_sprite = std::make_unique<gfxSprite>(picture, nullptr);
    }
    // The streak flies the node's attack radius instead of stopping at the impact point. The
    // source tower is not set until after construction, so its live radius cannot be used here.
    // Without a node the distance is zero.
    m_distanceLeft = node ? node->m_attackRadius[static_cast<int>(level)] : 0.0f;
}

bool cBulletShotgun::update(float dt)
{
    // The blast waits for the first update because the target, source tower and damage bonus are
    // set after construction. It comes before move(), so the cone starts where the shot was fired,
    // and m_hitDone keeps it to one blast.
    if (!m_hitDone)
    {
        explodeTurned(m_startEffect, m_position);
        blast();
        m_hitDone = true;
    }
    move(dt);
    return m_distanceLeft <= 0.0f;
}

void cBulletShotgun::blast()
{
    const float power = getPower();
    cTowerBase* owner = getLiveSourceTower();
    const float reach = towerReach(owner, m_node, m_level);
    cEnemyManager* enemies = getEnemyManager();
    if (!enemies || (m_targetKind != kTargetGroundEnemy && m_targetKind != kTargetEnemyAircraft))
        return;
    std::vector<cEnemyBase*> list;
    // The cone starts at the bullet, points at the impact point and reaches as far as the tower.
    // The angle is read in degrees and passed on in radians.
    enemies->getEnemiesInSector(list, m_position.x, m_position.y, m_targetPosition.x, m_targetPosition.y, reach,
                                m_shootAngle * kDegreesToRadians, 4, 4);
    for (cEnemyBase* enemy : list)
    {
        const float c = hitCoefficient(enemy, owner);
        if (m_node)
        {
            float slow = 1.0f, slowTime = 0.0f, probability = 0.0f;
            m_node->getSlowParameters(enemy->getType(), static_cast<int>(m_level), slow, slowTime, probability);
            // The slow holds even for a kind the blast does not damage.
            if (slowTime > 0.0f && Engine::randomFloat(0.0f, 1.0f) <= probability)
                enemy->applySlow(slow, slowTime);
        }
        if (c > 0.0f)
        {
            // Damage does not fall off with distance: each enemy in the cone takes the full power
            // times its coefficient, and the aimed target gets no special treatment.
            damageEnemy(enemy, c * power, owner);
            explodeTurned(m_endEffect, enemy->getPosition());
        }
    }
}

// --- rail gun ---

cPiercingBullet::cPiercingBullet(Engine::iXML* element, const Engine::cVector2& start, const Engine::cVector2& impact,
                                 unsigned level, cNode* node)
    : cBulletBase(element, start, impact, level, node)
{
    if (element)
    {
        m_piercing = readLevelValue(element, "piercing", level, 0.0f, 1.0f);
        // Each below 1 counts as 1.
        wstringToFloatWithin(m_piercingRange, element->getAttribute("piercing_range"), 0.0f, 1.0e6f);
        wstringToFloatWithin(m_radiusFactor, element->getAttribute("piercing_bullet_radius_coof"), 0.0f, 1000.0f);
        Engine::iXML* picture = nullptr;
        if (element->getChild("piercing", picture) && picture)
            m_sprite = std::make_unique<gfxSprite>(picture, nullptr);
    }
    // Written as a negation so that a value that is not a number, which fails the comparison, also
    // becomes 1.
    if (!(m_piercingRange >= 1.0f))
        m_piercingRange = 1.0f;
    if (!(m_radiusFactor >= 1.0f))
        m_radiusFactor = 1.0f;
    m_distanceLeft = node ? node->m_attackRadius[static_cast<int>(level)] : 0.0f;
}

// Same order as the shotgun: the line is measured from the firing position before move() shifts
// it, and the streak that follows deals no damage.
bool cPiercingBullet::update(float dt)
{
    if (!m_hitDone)
    {
        explodeTurned(m_startEffect, m_position);
        pierce();
        m_hitDone = true;
    }
    move(dt);
    return m_distanceLeft <= 0.0f;
}

// Works in two passes. The first collects the enemies on the line and finds the nearest, which is
// known only after all have been seen; the second deals the damage from that list.
void cPiercingBullet::pierce()
{
    cTowerBase* owner = getLiveSourceTower();
    const float length = towerReach(owner, m_node, m_level);
    const float radius = getDamageRadius();
    const Engine::cVector2 direction = m_targetPosition - m_position;
    cEnemyManager* enemies = getEnemyManager();
    if (!enemies)
        return;
    std::vector<cEnemyBase*> hits;
    cEnemyBase* nearest = nullptr;
    float nearestDistance = 1.0e10f;
    for (cEnemyBase* enemy : enemies->getEnemies())
    {
        const float c = m_node ? m_node->getHitCoefficient(static_cast<int>(m_level), enemy->getType()) : 1.0f;
        if (c <= 0.0f)
            continue;
        const Engine::cVector2 offset = enemy->getPosition() - m_position;
        // Never behind the gun, however close.
        if (direction.x * offset.x + direction.y * offset.y < 0.0f)
            continue;
        const float d = offset.length();
        // With an attack radius of 200, a piercing range of 50 and an enemy radius of 10, an
        // enemy's centre may be up to 260 away.
        if (d > enemy->getRadius() + length + m_piercingRange)
            continue;
        const float w = offset.getAngle(direction);
        // For an enemy at distance d and angle w from the line, sin(w) * d is how far it stands
        // off it. At 100 away and 30 degrees that is 50; an enemy of radius 20 with factor 2 and a
        // damage radius of 15 allows 55, so it is hit.
        if (!(m_radiusFactor * enemy->getRadius() + radius > std::sin(w) * d))
            continue;
        hits.push_back(enemy);
        // Of two enemies at equal distance, the one listed first counts as nearest, so exactly one
        // takes the full damage.
        if (d < nearestDistance)
        {
            nearestDistance = d;
            nearest = enemy;
        }
    }
    int killed = 0;
    for (cEnemyBase* enemy : hits)
    {
        const float c = hitCoefficient(enemy, owner);
        // With power 50, coefficient 1 and m_piercing 0.4, the nearest enemy takes 50 and each
        // other one 20, however many stand between.
        const float f = enemy == nearest ? 1.0f : m_piercing;
        const bool wasAlive = enemy->isAlive();
        damageEnemy(enemy, getPower() * c * f, owner);
        explodeTurned(enemy->getUnitClass() == 0 ? "trooper_hit_by_railgun" : "tank_hit_by_railgun",
                      enemy->getPosition());
        // Only this shot's kills count: a wreck still on the list is not killed again.
        if (wasAlive && enemy->getHealth() <= 0.0f)
            ++killed;
    }
    if (killed >= 3)
    {
        // One shot, three kills: the achievement's notice.
        if (iNotices* notices = getNotices())
            notices->notifyKind(9);
    }
}
