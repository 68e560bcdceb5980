// Reading the per-level numbers of an upgrade node and the queries on them.
#include "common/upgradenodevalues.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
    // A per-kind list: N numbers at most.
    template <typename T, int N>
    void readArray(Engine::iXML* element, const char* name, cArray<T, N>& out)
    {
        out.load(element->getAttribute(name));
    }

    // A per-level list: as many numbers as the file gives, up to the most levels a node has.
    template <typename T, int N>
    void readLevels(Engine::iXML* element, const char* name, cArray<T, N>& out)
    {
        out.load(element->getAttribute(name), cUpgradeNodeValues::kMostSubLevels);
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

int cUpgradeNodeValues::readValues(Engine::iXML* element, int mostSubLevels)
{
    m_slow.fill(1.0f);
    m_slowProbability.fill(1.0f);
    m_slowUnitIds.fill(1);
    m_defense.fill(1.0f);
    m_defenseProbability.fill(1.0f);
    m_hitCoefficients.fill(1.0f);
    m_explosionCoefficients.fill(1.0f);

    readLevels(element, "price", m_price);
    readLevels(element, "price_shop", m_shopPrice);
    readLevels(element, "experience", m_experience);
    readLevels(element, "attack_speed", m_attackSpeed);
    readLevels(element, "attack_radius", m_attackRadius);
    readLevels(element, "health", m_health);
    readLevels(element, "slow", m_slow);
    readLevels(element, "slow_time", m_slowTime);
    readLevels(element, "slow_probability", m_slowProbability);
    readArray(element, "slow_unit_id", m_slowUnitIds);
    readLevels(element, "defense", m_defense);
    readLevels(element, "defense_time", m_defenseTime);
    readLevels(element, "defense_probability", m_defenseProbability);
    readGroups(element, "hit_coefficient_", m_hitCoefficients);
    readGroups(element, "explosion_coefficient_", m_explosionCoefficients);
    readLevels(element, "dot_dmg", m_dotDamage);
    readLevels(element, "dot_time", m_dotTime);
    readLevels(element, "explode_damage", m_explodeDamage);
    readLevels(element, "explode_chance", m_explodeChance);
    readLevels(element, "explode_on_distance", m_explodeOnDistance);
    readArray(element, "explode_chance_unit_id", m_explodeUnitIds);
    readLevels(element, "antitank_chance", m_antitankChance);
    readArray(element, "antitank_chance_unit_id", m_antitankUnitIds);
    readLevels(element, "wire_chance", m_wireChance);
    readArray(element, "wire_chance_unit_id", m_wireUnitIds);
    readLevels(element, "min_attack_radius", m_minAttackRadius);
    readLevels(element, "kill_chance", m_killChance);
    readLevels(element, "crit_chance", m_critChance);
    readLevels(element, "planes", m_planes);

    // Prices are never negative: a negative one would pay the player for buying.
    m_price.holdWithin(0, std::numeric_limits<int>::max());
    m_shopPrice.holdWithin(0, std::numeric_limits<int>::max());

    int subLevels = 2;
    wstringToIntWithin(subLevels, element->getAttribute("sub_levels"), 0, mostSubLevels);
    return subLevels - 1;
}

void cUpgradeNodeValues::getExplosionCoefficients(int index, cArray<float, 11>& out) const
{
    for (int kind = 0; kind < 11; ++kind)
        out[kind] = m_explosionCoefficients[index * 11 + kind];
}

void cUpgradeNodeValues::readSlow(int kind, int index, float& slow, float& time, float& probability) const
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

void cUpgradeNodeValues::readDefense(int index, float& defense, float& time, float& probability) const
{
    defense = m_defense[index];
    time = m_defenseTime[index];
    probability = m_defenseProbability[index];
}
