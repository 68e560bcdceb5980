// The towers hierarchy of one world: up to four upgrade trees (cNode, at most two children per
// node) with every per-level number a tower needs, read from "game/towers_hierarchy.xml".
#pragma once

#include "common/upgradetree.h"

#include <string>

// Children 0 and 1 (getChild is null for any other index or an absent child); the levels are
// the per-level numbers' indices.
class cNode : public cUpgradeTreeNode<cNode, 2>
{
public:
    // A tower has three levels at most: its sell and repair tables and its rank icons hold three.
    static constexpr int kTowerLevels = 3;

    // Reads a node element and its children (at most two; more are ignored with a warning).
    cNode(Engine::iXML* element, cNode* parent, int depth, float sellCoefficient, float repairCoefficient);

    // The slowing effect at a level when it affects the unit kind; otherwise 1, 0, 0.
    void getSlowParameters(int kind, int level, float& slow, float& time, float& probability) const { readSlow(kind, level, slow, time, probability); }
    // The defense effect at a level (the kind is not used).
    void getDefenseParameters(int, int level, float& defense, float& time, float& probability) const { readDefense(level, defense, time, probability); }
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
    const std::string& getTowerName() const { return m_towerName; }
    const std::string& getIconName() const { return m_iconName; }

private:
    int m_maxSubLevel = -1;
    int m_topLevel = 1;
    int m_shopButtonId = 0;
    std::string m_towerName;
    std::string m_iconName;
};

class cTowersHierarchy : public cUpgradeHierarchy<cNode>
{
public:
    // Reads a world element of the file: its "towers" child's coefficients and first four roots.
    explicit cTowersHierarchy(Engine::iXML* worldElement);

    // The root of a tower index; null out of range.
    cNode* getRootNode(int tower) const { return rootAt(tower); }
    // Ceiling of the root's level-0 price × the hero tower price coefficient; 0 out of range.
    int getHeroTowerPrice(int tower) const { return heroPrice(tower); }
    // Every node's max sub-level from the profile ("world_%d_tower_%d_level_%d_max_sublevel",
    // nodes numbered in preorder; a root without a value gets 1). Nothing without a game state.
    void loadMaxSubLevels(int worldNumber);
};
