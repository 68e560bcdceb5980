// What a tower is worth at its level: range, speed, health, skills of its commander, prices,
// experience and repairs, and the walks along its hero record's path through the upgrade tree.
#include "game/towers/towerbase.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "debug.h"
#include "game/towers/gun.h"
#include "shop/collection/commandertables.h"

#include <algorithm>
#include <cmath>

float cTowerBase::getSkillBonus(int skill)
{
    const cCommander& commander = m_heroProperties->m_commander;
    if (commander.m_kind == 0 || commander.m_skillLevels.empty() || skill < 0)
        return 0.0f;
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
    return m_node ? m_node->m_attackRadius[m_level] * (1.0f + getSkillBonus(kSkillRadius)) : 0.0f;
}

float cTowerBase::getMaxHealth()
{
    return m_node ? m_node->m_health[m_level] * (1.0f + getSkillBonus(kSkillHealth)) : 1.0f;
}

float cTowerBase::getAttackSpeed()
{
    return m_node ? m_node->m_attackSpeed[m_level] * (1.0f + getSkillBonus(kSkillAttackSpeed)) : 0.0f;
}

int cTowerBase::getSkill6Value()
{
    return static_cast<int>(getSkillBonus(kSkillFreeLevels));
}

float cTowerBase::getReloadProgress()
{
    if (m_guns.empty())
        return 0.0f;
    cGun* gun = m_guns.front();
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
    return static_cast<int>(static_cast<float>(m_node->m_repairPrice[m_level]) * missing + 0.5f);
}

int cTowerBase::getSellPrice()
{
    if (!m_node)
        return 0;
    const float maxHealth = getMaxHealth();
    const float share = maxHealth > 0.0f ? m_health / maxHealth : 0.0f;
    return static_cast<int>(std::ceil(static_cast<float>(m_node->m_sellPrice[m_level]) * share));
}

bool cTowerBase::canUpgrade()
{
    if (!m_node)
        return false;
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
    m_experience = std::min(m_experience + factor * amount, m_node->m_experience[m_level]);
    m_heroProperties->m_value = std::max(m_heroProperties->m_value, m_experience);
    Engine::debugLog("add %f exp to tower (with %f bonus)", static_cast<double>(amount), static_cast<double>(factor));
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
    const int paid = std::min(money, cost);
    const float maxHealth = getMaxHealth();
    // Paying more than the repair price repairs fully, never past the maximum.
    m_health = std::min((1.0f - static_cast<float>(getRepairPrice() - paid) / static_cast<float>(cost)) * maxHealth,
                        maxHealth);
}

void cTowerBase::repairFully()
{
    m_health = getMaxHealth();
}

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
    if (node)
        m_node = node;
    m_level = m_heroProperties->m_rank;
}
