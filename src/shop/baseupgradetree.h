// cPageBaseUpgradeSub: one branch of the current world's base upgrades in the shop's
// base-upgrades column: one level button per node (numbered in pre-order, as the profile keys
// are) over a fading background; it keeps the selected node, buys its next level with stars,
// finishes a timed item's reload for stars and opens the children of a completed node.
#pragma once

#include "shop/upgradescolumnbase.h"

class cBaseUpgradeLevelButton;
class cBaseUpgradeNode;

extern template class cUpgradeTreePage<cBaseUpgradeNode, cBaseUpgradeLevelButton>;

class cPageBaseUpgradeSub : public cUpgradeTreePage<cBaseUpgradeNode, cBaseUpgradeLevelButton>
{
public:
    // The background, then a button per node of the branch when the page node has
    // "base_upgrades"; every widget at the origin, hidden, with its fades ended.
    cPageBaseUpgradeSub(int branch, Engine::iXML* page, const Engine::cVector2& origin);

    // Buys the selected node's next level with coins, with the missing levels of its ancestors.
    bool buySelectedWithCoins();
    // Pays the stars that end the selected timed item's reload (branches B and D, level 1 up).
    bool accelerateSelected();
    int getBranch() const { return m_branch; }

protected:
    const char* levelKey(int index) const override;
    int getGroup() const override { return m_branch; }
    // After the first showing, a root's next activation clears the branch's new mark.
    void onLevelShown(cShopLevelButton* button) override;
    // A base-upgrade node's bought level is its level; its last is its max sub-level.
    int getBoughtLevel(const cBaseUpgradeNode* node) const override;
    int getLastLevel(const cBaseUpgradeNode* node) const override;

private:
    int m_branch = 0;
};
