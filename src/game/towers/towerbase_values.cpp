// What a tower is worth at its level: range, speed, health, skills of its commander, prices,
// experience and repairs, and the walks along its hero record's path through the upgrade tree.
#include "game/towers/towerbase.h"

#include "common/commandertables.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "debug.h"
#include "game/currencyconversion.h"
#include "game/towers/gun.h"

#include <algorithm>
#include <cmath>

// Turns the tower's level into the numbers the game uses: most come from the node's tables at
// m_level, scaled by a commander bonus from getSkillBonus, which is 0 when no skill applies.
// Repair and sell prices depend on the share of health left, and upgrade prices build on the
// repair price. Experience grows until isReadyToUpgrade holds, and that answer also decides
// whether an upgrade is quoted in money or stars. The tables are indexed without a check here, so
// m_level has to lie inside the node's levels first; setLevel and refreshNode see to that.
float cTowerBase::getSkillBonus(int skill)
{
    const cCommander& commander = m_heroProperties->m_commander;
    if (commander.m_kind == 0 || commander.m_skillLevels.empty() || skill < 0)
        return 0.0f;
    // Negative skills were refused above, so the cast cannot turn one into a huge index. The level
    // gets the same treatment before its own cast.
    const unsigned index = static_cast<unsigned>(skill);
    const int level = commander.getSkillLevel(&index);
    if (level < 0)
        return 0.0f;
    const std::vector<sCommanderSkill>& skills = getCommanderTables().m_skills;
    if (index >= skills.size() || static_cast<unsigned>(level) > skills[index].m_maxLevel)
        return 0.0f;
    const unsigned skillLevel = static_cast<unsigned>(level);
    return cCommander::getSkillValue(&index, &skillLevel);
}

float cTowerBase::getAttackRadius()
{
    // The bonus is a fraction added to 1: a radius of 200 with a bonus of 0.25 gives 250.
    return m_node ? m_node->m_attackRadius[m_level] * (1.0f + getSkillBonus(kSkillRadius)) : 0.0f;
}

float cTowerBase::getMaxHealth()
{
    // Without a node the maximum is 1 and not 0, so the tower is not taken for destroyed in
    // update.
    return m_node ? m_node->m_health[m_level] * (1.0f + getSkillBonus(kSkillHealth)) : 1.0f;
}

float cTowerBase::getAttackSpeed()
{
    return m_node ? m_node->m_attackSpeed[m_level] * (1.0f + getSkillBonus(kSkillAttackSpeed)) : 0.0f;
}

int cTowerBase::getSkill6Value()
{
    return toInt(getSkillBonus(kSkillFreeLevels));
}

float cTowerBase::getReloadProgress()
{
    if (m_guns.empty())
        return 0.0f;
    cGun* gun = m_guns.front();
    // A gun without a reload time counts as loaded, which also avoids dividing by zero.
    if (gun->getReloadTime() <= 0.0f)
        return 1.0f;
    return 1.0f - gun->getReloadRemaining() / gun->getReloadTime();
}

int cTowerBase::getRepairPrice()
{
    if (!m_node)
        return 0;
    const float maxHealth = getMaxHealth();
    const float missing = maxHealth > 0.0f ? 1.0f - m_health / maxHealth : 0.0f;
    // The half rounds to the nearest whole: a price of 50 with a quarter of the health missing is
    // 12.5 and gives 13, while full health gives 0.
    return toInt(static_cast<float>(m_node->m_repairPrice[m_level]) * missing + 0.5f);
}

int cTowerBase::getSellPrice()
{
    if (!m_node)
        return 0;
    const float maxHealth = getMaxHealth();
    const float share = maxHealth > 0.0f ? m_health / maxHealth : 0.0f;
    // Rounded up in the player's favour: a price of 50 at three quarters of the health is 37.5 and
    // gives 38.
    return toInt(std::ceil(static_cast<float>(m_node->m_sellPrice[m_level]) * share));
}

bool cTowerBase::canUpgrade()
{
    if (!m_node)
        return false;
    // Below the top, the next level must lie under the node's limit: with a limit of 3, level 1
    // passes and level 2 does not. At the top, one child with a limit above 0 is enough.
    if (m_level != m_node->getTopLevel())
        return m_level + 1 < m_node->getMaxSubLevel();
    const cNode* first = m_node->getChild(0);
    const cNode* second = m_node->getChild(1);
    return (first && first->getMaxSubLevel() > 0) || (second && second->getMaxSubLevel() > 0);
}

bool cTowerBase::isReadyToUpgrade()
{
    return m_node && m_experience >= m_node->m_experience[m_level] && canUpgrade();
}

