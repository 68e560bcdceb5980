// The shop's towers column: cPageTowers, the tab page with the family selector buttons, and
// cPageTower, the panel that shows the selected family's upgrade tree, the selected level's
// name, description, target kinds and next rank, and the buy button.
#pragma once

#include "shop/shopcolumnpage.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cEmitter;
class cNode;
class cPageTowerSub;
class cPriceButton;
class cTowerStars;
class gfxSprite;
class guiManager;
class guiText;

// Steps 1 and 2 of the upgrades hint (5) on a column's buy button: while the hint is at step 1
// or below and the player has stars, step 1 with the button's glow and tool-tip 3 at its right
// edge; a buy click at step 1 moves it to step 2. Nothing else while the hint does not run.
void updateUpgradesHint(cPriceButton* buyButton, bool buyClicked);

class cPageTower : public cShopPage
{
public:
    // The panel from the page node's "page_towers", a tree per "pages" child and the target
    // icons of "effective_target_icons"; every widget at the origin.
    cPageTower(Engine::iXML* page, const Engine::cVector2& origin);
    ~cPageTower() override;

    cPageTower(const cPageTower&) = delete;
    cPageTower& operator=(const cPageTower&) = delete;

    // The widgets, the shown tree, then the target icons whose kind the level hits.
    void draw() override;
    // True when a purchase failed and the column should offer the bank.
    bool update(float dt) override;

    // Shows family index (the others hidden; without fades when instant) and its selected level.
    void selectTower(int index, bool instant);
    // The texts, price, buy button, rank icon and target icons of the selected level.
    void refresh();
    void setOffset(const Engine::cVector2& origin);
    // The share of families bought whole, in per cent (integer division).
    int getCompletionPercent() const;

    int getSelected() const { return m_selected; }
    bool isLackOfStars() const { return m_lackOfStars; }
    const std::vector<cPageTowerSub*>& getFamilies() const { return m_families; }
    // The selected family's tree, or null.
    cPageTowerSub* getSelectedFamily() const;
    cPriceButton* getBuyButton() const { return m_buyButton; }
    cTowerStars* getStars() const { return m_stars; }
    guiText* getTitle() const { return m_title; }
    guiText* getDescription() const { return m_description; }
    guiText* getUnavailable() const { return m_unavailable; }
    const Engine::cVector2& getStarsHome() const { return m_starsHome; }
    // The icon of an enemy kind 0-3 (null when the layout has none) and whether it shows.
    gfxSprite* getTargetIcon(int kind) const { return kind >= 0 && kind < 4 ? m_targetIcons[kind].sprite.get() : nullptr; }
    bool isTargetShown(int kind) const { return kind >= 0 && kind < 4 && m_targetIcons[kind].shown; }

    // The buy button's listeners: the rank icon follows the pressed face and comes back.
    static void onBuyPressed(guiButton* button);
    static void onBuyReleased(guiButton* button);

private:
    struct sTargetIcon
    {
        std::unique_ptr<gfxSprite> sprite;
        bool shown = false;
    };

    // The texts, the buy button with its listeners and the rank icon of "page_towers".
    void loadPanel(Engine::iXML* panel);
    // Shows the icons of the kinds the node hits at a bought sub-level, packed to the first
    // places in kind order.
    void showTargets(const cNode* node, int level);
    void updateHint(int clicked);

    bool m_lackOfStars = false;
    int m_selected = 0;
    guiText* m_title = nullptr;
    guiText* m_description = nullptr;
    guiText* m_unavailable = nullptr;
    cTowerStars* m_stars = nullptr;
    cPriceButton* m_buyButton = nullptr;
    std::unique_ptr<guiManager> m_widgets;
    std::vector<cPageTowerSub*> m_families;
    Engine::cVector2 m_starsHome;
    sTargetIcon m_targetIcons[4];
    Engine::cVector2 m_targetPositions[4];
};

class cPageTowers : public cShopColumnPage
{
public:
    cPageTowers(int id, cTabbedControlBase* owner, const std::string& name);
    ~cPageTowers() override;

    // The page, the tab page's own "glow_armory", the panel and the selector buttons from the
    // current shop's "worlds" entry, then the remembered family; nothing at all without an entry.
    void load(Engine::iXML* node) override;
    // The tab, and while active the panel, the effects started in it and the glow.
    void draw() override;
    // The clicked child's id; a locked column takes no input at all, its tab included.
    int update(float dt) override;

    cPageTower* getTowerPage() const { return m_towerPage.get(); }
    cEmitter* getGlow() const { return m_glow; }

private:
    std::unique_ptr<cPageTower> m_towerPage;
    cEmitter* m_glow = nullptr;
};
