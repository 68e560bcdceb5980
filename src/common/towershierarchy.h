// The towers hierarchy of one world: up to four upgrade trees (cNode, at most two children per
// node) with every per-level number a tower needs, read from "game/towers_hierarchy.xml".
#pragma once

#include "common/array.h"

#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cNode
{
public:
    // Reads a node element and its children (at most two; more are ignored with a warning).
    cNode(Engine::iXML* element, cNode* parent, int depth, float sellCoefficient, float repairCoefficient);
    virtual ~cNode();
    cNode(const cNode&) = delete;
    cNode& operator=(const cNode&) = delete;

    // Child 0 or 1; null for any other index or an absent child.
    cNode* getChild(int index) const;
    cNode* getParent() const { return m_parent; }
    // The hit coefficient of a unit kind at a level: element level × 11 + kind.
    float getHitCoefficient(int level, int kind) const { return m_hitCoefficients[level * 11 + kind]; }
    // Row `level` of the explosion coefficients.
    void getExplosionCoefficients(int level, cArray<float, 11>& out) const;
    // The slowing effect at a level when it affects the unit kind; otherwise 1, 0, 0.
    void getSlowParameters(int kind, int level, float& slow, float& time, float& probability) const;
    // The defense effect at a level (the kind is not used).
    void getDefenseParameters(int kind, int level, float& defense, float& time, float& probability) const;
    // The experience needed at a level; level 0 takes the parent's at its top level (0 for a root).
    float getExperience(int level) const;
    // What a tower at this level has cost: price levels 0..level here plus the parent's total at
    // its top level.
    int getTotalPrice(int level) const;
    int getTopLevel() const { return m_topLevel; }
    int getMaxSubLevel() const { return m_maxSubLevel; }
    void setMaxSubLevel(int level) { m_maxSubLevel = level; }
    // The id of the shop's level button that shows this node (0 before the shop built one).
    int getShopButtonId() const { return m_shopButtonId; }
    void setShopButtonId(int id) { m_shopButtonId = id; }
    int getDepth() const { return m_depth; }
    const std::string& getTowerName() const { return m_towerName; }
    const std::string& getIconName() const { return m_iconName; }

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

private:
    cNode* m_parent = nullptr;
    cNode* m_children[2] = {nullptr, nullptr};
    int m_depth = 0;
    int m_maxSubLevel = -1;
    int m_topLevel = 1;
    int m_shopButtonId = 0;
    std::string m_towerName;
    std::string m_iconName;
};

class cTowersHierarchy
{
public:
    // Reads a world element of the file: its "towers" child's coefficients and first four roots.
    explicit cTowersHierarchy(Engine::iXML* worldElement);
    virtual ~cTowersHierarchy();
    cTowersHierarchy(const cTowersHierarchy&) = delete;
    cTowersHierarchy& operator=(const cTowersHierarchy&) = delete;

    // The root of a tower index; null out of range.
    cNode* getRootNode(int tower) const;
    int getRootCount() const { return static_cast<int>(m_roots.size()); }
    // Ceiling of the root's level-0 price × the hero tower price coefficient; 0 out of range.
    int getHeroTowerPrice(int tower) const;
    // Every node's max sub-level from the profile ("world_%d_tower_%d_level_%d_max_sublevel",
    // nodes numbered in preorder; a root without a value gets 1). Nothing without a game state.
    void loadMaxSubLevels(int worldNumber);

private:
    std::vector<cNode*> m_roots;
    float m_heroTowerPriceCoefficient = 1.0f;
};
