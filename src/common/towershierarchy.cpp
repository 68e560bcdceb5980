// Building the towers hierarchy from its XML and the per-node queries.
#include "common/towershierarchy.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"

#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
    template <typename T, int N>
    void readArray(Engine::iXML* element, const char* name, cArray<T, N>& out)
    {
        out.load(element->getAttribute(name));
    }
}

cNode::cNode(Engine::iXML* element, cNode* parent, int depth, float sellCoefficient, float repairCoefficient)
    : m_parent(parent), m_depth(depth)
{
    wstringToString(m_towerName, element->getAttribute("tower_name"));
    wstringToString(m_iconName, element->getAttribute("icon_name"));
    readArray(element, "price", m_price);
    readArray(element, "price_shop", m_shopPrice);
    for (int level = 0; level < 3; ++level)
        m_sellPrice[level] = m_repairPrice[level] = getTotalPrice(level);
    m_sellPrice.scale(sellCoefficient);
    m_repairPrice.scale(repairCoefficient);
    readArray(element, "experience", m_experience);
    readArray(element, "attack_speed", m_attackSpeed);
    readArray(element, "attack_radius", m_attackRadius);
    readArray(element, "health", m_health);
    int subLevels = 2;
    wstringToInt(subLevels, element->getAttribute("sub_levels"));
    // A node has at most as many levels as its per-level lists hold; a count past them (or a
    // negative one) would make the price sums run for billions of levels.
    m_topLevel = std::clamp(subLevels, 0, m_price.size()) - 1;

    m_slow.fill(1.0f);
    m_slowProbability.fill(1.0f);
    m_slowUnitIds.fill(1);
    m_defense.fill(1.0f);
    m_defenseProbability.fill(1.0f);
    m_hitCoefficients.fill(1.0f);
    m_explosionCoefficients.fill(1.0f);
    readArray(element, "slow", m_slow);
    readArray(element, "slow_time", m_slowTime);
    readArray(element, "slow_probability", m_slowProbability);
    readArray(element, "slow_unit_id", m_slowUnitIds);
    readArray(element, "defense", m_defense);
    readArray(element, "defense_time", m_defenseTime);
    readArray(element, "defense_probability", m_defenseProbability);

    for (int level = 0; level < 3; ++level)
    {
        const std::string suffix = std::to_string(level);
        cArray<float, 11> row;
        row.fill(1.0f);
        row.load(element->getAttribute(("hit_coefficient_" + suffix).c_str()));
        for (int kind = 0; kind < 11; ++kind)
            m_hitCoefficients[level * 11 + kind] = row[kind];
        row.fill(1.0f);
        row.load(element->getAttribute(("explosion_coefficient_" + suffix).c_str()));
        for (int kind = 0; kind < 11; ++kind)
            m_explosionCoefficients[level * 11 + kind] = row[kind];
    }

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

    const int count = element->getChildCount();
    if (count > 2)
        Engine::debugLog("(WW) Too many nodes in towers_hierarchy.xml");
    for (int i = 0; i < std::min(count, 2); ++i)
    {
        Engine::iXML* child = nullptr;
        if (element->getChildAt(static_cast<unsigned>(i), child, nullptr) && child)
            m_children[i] = new cNode(child, this, depth + 1, sellCoefficient, repairCoefficient);
    }
}

cNode::~cNode()
{
    delete m_children[0];
    delete m_children[1];
}

cNode* cNode::getChild(int index) const
{
    return index == 0 || index == 1 ? m_children[index] : nullptr;
}

void cNode::getExplosionCoefficients(int level, cArray<float, 11>& out) const
{
    for (int kind = 0; kind < 11; ++kind)
        out[kind] = m_explosionCoefficients[level * 11 + kind];
}

void cNode::getSlowParameters(int kind, int level, float& slow, float& time, float& probability) const
{
    if (m_slowUnitIds[kind] != 0)
    {
        slow = m_slow[level];
        time = m_slowTime[level];
        probability = m_slowProbability[level];
    }
    else
    {
        slow = 1.0f;
        time = 0.0f;
        probability = 0.0f;
    }
}

void cNode::getDefenseParameters(int, int level, float& defense, float& time, float& probability) const
{
    defense = m_defense[level];
    time = m_defenseTime[level];
    probability = m_defenseProbability[level];
}

float cNode::getExperience(int level) const
{
    if (level > 0)
        return m_experience[level - 1];
    return m_parent ? m_parent->getExperience(m_parent->getTopLevel()) : 0.0f;
}

int cNode::getTotalPrice(int level) const
{
    // Summed wide and held at the int range, so that huge prices in the file cannot overflow.
    long long total = 0;
    for (int i = 0; i <= std::min(level, m_price.size() - 1); ++i)
        total += m_price[i];
    if (m_parent)
        total += m_parent->getTotalPrice(m_parent->getTopLevel());
    return static_cast<int>(std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

cTowersHierarchy::cTowersHierarchy(Engine::iXML* worldElement)
{
    Engine::iXML* towers = nullptr;
    if (!worldElement || !worldElement->getChild("towers", towers) || !towers)
        return;
    float sellCoefficient = 1.0f;
    float repairCoefficient = 1.0f;
    wstringToFloat(sellCoefficient, towers->getAttribute("sell_coefficient"));
    wstringToFloat(repairCoefficient, towers->getAttribute("repair_coefficient"));
    wstringToFloat(m_heroTowerPriceCoefficient, towers->getAttribute("hero_tower_price_coefficient"));
    const int count = std::min(towers->getChildCount(), 4);
    for (int i = 0; i < count; ++i)
    {
        Engine::iXML* root = nullptr;
        if (towers->getChildAt(static_cast<unsigned>(i), root, nullptr) && root)
            m_roots.push_back(new cNode(root, nullptr, 0, sellCoefficient, repairCoefficient));
    }
}

cTowersHierarchy::~cTowersHierarchy()
{
    for (cNode* root : m_roots)
        delete root;
}

cNode* cTowersHierarchy::getRootNode(int tower) const
{
    return tower >= 0 && tower < getRootCount() ? m_roots[tower] : nullptr;
}

int cTowersHierarchy::getHeroTowerPrice(int tower) const
{
    const cNode* root = getRootNode(tower);
    if (!root)
        return 0;
    // The coefficient comes from the file: a price past the int range is held at its ends.
    const double price = std::ceil(static_cast<double>(root->m_price[0]) * m_heroTowerPriceCoefficient);
    if (price != price)
        return 0;
    return static_cast<int>(std::clamp(price, static_cast<double>(std::numeric_limits<int>::min()), static_cast<double>(std::numeric_limits<int>::max())));
}

void cTowersHierarchy::loadMaxSubLevels(int worldNumber)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    for (int tower = 0; tower < getRootCount(); ++tower)
    {
        int number = 0;
        std::function<void(cNode*)> visit = [&](cNode* node) {
            if (!node)
                return;
            const int value = state->getInt(formatProfileKey3(kKeyTowerMaxSubLevel, worldNumber, tower, number), -1);
            node->setMaxSubLevel(number == 0 && value < 0 ? 1 : value);
            ++number;
            visit(node->getChild(0));
            visit(node->getChild(1));
        };
        visit(m_roots[tower]);
    }
}
