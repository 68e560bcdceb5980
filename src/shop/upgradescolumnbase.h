// What the shop's towers and base-upgrades columns share. cUpgradeTreePage: the upgrade tree of
// a tower family or a base-upgrade branch, a level button per node, that buys the selected
// level's next sub-level with stars. cUpgradePanel: the panel that shows
// one upgrade tree at a time (a tower family or a base-upgrade branch), the selected level's
// title and description, the buy button with the next rank's icons beside it, and the share of
// trees bought whole. cUpgradesColumnPage: the column page that holds the panel, the selector
// buttons of the trees (ids 100 on, the last one selected kept in the profile), the column's
// glow, and the lock it follows.
#pragma once

#include "shop/shopcolumnpage.h"
#include "shop/shoptreepage.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cEmitter;
class cPriceButton;
class guiButton;
class guiManager;
class guiText;

template <typename tNode, typename tButton>
class cUpgradeTreePage : public cShopTreePage
{
public:
    // The selected level's node; none without level buttons.
    tNode* getSelectedNode() const;
    tButton* getSelectedButton() const;
    // The level button of a pre-order index, or null.
    tButton* getLevelButton(int index) const;
    // Buys the next sub-level of the selected level; false when it is locked or complete, or the
    // stars are short (then the shop's delayed request for the conversion page is armed).
    bool buySelected();
    // True when the node and every subtree below it are bought up to their last sub-level.
    bool isComplete(const tNode* node) const;

protected:
    explicit cUpgradeTreePage(Engine::iXML* page) : cShopTreePage(page) {}

    // A button per node of the tree from the node down, in pre-order, at the level the profile
    // keeps (a root without one at 1); the element holds the buttons' layouts.
    void addLevelButtons(tNode* node, Engine::iXML* element);
    // The button showing a node, or null.
    tButton* findButton(const tNode* node) const;
    // The purchase reports and counter, then the children opened when the level is complete.
    void afterPurchase(tButton* button, int level);
    // The node's bought sub-level (-1 locked) and its last one.
    virtual int getBoughtLevel(const tNode* node) const = 0;
    virtual int getLastLevel(const tNode* node) const = 0;
};

template <typename tTree, typename tStars>
class cUpgradePanel : public cShopPage
{
public:
    ~cUpgradePanel() override;
    cUpgradePanel(const cUpgradePanel&) = delete;
    cUpgradePanel& operator=(const cUpgradePanel&) = delete;

    // Shows the tree at that position (the others hidden; without fades when instant), refreshes
    // the panel when it names one, then updates it with dt 0.
    void selectTree(int position, bool instant);
    int getTreeCount() const { return static_cast<int>(m_trees.size()); }
    // The widgets, then each tree.
    void draw() override;
    void setOffset(const Engine::cVector2& origin);
    // The share of trees bought whole, in per cent (integer division).
    int getCompletionPercent() const;
    // The texts, price, buy button and rank icons of the selected tree's selected level.
    virtual void refresh() = 0;

    int getSelected() const { return m_selected; }
    cPriceButton* getBuyButton() const { return m_buyButton; }
    tStars* getStars() const { return m_stars; }
    guiText* getTitle() const { return m_title; }
    guiText* getDescription() const { return m_description; }
    guiText* getUnavailable() const { return m_unavailable; }
    const Engine::cVector2& getStarsHome() const { return m_starsHome; }

    // The buy button's listeners: the rank icons follow the pressed face and come back.
    static void onBuyPressed(guiButton* button);
    static void onBuyReleased(guiButton* button);

protected:
    cUpgradePanel();

    // "info_title", "info_description" and "info_unavailable" (id 0), the buy button of that name
    // (id 1), when named a second price button (id 3), and "info_stars", in that order in the
    // widgets; the price buttons get the listeners. Answers the second button (null unnamed).
    cPriceButton* loadPanel(Engine::iXML* panel, const char* buyName, const char* secondName);
    // The selected tree, or null.
    tTree* getSelectedTree() const;
    // Every tree updated (the selected one's change refreshes the panel), then the widgets:
    // answers the id clicked this frame.
    int updateTrees(float dt);
    // The tree's title and its description for the bought level; the buy button priced at that
    // level's "price_shop" (modulo its length, the level taken unsigned), shown and enabled while
    // 0 <= level <= last, disabled when the stars fall short; the rank icons likewise, from
    // max(level, 0), one frame while level <= last.
    template <typename tNode>
    void showLevel(const tTree* tree, const tNode* node, int level, int last);

    int m_selected = 0;
    guiText* m_title = nullptr;
    guiText* m_description = nullptr;
    guiText* m_unavailable = nullptr;
    tStars* m_stars = nullptr;
    cPriceButton* m_buyButton = nullptr;
    std::unique_ptr<guiManager> m_widgets;
    std::vector<tTree*> m_trees;
    Engine::cVector2 m_starsHome;
};

// How a column differs: its selector buttons (ids 100 on), the profile key of the last one
// selected, whether the key follows every selection while the column loads, and the warning of
// a shop without the column.
struct sUpgradesColumnSetup
{
    std::vector<const char*> selectors;
    const char* lastSelectedKey = "";
    bool keyFollowsLoading = false;
    const char* missingWarning = "";
};

template <typename tPanel>
class cUpgradesColumnPage : public cShopColumnPage
{
public:
    ~cUpgradesColumnPage() override;

    // The page, the panel and the selector buttons from the current shop's "worlds" entry, then
    // the remembered tree, and the column node's own "glow"; nothing at all without an entry.
    void load(Engine::iXML* column) override;
    // The tab, and while active the panel, the effects started in it and the glow; an inactive
    // column takes the upgrades hint back from step 1 to 0.
    void draw() override;
    // The clicked child's id; nothing at all while the towers column's lock value is above 0.
    int update(float dt) override;

    cEmitter* getGlow() const { return m_glow; }

protected:
    cUpgradesColumnPage(int id, cTabbedControlBase* owner, const std::string& name, sUpgradesColumnSetup setup);

    // The panel's update asked its column to act (a purchase fell short).
    virtual void onPanelFailed() = 0;

    std::unique_ptr<tPanel> m_panel;

private:
    sUpgradesColumnSetup m_setup;
    cEmitter* m_glow = nullptr;
};
