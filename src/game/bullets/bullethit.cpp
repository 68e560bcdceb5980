// A bullet's damage: the impact around its point, the hit rule for one enemy, the kill
// consequences, and the explosion damage that bullets and crashes share.
#include "game/bullets/bulletbase.h"
#include "game/baseupgrades/alliedunits.h"
#include "game/baseupgrades/baseupgradesmanager.h"

#include "common/achievementmethods.h"
#include "common/gamestate.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "debug.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "game/aircraft/aircraftbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/target.h"
#include "game/towers/heldtower.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "mathutil.h"

#include <vector>

namespace
{
    // Without an exploding manager this does nothing, so the damage code can call it freely and
    // still deals its damage when there are no effects.
    void explodeAt(const char* name, const Engine::cVector2& point)
    {
        if (cExplodingManager* effects = getExplodingManager())
            effects->explode(name, &point, false);
    }
}

void cBulletBase::setSourceTower(cTowerBase* tower)
{
    m_sourceTower = cLiveRef<cTowerBase>(tower);
}

// The tower is looked up afresh on each call because it can go away while the bullet flies.
// Callers have to allow for null and should not keep the pointer from one frame to the next.
cTowerBase* cBulletBase::getLiveSourceTower()
{
    return getHeldTower(m_sourceTower);
}

// Worked out when asked, not when fired, so the tower's bonus counts as it stands at the impact.
// With m_range 40 and a bonus of 10 the radius is 50, and it drops back to 40 once the tower is
// gone.
float cBulletBase::getDamageRadius()
{
    cTowerBase* owner = getLiveSourceTower();
    return owner ? m_range + owner->getSkillBonus(kSkillDamageRadius) : m_range;
}

// A result of zero or less means the bullet does not harm this kind of enemy at all, and callers
// skip it before any hit rule runs. The flame factor needs a live owner, so a flame whose tower
// has gone uses the node's plain coefficient.
float cBulletBase::hitCoefficient(cEnemyBase* enemy, cTowerBase* owner)
{
    float c = m_node ? m_node->getHitCoefficient(static_cast<int>(m_level), enemy->getType()) : 1.0f;
    cGameState* state = getGameState();
    if (owner && owner->getKind() == kTowerB && state)
        c *= state->getComplexity().m_flameHitCoeff;
    return c;
}

void cBulletBase::hit()
{
    const float radius = getDamageRadius();
    const float power = getPower();
    const Engine::cVector2 impact = m_targetPosition;
    cTowerBase* owner = getLiveSourceTower();
    // Only the aimed target still alive takes the aimed hit: a unit made since at a freed one's
    // address is hit as any other, by its distance.
    iTarget* aimed = getLiveTarget();
    if (m_targetKind == kTargetGroundEnemy || m_targetKind == kTargetEnemyAircraft ||
        m_targetKind == kTargetAlliedUnit)
    {
        // Enemies' shells aimed at allied units hurt the base upgrades' units only.
        std::vector<cEnemyBase*> units;
        // Every allied unit is collected here whatever its distance, and the reach test in the
        // loop below sorts them out. Both branches fill a local list, so the loop does not walk a
        // manager's own container while damage is dealt.
        if (m_targetKind == kTargetAlliedUnit)
        {
            if (const cBaseUpgradesManager* upgrades = getBaseUpgradesManager())
                for (cBU_Trooper* unit : upgrades->getUnits())
                    units.push_back(unit);
        }
        else if (cEnemyManager* enemies = getEnemyManager())
            enemies->getUnitsNear(impact, radius, aimed, units);
        for (cEnemyBase* unit : units)
        {
            const float c = hitCoefficient(unit, owner);
            if (c <= 0.0f)
                continue;
            // The aimed unit takes the full power wherever it has moved since the shot. The
            // continue keeps it from also taking the distance share of the same impact.
            if (aimed && static_cast<iTarget*>(unit) == aimed)
            {
                damageEnemy(unit, c * power, owner);
                continue;
            }
            const float d = (unit->getPosition() - impact).length();
            // The unit's own radius counts towards the reach, so a large unit is hit when its
            // edge, not its centre, lies within the damage radius.
            const float reach = unit->getRadius() + radius;
            if (d <= reach)
            {
                // With m_rangePowerLoss 0.5 and a reach of 50, a unit 25 away takes 1 - 0.5 * 25 /
                // 50 = 0.75 of the power, and one at the edge takes 0.5. A reach of zero would
                // divide by zero, so it counts as a direct hit.
                const float k = reach > 0.0f ? 1.0f - m_rangePowerLoss * d / reach : 1.0f;
                damageEnemy(unit, k * power * c, owner);
            }
        }
        return;
    }
    if (m_targetKind == kTargetTower || m_targetKind == kTargetInterceptor || m_targetKind == kTargetConstruction)
    {
        cGame* game = getRunningMission();
        if (!game)
            return;
        for (iTarget* target : game->getTargets(m_targetKind))
        {
            if (aimed && target == aimed)
            {
                // Towers, interceptors and constructions get the power directly, with no node
                // coefficient, critical roll or attacker to credit.
                target->takeDamage(power, impact, kDamageDirect, nullptr);
                continue;
            }
            const float d = (target->getPosition() - impact).length();
            const float reach = target->getRadius() + radius;
            if (d <= reach)
            {
                const float k = reach > 0.0f ? 1.0f - m_rangePowerLoss * d / reach : 1.0f;
                target->takeDamage(k * power, impact, kDamageDirect, nullptr);
            }
        }
    }
}

