// Building a base-upgrade node from its XML and the per-node queries.
#include "common/baseupgradeshierarchy.h"

#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
    template <typename T, int N>
    void readArray(Engine::iXML* element, const char* name, cArray<T, N>& out)
    {
        out.load(element->getAttribute(name));
    }

    // Sums are taken wide and held at the int range: prices in a file may be huge.
    int clampToInt(long long value)
    {
        return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }

    // Reads the three 11-value groups "<prefix>0" to "<prefix>2" into a 33-value table; a group
    // without its attribute (or its missing tail) keeps 1.0.
    void readGroups(Engine::iXML* element, const char* prefix, cArray<float, 33>& out)
    {
        for (int group = 0; group < 3; ++group)
        {
            cArray<float, 11> row;
            row.fill(1.0f);
            row.load(element->getAttribute((std::string(prefix) + std::to_string(group)).c_str()));
            for (int kind = 0; kind < 11; ++kind)
                out[group * 11 + kind] = row[kind];
        }
    }
}

cBaseUpgradeNode::cBaseUpgradeNode(Engine::iXML* element, cBaseUpgradeNode* parent, int depth, int branch,
                                   float sellCoefficient, float repairCoefficient)
    : m_parent(parent), m_branch(branch), m_depth(depth)
{
    m_accelerationCost.fill(10);
    m_slow.fill(1.0f);
    m_slowProbability.fill(1.0f);
    m_slowUnitIds.fill(1);
    m_defense.fill(1.0f);
    m_defenseProbability.fill(1.0f);
    m_reloadTimeout.fill(10);
    m_distance.fill(250);
    // Bonuses are fractions of the base value.
    m_bonusDamagePercent.fill(0.05f);
    m_bonusAspdPercent.fill(0.05f);
    m_hitCoefficients.fill(1.0f);
    m_explosionCoefficients.fill(1.0f);

    wstringToString(m_name, element->getAttribute("base_upgrade_name"));
    wstringToString(m_iconName, element->getAttribute("icon_name"));
    readArray(element, "price", m_price);
    readArray(element, "price_shop", m_shopPrice);
    readArray(element, "coin_price", m_coinPrice);
    readArray(element, "acceleration_coin_cost", m_accelerationCost);
    readArray(element, "experience", m_experience);
    readArray(element, "attack_speed", m_attackSpeed);
    readArray(element, "attack_radius", m_attackRadius);
    readArray(element, "health", m_health);
    int subLevels = 2;
    wstringToInt(subLevels, element->getAttribute("sub_levels"));
    // A node has at most as many levels as its per-level lists hold; a count past them (or a
    // negative one) would make the price sums run for billions of levels.
    m_maxSubLevel = std::clamp(subLevels, 0, m_price.size()) - 1;
    readArray(element, "slow", m_slow);
    readArray(element, "slow_time", m_slowTime);
    readArray(element, "slow_probability", m_slowProbability);
    readArray(element, "slow_unit_id", m_slowUnitIds);
    readArray(element, "defense", m_defense);
    readArray(element, "defense_time", m_defenseTime);
    readArray(element, "defense_probability", m_defenseProbability);
    readArray(element, "reload_timeout", m_reloadTimeout);
    readArray(element, "distance", m_distance);
    readArray(element, "bonus_damage_percent", m_bonusDamagePercent);
    readArray(element, "bonus_aspd_percent", m_bonusAspdPercent);
    readGroups(element, "hit_coefficient_", m_hitCoefficients);
    readGroups(element, "explosion_coefficient_", m_explosionCoefficients);
    readArray(element, "dot_dmg", m_dotDamage);
    readArray(element, "dot_time", m_dotTime);
    readArray(element, "explode_damage", m_explodeDamage);
    readArray(element, "explode_chance", m_explodeChance);
    readArray(element, "explode_on_distance", m_explodeOnDistance);
    readArray(element, "explode_chance_unit_id", m_explodeUnitIds);
    readArray(element, "antitank_chance", m_antitankChance);
    readArray(element, "antitank_chance_unit_id", m_antitankUnitIds);
    readArray(element, "wire_chance", m_wireChance);
    readArray(element, "wire_chance_unit_id", m_wireUnitIds);
    readArray(element, "min_attack_radius", m_minAttackRadius);
    readArray(element, "kill_chance", m_killChance);
    readArray(element, "crit_chance", m_critChance);
    readArray(element, "planes", m_planes);
    readArray(element, "items_count", m_itemsCount);
    readArray(element, "units_count", m_unitsCount);
    readArray(element, "items_timeout", m_itemsTimeout);
    readArray(element, "units_timeout", m_unitsTimeout);
    // Nothing prices a repair or a sale of a base upgrade: both stay 0.
    m_sellPrice.scale(sellCoefficient);
    m_repairPrice.scale(repairCoefficient);

    const int count = element->getChildCount();
    if (count > 4)
        Engine::debugLog("(WW) Too many nodes in base_upgrades_hierarchy.xml");
    for (int i = 0; i < std::min(count, 4); ++i)
    {
        Engine::iXML* child = nullptr;
        if (element->getChildAt(static_cast<unsigned>(i), child, nullptr) && child)
            m_children[i] = new cBaseUpgradeNode(child, this, depth + 1, branch, sellCoefficient, repairCoefficient);
    }
}