int cTowerBase::getTotalLevel()
{
    if (!m_node)
        return 0;
    cTowersHierarchy* hierarchy = getTowersHierarchy(m_heroProperties->m_shopNumber);
    const cNode* node = hierarchy ? hierarchy->getRootNode(m_kind) : nullptr;
    int total = 0;
    for (int depth = 0; depth < m_node->getDepth() && node; ++depth)
    {
        // Levels start at 0, so a node passed through counts its top level plus one. A root with
        // top level 3 adds 4, and level 2 in its child makes 6.
        total += node->getTopLevel() + 1;
        node = node->getChild(m_heroProperties->getSubLevel(depth));
    }
    return total + m_level;
}

void cTowerBase::addExperience(float amount)
{
    if (m_health <= 0.0f || amount <= 0.0f || isReadyToUpgrade() || !m_node)
        return;
    const float factor = 1.0f + getSkillBonus(kSkillExperience);
    // The gain stops at what the level needs: 90 plus 10 with a bonus of 0.5 would be 105 and is
    // held at 100. The record's value below only rises.
    m_experience = std::min(m_experience + factor * amount, m_node->m_experience[m_level]);
    m_heroProperties->m_value = std::max(m_heroProperties->m_value, m_experience);
    Engine::debugLog("add %f exp to tower (with %f bonus)", static_cast<double>(amount), static_cast<double>(factor));
    if (isReadyToUpgrade())
        Engine::debugLog("cTowerBase: ready to upgrade at (%.0f, %.0f)", static_cast<double>(m_position.x), static_cast<double>(m_position.y));
}

void cTowerBase::fillExperience()
{
    if (!m_node)
        return;
    m_experience = std::max(m_experience, m_node->m_experience[m_level]);
    m_heroProperties->m_value = std::max(m_heroProperties->m_value, m_experience);
}

void cTowerBase::repairWithMoney(int money)
{
    if (!m_node)
        return;
    const int cost = m_node->m_repairPrice[m_level];
    if (cost <= 0)
    {
        // Nothing to pay for: a free repair is a full one (the division below would be 0 / 0).
        repairFully();
        return;
    }
    // With a cost of 100 and half the health gone, the repair price is 50. Paying 30 leaves 20
    // unpaid, so health becomes 1 - 20 / 100 = 0.8 of the maximum.
    const int paid = std::min(money, cost);
    const float maxHealth = getMaxHealth();
    // Paying more than the repair price repairs fully, never past the maximum.
    m_health = std::min((1.0f - static_cast<float>(getRepairPrice() - paid) / static_cast<float>(cost)) * maxHealth,
                        maxHealth);
    updateBurn();
}

void cTowerBase::repairFully()
{
    m_health = getMaxHealth();
    updateBurn(1.0f);
}

// Writes the node and level directly, without setLevel, so health, guns and burning keep their
// earlier values.
void cTowerBase::refreshNode()
{
    cTowersHierarchy* hierarchy = getTowersHierarchy(m_heroProperties->m_shopNumber);
    cNode* node = hierarchy ? hierarchy->getRootNode(m_heroProperties->m_kind) : nullptr;
    for (int depth = 0; depth < m_heroProperties->m_steps && node; ++depth)
    {
        cNode* child = node->getChild(m_heroProperties->getSubLevel(depth) > 0 ? 1 : 0);
        // A path that leads nowhere keeps the deepest node it reached.
        if (!child)
            break;
        node = child;
    }
    // Without a hierarchy or root the tower keeps the node it had.
    if (node)
        m_node = node;
    // The record's rank is held inside the node's levels, as setLevel holds any level.
    m_level = m_node ? std::clamp(m_heroProperties->m_rank, 0, std::max(m_node->getTopLevel(), 0)) : m_heroProperties->m_rank;
}

int cTowerBase::getUpgradePrice(int branch, bool* inStars)
{
    if (!m_node)
        return 0;
    int chosen = m_heroProperties->getSubLevel(m_node->getDepth());
    const bool atTop = m_level >= m_node->getTopLevel();
    // Inside the node the branch does not matter; at its top the recorded branch wins.
    if (!atTop)
        branch = -1;
    if (chosen < 0)
        chosen = branch;
    const cNode* target = branch < 0 ? m_node : m_node->getChild(chosen);
    if (!target)
        return 0;
    // Past the top, the price is that of level 0 in the child node.
    const int next = atTop ? 0 : m_level + 1;
    // The skill is a discount: 0.25 on a price of 200 leaves 150.
    int price = toInt((1.0f - getSkillBonus(kSkillUpgradePrice)) * static_cast<float>(target->m_price[next]));
    const bool ready = isReadyToUpgrade();
    // An upgrade also pays the repair.
    if (ready)
        price += getRepairPrice();
    bool stars = inStars && *inStars;
    if (stars || !ready)
    {
        stars = true;
        price = std::max(1, convertCurrency(kCurrencyMoney, kCurrencyStars, price));
    }
    if (inStars)
        *inStars = stars;
    // Tested last, so that inStars is already set when a free upgrade returns 0.
    if (getTotalLevel() < getSkill6Value())
        return 0;
    return price;
}
