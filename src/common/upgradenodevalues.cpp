// Reading the per-level numbers of an upgrade node and the queries on them.
#include "common/upgradenodevalues.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
    // The most interceptors a control tower keeps in the air.
    constexpr unsigned int kMostPlanes = 100;

    // A per-kind list: N numbers at most, each held within lo..hi.
    template <typename T, int N>
    void readArray(Engine::iXML* element, const char* name, cArray<T, N>& out, T lo, T hi)
    {
        out.load(element->getAttribute(name), lo, hi);
    }

    // A per-level list: as many numbers as the file gives, up to the most levels a node has, each
    // held within lo..hi.
    template <typename T, int N>
    void readLevels(Engine::iXML* element, const char* name, cArray<T, N>& out, T lo, T hi)
    {
        out.load(element->getAttribute(name), lo, hi, cUpgradeNodeValues::kMostSubLevels);
    }

    // Reads the three 11-value groups "<prefix>0" to "<prefix>2" of coefficients into a 33-value
    // table; a group without its attribute (or its missing tail) keeps 1.0.
    void readGroups(Engine::iXML* element, const char* prefix, cArray<float, 33>& out)
    {
        for (int group = 0; group < 3; ++group)
        {
            cArray<float, 11> row;
            row.fill(1.0f);
            row.load(element->getAttribute((std::string(prefix) + std::to_string(group)).c_str()), 0.0f,
                     readRanges::kMostCoefficient);
            for (int kind = 0; kind < 11; ++kind)
                out[group * 11 + kind] = row[kind];
        }
    }
}

int cUpgradeNodeValues::readValues(Engine::iXML* element, int mostSubLevels)
{
    using readRanges::kMostBattleSeconds;
    using readRanges::kMostCoefficient;
    using readRanges::kMostHitPoints;
    using readRanges::kMostScreenUnits;
    m_slow.fill(1.0f);
    m_slowProbability.fill(1.0f);
    m_slowUnitIds.fill(1);
    m_defense.fill(1.0f);
    m_defenseProbability.fill(1.0f);
    m_hitCoefficients.fill(1.0f);
    m_explosionCoefficients.fill(1.0f);

    // Prices are never negative: a negative one would pay the player for buying.
    readLevels(element, "price", m_price, 0, readRanges::kMostAmount);
    readLevels(element, "price_shop", m_shopPrice, 0, readRanges::kMostAmount);
    readLevels(element, "experience", m_experience, 0.0f, static_cast<float>(readRanges::kMostAmount));
    // Attacks a second: a tower's reload is 1 / speed.
    readLevels(element, "attack_speed", m_attackSpeed, readRanges::kLeastRate, readRanges::kMostRate);
    readLevels(element, "attack_radius", m_attackRadius, 0.0f, kMostScreenUnits);
    readLevels(element, "health", m_health, 0.0f, kMostHitPoints);
    // The factor of a slowed unit's speed: it slows, never speeds up.
    readLevels(element, "slow", m_slow, 0.0f, 1.0f);
    readLevels(element, "slow_time", m_slowTime, 0.0f, kMostBattleSeconds);
    readLevels(element, "slow_probability", m_slowProbability, 0.0f, 1.0f);
    // The per-kind lists of unit kinds hold a flag each: 1 where the effect takes the kind, 0
    // where it does not (the values the effects test).
    readArray(element, "slow_unit_id", m_slowUnitIds, 0u, 1u);
    readLevels(element, "defense", m_defense, 0.0f, kMostCoefficient);
    readLevels(element, "defense_time", m_defenseTime, 0.0f, kMostBattleSeconds);
    readLevels(element, "defense_probability", m_defenseProbability, 0.0f, 1.0f);
    readGroups(element, "hit_coefficient_", m_hitCoefficients);
    readGroups(element, "explosion_coefficient_", m_explosionCoefficients);
    // A factor of the hit's damage a second.
    readLevels(element, "dot_dmg", m_dotDamage, 0.0f, kMostCoefficient);
    readLevels(element, "dot_time", m_dotTime, 0.0f, kMostBattleSeconds);
    // A factor of the struck unit's health (or of a crash's power).
    readLevels(element, "explode_damage", m_explodeDamage, 0.0f, kMostCoefficient);
    readLevels(element, "explode_chance", m_explodeChance, 0.0f, 1.0f);
    readLevels(element, "explode_on_distance", m_explodeOnDistance, 0, static_cast<int>(kMostScreenUnits));
    readArray(element, "explode_chance_unit_id", m_explodeUnitIds, 0u, 1u);
    readLevels(element, "antitank_chance", m_antitankChance, 0.0f, 1.0f);
    readArray(element, "antitank_chance_unit_id", m_antitankUnitIds, 0u, 1u);
    readLevels(element, "wire_chance", m_wireChance, 0.0f, 1.0f);
    readArray(element, "wire_chance_unit_id", m_wireUnitIds, 0u, 1u);
    readLevels(element, "min_attack_radius", m_minAttackRadius, 0.0f, kMostScreenUnits);
    readLevels(element, "kill_chance", m_killChance, 0.0f, 1.0f);
    readLevels(element, "crit_chance", m_critChance, 0.0f, 1.0f);
    readLevels(element, "planes", m_planes, 0u, kMostPlanes);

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