cBaseUpgradeNode::~cBaseUpgradeNode()
{
    for (cBaseUpgradeNode* child : m_children)
        delete child;
}

cBaseUpgradeNode* cBaseUpgradeNode::getChild(int index) const
{
    return index >= 0 && index < 4 ? m_children[index] : nullptr;
}

float cBaseUpgradeNode::getExperienceForLevel(int level) const
{
    if (level > 0)
        return m_experience[level - 1];
    return m_parent ? m_parent->m_experience[m_parent->m_maxSubLevel] : 0.0f;
}

void cBaseUpgradeNode::getDefense(int index, float& defense, float& time, float& probability) const
{
    defense = m_defense[index];
    time = m_defenseTime[index];
    probability = m_defenseProbability[index];
}

void cBaseUpgradeNode::getSlow(int kind, int index, float& slow, float& time, float& probability) const
{
    if (m_slowUnitIds[kind] != 0)
    {
        slow = m_slow[index];
        time = m_slowTime[index];
        probability = m_slowProbability[index];
    }
    else
    {
        slow = 1.0f;
        time = 0.0f;
        probability = 0.0f;
    }
}

void cBaseUpgradeNode::getExplosionCoefficients(int index, cArray<float, 11>& out) const
{
    for (int kind = 0; kind < 11; ++kind)
        out[kind] = m_explosionCoefficients[index * 11 + kind];
}

int cBaseUpgradeNode::getTotalCoinPrice(bool fromCurrentLevel) const
{
    long long total = 0;
    if (fromCurrentLevel)
    {
        for (int i = std::max(m_level, 0); i <= m_maxSubLevel; ++i)
            total += m_coinPrice[i];
    }
    else
        total = m_coinPrice[0];
    if (m_parent)
        total += m_parent->getTotalCoinPrice(true);
    return clampToInt(total);
}

int cBaseUpgradeNode::getTotalPrice(int lastIndex) const
{
    long long total = m_price[0];
    for (int i = 1; i <= std::min(lastIndex, m_price.size() - 1); ++i)
        total += m_price[i];
    if (m_parent)
        total += m_parent->getTotalPrice(m_parent->m_maxSubLevel);
    return clampToInt(total);
}

void cBaseUpgradeNode::completeAncestors(bool asAncestor)
{
    if (m_parent)
        m_parent->completeAncestors(true);
    if (!asAncestor)
    {
        m_level = m_maxSubLevel > 0 ? 1 : 0;
        return;
    }
    m_level = m_maxSubLevel + 1;
    for (cBaseUpgradeNode* child : m_children)
    {
        if (child && child->m_level < 0)
            child->m_level = 0;
    }
}
