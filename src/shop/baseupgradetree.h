// cPageBaseUpgradeSub: one branch of the current world's base upgrades in the shop's
// base-upgrades column: one level button per node (numbered in pre-order, as the profile keys
// are) over a fading background; it keeps the selected node, buys its next level with stars,
// finishes a timed item's reload for stars and opens the children of a completed node.
#pragma once

#include "shop/shoptreepage.h"

class cBaseUpgradeLevelButton;
class cBaseUpgradeNode;

class cPageBaseUpgradeSub : public cShopTreePage
{
public:
    // The background, then a button per node of the branch when the page node has
    // "base_upgrades"; every widget at the origin, hidden, with its fades ended.
    cPageBaseUpgradeSub(int branch, Engine::iXML* page, const Engine::cVector2& origin);

    cBaseUpgradeNode* getSelectedNode() const;
    cBaseUpgradeLevelButton* getSelectedButton() const;
    // Buys the next level of the selected node; false when it is locked or complete, or the
    // stars are short (then the shop's delayed request for the conversion page is armed).
    bool buySelected();
    // Buys the selected node's next level with coins, with the missing levels of its ancestors.
    bool buySelectedWithCoins();
    // Pays the stars that end the selected timed item's reload (branches B and D, level 1 up).
    bool accelerateSelected();
    // True when the node and every subtree below it are bought up to their last level.
    bool isComplete(const cBaseUpgradeNode* node) const;

    int getBranch() const { return m_branch; }
    cBaseUpgradeLevelButton* getLevelButton(int index) const;

protected:
    const char* levelKey(int index) const override;
    int getGroup() const override { return m_branch; }
    // After the first showing, a root's next activation clears the branch's new mark.
    void onLevelShown(cShopLevelButton* button) override;

private:
    void addLevelButtons(cBaseUpgradeNode* node, Engine::iXML* upgrades);
    cBaseUpgradeLevelButton* findButton(const cBaseUpgradeNode* node) const;
    // The purchase reports and counter, then the children opened when the node is complete.
    void afterPurchase(cBaseUpgradeLevelButton* button, int level);

    int m_branch = 0;
};
