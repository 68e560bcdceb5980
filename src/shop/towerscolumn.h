// The shop's towers column: cPageTowers, the tab page with the family selector buttons, and
// cPageTower, the panel that shows the selected family's upgrade tree, the selected level's
// name, description, target kinds and next rank, and the buy button.
#pragma once

#include "shop/upgradescolumnbase.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cNode;
class cPageTowerSub;
class cTowerStars;
class gfxSprite;

// Steps 1 and 2 of the upgrades hint (5) on a column's buy button: while the hint is at step 1
// or below and the player has stars, step 1 with the button's glow and tool-tip 3 at its right
// edge; a buy click at step 1 moves it to step 2. Nothing else while the hint does not run.
void updateUpgradesHint(cPriceButton* buyButton, bool buyClicked);

extern template class cUpgradePanel<cPageTowerSub, cTowerStars>;

class cPageTower : public cUpgradePanel<cPageTowerSub, cTowerStars>
{
public:
    // The panel from the page node's "page_towers", a tree per "pages" child and the target
    // icons of "effective_target_icons"; every widget at the origin.
    cPageTower(Engine::iXML* page, const Engine::cVector2& origin);
    ~cPageTower() override;

    // The widgets, the shown tree, then the target icons whose kind the level hits.
    void draw() override;
    // True when a purchase failed and the column should offer the bank.
    bool update(float dt) override;

    // Shows family index (the others hidden; without fades when instant) and its selected level.
    void selectTower(int index, bool instant) { selectTree(index, instant); }
    // The texts, price, buy button, rank icon and target icons of the selected level.
    void refresh() override;

    bool isLackOfStars() const { return m_lackOfStars; }
    const std::vector<cPageTowerSub*>& getFamilies() const { return m_trees; }
    // The selected family's tree, or null.
    cPageTowerSub* getSelectedFamily() const { return getSelectedTree(); }
    // The icon of an enemy kind 0-3 (null when the layout has none) and whether it shows.
    gfxSprite* getTargetIcon(int kind) const { return kind >= 0 && kind < 4 ? m_targetIcons[kind].sprite.get() : nullptr; }
    bool isTargetShown(int kind) const { return kind >= 0 && kind < 4 && m_targetIcons[kind].shown; }

private:
    struct sTargetIcon
    {
        std::unique_ptr<gfxSprite> sprite;
        bool shown = false;
    };

    // Shows the icons of the kinds the node hits at a bought sub-level, packed to the first
    // places in kind order.
    void showTargets(const cNode* node, int level);
    void updateHint(int clicked);

    bool m_lackOfStars = false;
    sTargetIcon m_targetIcons[4];
    Engine::cVector2 m_targetPositions[4];
};

extern template class cUpgradesColumnPage<cPageTower>;

class cPageTowers : public cUpgradesColumnPage<cPageTower>
{
public:
    // The selectors of the four families and the packs; the last one selected is kept in
    // "shop_last_opened_tower_upgrade", which follows every family selected while loading.
    cPageTowers(int id, cTabbedControlBase* owner, const std::string& name);

    cPageTower* getTowerPage() const { return m_panel.get(); }

private:
    // A purchase short of stars offers the bank's conversion page.
    void onPanelFailed() override;
};
