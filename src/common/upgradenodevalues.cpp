// Reading the per-level numbers of an upgrade node and the queries on them.
#include "common/upgradenodevalues.h"

#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <string>

namespace
{
    template <typename T, int N>
    void readArray(Engine::iXML* element, const char* name, cArray<T, N>& out)
    {
        out.load(element->getAttribute(name));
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

int cUpgradeNodeValues::readValues(Engine::iXML* element)
{
    m_slow.fill(1.0f);
    m_slowProbability.fill(1.0f);
    m_slowUnitIds.fill(1);
    m_defense.fill(1.0f);
    m_defenseProbability.fill(1.0f);
    m_hitCoefficients.fill(1.0f);
    m_explosionCoefficients.fill(1.0f);

    readArray(element, "price", m_price);
    readArray(element, "price_shop", m_shopPrice);
    readArray(element, "experience", m_experience);
    readArray(element, "attack_speed", m_attackSpeed);
    readArray(element, "attack_radius", m_attackRadius);
    readArray(element, "health", m_health);
    readArray(element, "slow", m_slow);
    readArray(element, "slow_time", m_slowTime);
    readArray(element, "slow_probability", m_slowProbability);
    readArray(element, "slow_unit_id", m_slowUnitIds);
    readArray(element, "defense", m_defense);
    readArray(element, "defense_time", m_defenseTime);
    readArray(element, "defense_probability", m_defenseProbability);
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

    int subLevels = 2;
    wstringToInt(subLevels, element->getAttribute("sub_levels"));
    return std::clamp(subLevels, 0, m_price.size()) - 1;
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
