// The shop's base-upgrades column: cPageBaseUpgrades, the tab page with the branch selector
// buttons, and cPageBaseUpgrade, the panel that shows the selected branch (A, B or D), the
// selected node's name, description and next rank, and the buy button.
#pragma once

#include "shop/upgradescolumnbase.h"
#include "vector2.h"

#include <string>
#include <vector>

class cBaseUpgradeStars;
class cPageBaseUpgradeSub;

extern template class cUpgradePanel<cPageBaseUpgradeSub, cBaseUpgradeStars>;

class cPageBaseUpgrade : public cUpgradePanel<cPageBaseUpgradeSub, cBaseUpgradeStars>
{
public:
    // The panel from the page node's "page_base_upgrades" and a branch page for the "pages"
    // children 0, 1 and 3 (branches A, B and D); every widget at the origin.
    cPageBaseUpgrade(Engine::iXML* page, const Engine::cVector2& origin);

    // True when an action failed and the column should act on getFailure().
    bool update(float dt) override;

    // Shows the branch page at that position (the others hidden; without fades when instant).
    void selectBranch(int position, bool instant) { selectTree(position, instant); }
    // The texts, price, buy button and rank icon of the selected node.
    void refresh() override;

    // Why the last action failed: 1 stars short for a purchase, 2 coins short, 0 otherwise.
    int getFailure() const { return m_failure; }
    const std::vector<cPageBaseUpgradeSub*>& getBranches() const { return m_trees; }
    cPageBaseUpgradeSub* getSelectedBranch() const { return getSelectedTree(); }
    cPriceButton* getAccelerateButton() const { return m_accelerateButton; }

private:
    int m_failure = 0;
    cPriceButton* m_accelerateButton = nullptr;
};

extern template class cUpgradesColumnPage<cPageBaseUpgrade>;

class cPageBaseUpgrades : public cUpgradesColumnPage<cPageBaseUpgrade>
{
public:
    // The selectors of branches A, B and D and the packs; the last one selected is kept in
    // "shop_last_opened_base_upgrade".
    cPageBaseUpgrades(int id, cTabbedControlBase* owner, const std::string& name);

    cPageBaseUpgrade* getUpgradePage() const { return m_panel.get(); }

private:
    // A purchase short of stars offers the bank's conversion page, one short of coins its buy page.
    void onPanelFailed() override;
};