// The order of the steps sets the numbers. With damage 10, a critical hit makes 20, a burn share
// of 0.5 then burns for 10, and a damage bonus of 0.25 raises the direct hit to 25. The burn
// includes the critical doubling but not the bonus.
void cBulletBase::damageEnemy(cEnemyBase* enemy, float damage, cTowerBase* attacker)
{
    const bool wasAlive = enemy->isAlive();
    if (m_node && Engine::randomFloat(0.0f, 1.0f) < m_node->m_critChance[static_cast<int>(m_level)])
    {
        damage *= 2.0f;
        explodeAt("hit_soldier_critical", enemy->getPosition());
    }
    if (m_node && m_node->m_dotDamage[static_cast<int>(m_level)] > 0.0f)
        enemy->setBurning(m_node->m_dotTime[static_cast<int>(m_level)],
                          m_node->m_dotDamage[static_cast<int>(m_level)] * damage, attacker);
    const float roll = Engine::randomFloat(0.0f, 1.0f);
    // The roll above is drawn even for bosses and for bullets without a node, unlike the critical
    // roll, which is drawn only with a node. Moving it into this condition would change the
    // sequence of random numbers.
    if (!enemy->isBoss() && m_node && roll < m_node->m_killChance[static_cast<int>(m_level)])
    {
        explodeAt("tower_death_shot", enemy->getPosition());
        // This replaces the damage worked out so far instead of adding to it, while the burn set
        // above keeps its earlier amount.
        damage = static_cast<float>(enemy->getHealthPercent()) * enemy->getMaxHealth();
    }
    damage *= 1.0f + m_damageBonus;
    const Engine::cVector2 noPoint;
    enemy->takeDamage(damage, noPoint, kDamageDirect, attacker);
    // Comparing with the state before the hit lets the consequences run only for the hit that
    // kills. Further hits on a body that was already dead leave nothing behind.
    if (enemy->isAlive() != wasAlive)
        onEnemyKilled(enemy);
}

