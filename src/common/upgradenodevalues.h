// cUpgradeNodeValues: the per-level numbers that a node of the towers hierarchy and a node of
// the base-upgrades hierarchy both read from their element (prices, experience, attack, health,
// slowing, defense, hit and explosion coefficients per enemy kind, damage over time, explosions,
// anti-tank, wire, kill and critical chances, planes), with their defaults and the queries on them.
#pragma once

#include "common/array.h"

namespace Engine
{
    class iXML;
}

class cUpgradeNodeValues
{
public:
    // The most sub-levels a node may have: a file may give any count, and the per-level lists
    // and the price sums over them stay small.
    static constexpr int kMostSubLevels = 100;

    virtual ~cUpgradeNodeValues() = default;

    // The hit coefficient of a unit kind at a level index: element index × 11 + kind.
    float getHitCoefficient(int index, int kind) const { return m_hitCoefficients[index * 11 + kind]; }
    // Row `index` of the explosion coefficients.
    void getExplosionCoefficients(int index, cArray<float, 11>& out) const;

    cArray<int, 3> m_price, m_repairPrice, m_sellPrice, m_shopPrice;
    cArray<float, 3> m_experience, m_attackSpeed, m_attackRadius, m_health;
    cArray<float, 3> m_slow, m_slowTime, m_slowProbability;
    cArray<unsigned int, 11> m_slowUnitIds;
    cArray<float, 3> m_defense, m_defenseTime, m_defenseProbability;
    cArray<float, 33> m_hitCoefficients;
    cArray<float, 3> m_dotDamage, m_dotTime, m_antitankChance;
    cArray<unsigned int, 11> m_antitankUnitIds;
    cArray<float, 3> m_wireChance;
    cArray<unsigned int, 11> m_wireUnitIds;
    cArray<float, 3> m_explodeDamage, m_explodeChance;
    cArray<int, 3> m_explodeOnDistance;
    cArray<unsigned int, 11> m_explodeUnitIds;
    cArray<float, 33> m_explosionCoefficients;
    cArray<float, 3> m_minAttackRadius, m_killChance, m_critChance;
    cArray<unsigned int, 3> m_planes;

protected:
    cUpgradeNodeValues() = default;

    // The defaults (slowing, defense and coefficients 1, every unit kind slowed), then the
    // element's attributes; a per-level list holds as many levels as its text gives (up to
    // kMostSubLevels), each number held within the range its use takes (prices at 0 and above,
    // chances within 0..1, attack speeds above 0). Answers the node's top level:
    // "sub_levels" (2 when absent) - 1, with the count held between 0 and mostSubLevels.
    int readValues(Engine::iXML* element, int mostSubLevels);
    // The slowing effect at a level index when it affects the unit kind; otherwise 1, 0, 0.
    void readSlow(int kind, int index, float& slow, float& time, float& probability) const;
    void readDefense(int index, float& defense, float& time, float& probability) const;
};
