// Building a base-upgrade node from its XML and the per-node queries.
#include "common/baseupgradeshierarchy.h"

#include "common/readranges.h"

#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>

namespace
{
    // A reload's length, in minutes: a year at most.
    constexpr unsigned int kMostReloadMinutes = static_cast<unsigned int>(readRanges::kMostHours) * 60u;
    // The most items or units a level of a base upgrade gives.
    constexpr unsigned int kMostUnitsOrItems = 100;

    // Sums are taken wide and held at the int range: prices in a file may be huge.
    int clampToInt(long long value)
    {
        return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}

cBaseUpgradeNode::cBaseUpgradeNode(Engine::iXML* element, cBaseUpgradeNode* parent, int depth, int branch,
                                   float sellCoefficient, float repairCoefficient)
    : cUpgradeTreeNode(parent, depth), m_branch(branch)
{
    m_accelerationCost.fill(10);
    m_reloadTimeout.fill(10);
    m_distance.fill(250);
    // Bonuses are fractions of the base value.
    m_bonusDamagePercent.fill(0.05f);
    m_bonusAspdPercent.fill(0.05f);

    // Names are whole attributes, as the towers hierarchy's are.
    m_name = Engine::wideToUtf8(element->getAttribute("base_upgrade_name"));
    m_iconName = Engine::wideToUtf8(element->getAttribute("icon_name"));
    m_maxSubLevel = readValues(element, kMostSubLevels);
    // Coins paid are never negative, as the stars of the prices.
    m_coinPrice.load(element->getAttribute("coin_price"), 0, readRanges::kMostAmount, kMostSubLevels);
    m_accelerationCost.load(element->getAttribute("acceleration_coin_cost"), 0, readRanges::kMostAmount, kMostSubLevels);
    m_distance.load(element->getAttribute("distance"), 0, static_cast<int>(readRanges::kMostScreenUnits), kMostSubLevels);
    // Minutes.
    m_reloadTimeout.load(element->getAttribute("reload_timeout"), 0u, kMostReloadMinutes, kMostSubLevels);
    // Fractions of the base value.
    m_bonusDamagePercent.load(element->getAttribute("bonus_damage_percent"), 0.0f, readRanges::kMostCoefficient,
                              kMostSubLevels);
    m_bonusAspdPercent.load(element->getAttribute("bonus_aspd_percent"), 0.0f, readRanges::kMostCoefficient,
                            kMostSubLevels);
    m_itemsCount.load(element->getAttribute("items_count"), 0u, kMostUnitsOrItems, kMostSubLevels);
    m_unitsCount.load(element->getAttribute("units_count"), 0u, kMostUnitsOrItems, kMostSubLevels);
    m_itemsTimeout.load(element->getAttribute("items_timeout"), 0.0f, readRanges::kMostBattleSeconds, kMostSubLevels);
    m_unitsTimeout.load(element->getAttribute("units_timeout"), 0.0f, readRanges::kMostBattleSeconds, kMostSubLevels);
    // Nothing prices a repair or a sale of a base upgrade: both stay 0.
    m_sellPrice.scale(sellCoefficient);
    m_repairPrice.scale(repairCoefficient);
    readChildren(element, "base_upgrades_hierarchy.xml", [&](Engine::iXML* child) {
        return new cBaseUpgradeNode(child, this, depth + 1, branch, sellCoefficient, repairCoefficient);
    });
}

float cBaseUpgradeNode::getExperienceForLevel(int level) const
{
    if (level > 0)
        return m_experience[level - 1];
    return m_parent ? m_parent->m_experience[m_parent->m_maxSubLevel] : 0.0f;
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
    // Every level up to the last index, taken modulo the list as every per-level query takes
    // it; past the most levels a node can have nothing is added.
    long long total = m_price[0];
    for (int i = 1; i <= std::min(lastIndex, kMostSubLevels - 1); ++i)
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