void cBulletBase::onEnemyKilled(cEnemyBase* enemy)
{
    if (!getConstructionsManager())
        return;
    cTowerBase* owner = getLiveSourceTower();
    const int level = static_cast<int>(m_level);
    const int kind = enemy->getType();
    // Three rolls in this order, drawn even without a node.
    const float explodeRoll = Engine::randomFloat(0.0f, 1.0f);
    const float antitankRoll = Engine::randomFloat(0.0f, 1.0f);
    const float wireRoll = Engine::randomFloat(0.0f, 1.0f);
    if (!m_node)
        return;
    const bool explode = explodeRoll < m_node->m_explodeChance[level] && m_node->m_explodeUnitIds[kind] == 1;
    const bool antitank = antitankRoll < m_node->m_antitankChance[level] && m_node->m_antitankUnitIds[kind] == 1;
    const bool aircraft = enemy->getUnitClass() == 2;
    const bool wire = wireRoll < m_node->m_wireChance[level] && m_node->m_wireUnitIds[kind] == 1;
    // An aircraft bursts where it is only when the node has no explosion distance and the antitank
    // roll failed. Its other cases go to strike() below, and the two conditions exclude each
    // other, so one kill never does both.
    if (explode && (!aircraft || (m_node->m_explodeOnDistance[level] == 0 && !antitank)))
    {
        cArray<float, 11> coefficients;
        m_node->getExplosionCoefficients(level, coefficients);
        const Engine::cVector2 at = enemy->getPosition();
        // An enemy with 200 maximum health and a damage share of 0.3 explodes with power 60, over
        // twice its own radius. The blast does not go through damageEnemy(), so its victims do not
        // roll for explosions of their own.
        dealAreaDamage(at.x, at.y, m_node->m_explodeDamage[level] * enemy->getMaxHealth(), enemy->getRadius() * 2.0f,
                       coefficients, owner, 0.5f);
        explodeAt("hit_ground", at);
    }
    if (!aircraft && antitank)
    {
        const Engine::cVector2 at = enemy->getPosition();
        if (getConstructionsManager()->createHedgehog(at, enemy->getPath()))
            explodeAt("enemy_hadgehog", at);
    }
    if (aircraft && ((m_node->m_explodeOnDistance[level] != 0 && explode) || antitank))
        if (auto* plane = dynamic_cast<cAircraftBase*>(enemy))
            strike(plane, explode, antitank, owner);
    // Unlike the hedgehog, the wire is also left by aircraft. Its effect plays only if the
    // construction was really created.
    if (wire)
    {
        const Engine::cVector2 at = enemy->getPosition();
        if (getConstructionsManager()->createBarbWire(at, enemy->getPath()))
            explodeAt("enemy_hadgehog", at);
    }
}

// Needs a node, which it uses unchecked; onEnemyKilled() has already returned when there is none.
void cBulletBase::strike(cAircraftBase* plane, bool explode, bool antitank, cTowerBase* owner)
{
    const int level = static_cast<int>(m_level);
    cArray<float, 11> coefficients;
    m_node->getExplosionCoefficients(level, coefficients);
    sAimPoint plan = cAirManeuvers::findAimPoint(plane->getPosition(), static_cast<float>(m_node->m_explodeOnDistance[level]),
                                                 antitank, explode, coefficients);
    // A plan without power of its own takes the aircraft's maximum health. With 300 health, a
    // damage skill of 0.2 and a damage share of 0.5 the crash has 300 * 1.2 * 0.5 = 180. The crash
    // point is set before the fall starts.
    if (plan.power == 0.0f)
        plan.power = plane->getMaxHealth();
    if (owner)
        plan.power *= 1.0f + owner->getSkillBonus(kSkillDamage);
    plan.power *= m_node->m_explodeDamage[level];
    plane->setCrashPoint(plan);
    plane->startFalling();
    Engine::debugLog("STRIKE!");
    stepAchievement10();
}

void dealAreaDamage(float x, float y, float power, float radius, const cArray<float, 11>& coefficients,
                    cTowerBase* attacker, float falloff)
{
    cEnemyManager* enemies = getEnemyManager();
    if (!enemies)
        return;
    const Engine::cVector2 centre(x, y);
    const Engine::cVector2 noPoint;
    for (cEnemyBase* enemy : enemies->getEnemies())
    {
        const float c = coefficients[enemy->getType()];
        if (c <= 0.0f)
            continue;
        const float d = (enemy->getPosition() - centre).length();
        const float reach = enemy->getRadius() + radius;
        if (d <= reach)
        {
            // The falloff is the share lost at the edge: 0.5 leaves half the power there, and 0
            // would give every enemy in reach the same damage.
            const float k = reach > 0.0f ? 1.0f - d * falloff / reach : 1.0f;
            enemy->takeDamage(k * power * c, noPoint, kDamageDirect, attacker);
        }
    }
}
