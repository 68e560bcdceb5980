// The base upgrades of one world: up to four branches (A to D), each a tree of cBaseUpgradeNode
// with up to four children, read from "game/base_upgrades_hierarchy.xml", with the player's
// level of every node from the profile and the wall-clock reloads of branches B and D.
#pragma once

#include "common/upgradetree.h"

#include <cstdint>
#include <string>
#include <vector>

// Children 0 to 3 (getChild is null for any other index or an absent child).
class cBaseUpgradeNode : public cUpgradeTreeNode<cBaseUpgradeNode, 4>
{
public:
    // Reads a node element and its children (at most four; more are ignored with a warning).
    cBaseUpgradeNode(Engine::iXML* element, cBaseUpgradeNode* parent, int depth, int branch, float sellCoefficient,
                     float repairCoefficient);

    int getBranch() const { return m_branch; }
    // -1 locked, 0 available, 1 to getMaxSubLevel() + 1 bought up to that sub-level.
    int getLevel() const { return m_level; }
    void setLevel(int level) { m_level = level; }
    // "sub_levels" - 1.
    int getMaxSubLevel() const { return m_maxSubLevel; }
    int getButtonId() const { return m_buttonId; }
    void setButtonId(int id) { m_buttonId = id; }
    const std::string& getName() const { return m_name; }
    const std::string& getIconName() const { return m_iconName; }

    // Per-level values; the index is a level index from 0 and wraps modulo the array size.
    int getPrice(int index) const { return m_price[index]; }
    int getAccelerationCoinCost(int index) const { return m_accelerationCost[index]; }
    // Minutes.
    unsigned int getReloadTimeout(int index) const { return m_reloadTimeout[index]; }
    unsigned int getUnitsCount(int index) const { return m_unitsCount[index]; }
    float getExperience(int index) const { return m_experience[index]; }
    // Fractions: 0.05 is five percent.
    float getBonusDamagePercent(int index) const { return m_bonusDamagePercent[index]; }
    float getBonusAspdPercent(int index) const { return m_bonusAspdPercent[index]; }

    // A level above 0 takes the experience of index level - 1; otherwise the parent's at its
    // top sub-level (0 for a root).
    float getExperienceForLevel(int level) const;
    void getDefense(int index, float& defense, float& time, float& probability) const { readDefense(index, defense, time, probability); }
    // The slowing effect at a level index when it affects the unit kind; otherwise 1, 0, 0.
    void getSlow(int kind, int index, float& slow, float& time, float& probability) const { readSlow(kind, index, slow, time, probability); }

    // Coins for this node and the missing levels of its ancestors: with fromCurrentLevel the
    // "coin_price" of the indices from the current level up to the top sub-level, otherwise the
    // first one alone; plus the parent's total from its current level.
    int getTotalCoinPrice(bool fromCurrentLevel) const;
    // "price" of the indices 0 to lastIndex, each taken modulo the list (below 1: the first
    // alone; at most kMostSubLevels of them), plus the parent's total up to its top sub-level.
    int getTotalPrice(int lastIndex) const;
    // Buys the missing levels of the ancestors: each ancestor gets its full level and opens its
    // locked children; this node gets level 1 (0 when it has a single sub-level). The nodes only;
    // the caller writes the profile.
    void completeAncestors(bool asAncestor);

    // The base upgrades' own per-level numbers beside the shared ones.
    cArray<int, 3> m_distance, m_coinPrice;
    cArray<unsigned int, 3> m_reloadTimeout;
    cArray<float, 3> m_bonusDamagePercent, m_bonusAspdPercent;
    cArray<unsigned int, 3> m_itemsCount, m_unitsCount;
    cArray<float, 3> m_itemsTimeout, m_unitsTimeout;
    cArray<int, 3> m_accelerationCost;

private:
    int m_branch = 0;
    int m_buttonId = 0;
    int m_level = -1;
    int m_maxSubLevel = 1;
    std::string m_name;
    std::string m_iconName;
};

class cBaseUpgradesHierarchy : public cUpgradeHierarchy<cBaseUpgradeNode>
{
public:
    // Reads a world element of the file: its "base_upgrades" child's coefficients and first four
    // roots; with a game state also the reload start times of branches B and D.
    explicit cBaseUpgradesHierarchy(Engine::iXML* worldElement);

    // The reload start times of branches B and D from the profile (0, none running, for a key it
    // lacks). Nothing without a game state.
    void loadReloadStarts();

    // Root `index` (branches A to D are 0 to 3); null out of range.
    cBaseUpgradeNode* getRoot(int index) const { return rootAt(index); }
    // Ceiling of the root's first price × "hero_base_upgrade_price_coefficient"; 0 without it.
    int getHeroBaseUpgradePrice(int rootIndex) const { return heroPrice(rootIndex); }
    // Every node's level from the profile ("world_%d_baseupgrade_%d_level_%d_max_sublevel",
    // nodes numbered in preorder per branch): roots at their full level, the first level of
    // branches A and B bought, no depth-1 node locked; what is set is written back. Nothing
    // without a game state.
    void loadLevels(int worldNumber);

    // The timed items of branches B (the chain of first children under root B) and D (the
    // children of root D), slots 0 to 3; a slot outside them is never available. The reloads
    // run on the clock's wall time in seconds and are kept in the profile.

    // True when the slot's reload is over; seconds gets the full or the remaining time. False
    // when the item is not available; true when B's chain ends before the slot.
    bool getReloadTimeLeftB(int slot, int64_t* seconds) const;
    bool getReloadTimeLeftD(int slot, int64_t* seconds) const;
    // The item's reload in minutes; 1 when it is not available.
    unsigned int getReloadTimeoutB(int slot) const;
    unsigned int getReloadTimeoutD(int slot) const;
    // Starts the slot's reload now, keeps it in the profile and saves it.
    void startReloadB(int slot);
    void startReloadD(int slot);
    // Stars to finish the reload at once; -1 when not available (or without a game state), 1
    // when B's chain ends before the slot.
    int getAccelerationCostB(int slot) const;
    int getAccelerationCostD(int slot) const;
    // Pays the acceleration and finishes the reload; short of stars, asks for the bank's buy
    // page and changes nothing. True when B's chain ends before the slot, without payment.
    bool accelerateReloadB(int slot, bool fromShop);
    bool accelerateReloadD(int slot, bool fromShop);

    // Queries on the hierarchy of world number 0, whatever the current world.
    // B's item level (0 when not available, 1 when the chain ends before the slot).
    static int getLevelB(int slot);
    // B's "units_count" at its level (0 / 1 as getLevelB).
    static unsigned int getUnitsCountB(int slot);
    // D's bonuses at their level (0 when not available), fractions.
    static float getBonusAspdPercentD(int slot);
    static float getBonusDamagePercentD(int slot);

private:
    // The item of a slot and its level index.
    struct sItem
    {
        const cBaseUpgradeNode* node = nullptr;
        int index = 0;
        // B's chain ended before the slot.
        bool chainEnded = false;
    };
    // False when the slot has no item to use.
    bool findItemB(int slot, sItem& item) const;
    bool findItemD(int slot, bool tutorialRule, sItem& item) const;
    bool reloadTimeLeft(const sItem& item, int64_t start, int64_t* seconds) const;
    bool accelerate(const sItem& item, int64_t& start, const char* key, bool fromShop);
    void startReload(int64_t& start, const char* key);

    int64_t m_reloadStartD[4] = {0, 0, 0, 0};
    int64_t m_reloadStartB[4] = {0, 0, 0, 0};
};
