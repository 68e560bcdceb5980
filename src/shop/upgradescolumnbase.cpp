// The shop's upgrade columns' shared panel and column page, made for the towers column and the
// base-upgrades column.
#include "shop/upgradescolumnbase.h"

#include "common/bankrequests.h"
#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/readranges.h"
#include "controls/pricebutton.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/baseupgradelevelbutton.h"
#include "shop/baseupgradescolumn.h"
#include "shop/baseupgradestars.h"
#include "shop/baseupgradetree.h"
#include "shop/towerlevelbutton.h"
#include "shop/towerscolumn.h"
#include "shop/towerscolumn_stars.h"
#include "shop/towerupgradetree.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdint>

namespace
{
    // Holds the logic that the towers and base-upgrades columns share, as templates instantiated
    // here for both. A column page builds its panel on load and turns selector clicks into tree
    // selections. The panel shows the selected tree's level and reports the clicked widget. The
    // tree restores levels from the profile and spends stars to raise them. Levels run from -1 for
    // locked, through 0 up to the last level for sale, to one past the last for complete.
    constexpr int kBuyId = 1;
    constexpr int kSecondButtonId = 3;
    constexpr int kFirstSelectorId = 100;
    constexpr int kUpgradesHint = 5;
    // The most children a node of either hierarchy has.
    constexpr int kMostChildren = 4;

    void setShownAndEnabled(guiObject* widget, bool on)
    {
        if (!widget)
            return;
        widget->setVisible(on);
        widget->setEnabled(on);
    }
}

template <typename tNode, typename tButton>
tButton* cUpgradeTreePage<tNode, tButton>::getLevelButton(int index) const
{
    // The cast is unchecked. It relies on addLevelButtons() putting nothing but tButton objects
    // into the page's list.
    return static_cast<tButton*>(getButton(index));
}

template <typename tNode, typename tButton>
tButton* cUpgradeTreePage<tNode, tButton>::getSelectedButton() const
{
    return getLevelButton(m_selected);
}

template <typename tNode, typename tButton>
tNode* cUpgradeTreePage<tNode, tButton>::getSelectedNode() const
{
    const tButton* button = getSelectedButton();
    return button ? button->getNode() : nullptr;
}

template <typename tNode, typename tButton>
tButton* cUpgradeTreePage<tNode, tButton>::findButton(const tNode* node) const
{
    for (int i = 0; node && i < m_count; ++i)
        if (tButton* button = getLevelButton(i); button && button->getNode() == node)
            return button;
    return nullptr;
}

template <typename tNode, typename tButton>
void cUpgradeTreePage<tNode, tButton>::addLevelButtons(tNode* node, Engine::iXML* element)
{
    cGameState* state = getGameState();
    if (!state || !node)
        return;
    // The recursion starts with an empty page, so the first button made is the root's.
    const bool root = m_count == 0;
    auto* button = new tButton(nextButtonId(), node, element, node->getIconName(), root);
    // The profile may hold any number: the level is held between locked and complete.
    const int stored = std::clamp(state->getInt(levelKey(m_count), -1), -1, getLastLevel(node) + 1);
    // A root with nothing stored starts at level 1, so each tree has an open level to begin with.
    // Any other node without a stored level stays at -1, locked.
    button->setLevel(root && stored < 0 ? 1 : stored, false);
    // The button is added before its children are visited, and its key above was built from the
    // index it takes now. The order is depth first: root 0, its first child 1, that child's first
    // child 2, and the root's second child only after that whole branch.
    addButton(button);
    // An index past the node's children finds none.
    for (int child = 0; child < kMostChildren; ++child)
        addLevelButtons(node->getChild(child), element);
}

template <typename tNode, typename tButton>
bool cUpgradeTreePage<tNode, tButton>::isComplete(const tNode* node) const
{
    const cGameState* state = getGameState();
    if (!state)
        return false;
    // Empty child slots come back as null and must not hold the tree back, so null counts as
    // complete.
    if (!node)
        return true;
    const tButton* button = findButton(node);
    // The level is read from the profile, not from the node, so a purchase has to be written there
    // before completion is asked for. A node without a button counts as locked.
    const int bought = button ? state->getInt(levelKey(indexOf(button)), -1) : -1;
    if (bought < getLastLevel(node) + 1)
        return false;
    for (int child = 0; child < kMostChildren; ++child)
        if (!isComplete(node->getChild(child)))
            return false;
    return true;
}

template <typename tNode, typename tButton>
void cUpgradeTreePage<tNode, tButton>::afterPurchase(tButton* button, int level)
{
    const tNode* node = button->getNode();
    std::vector<cShopLevelButton*> children;
    for (int child = 0; child < kMostChildren; ++child)
        if (tNode* next = node->getChild(child))
            children.push_back(findButton(next));
    // The purchase completes the node when the new level is one past the last: with a last level
    // of 3, buying from 3 to 4 does it. The children's buttons are passed along because completing
    // a parent is what opens them.
    cShopTreePage::afterPurchase(button, level, level == getLastLevel(node) + 1, children);
}

template <typename tNode, typename tButton>
bool cUpgradeTreePage<tNode, tButton>::buySelected()
{
    cGameState* state = getGameState();
    tButton* button = getSelectedButton();
    tNode* node = button ? button->getNode() : nullptr;
    if (!state || !node)
        return false;
    // Read before setLevel() below, which changes the level.
    const int bought = getBoughtLevel(node);
    // A locked level (-1) is opened only by completing its parent, never sold.
    if (bought > getLastLevel(node) || bought < 0)
        return false;
    // The remainder keeps the index inside the price list: with 4 prices, level 5 would use price
    // 1. The list must not be empty, as its size is the divisor.
    const int price = node->m_shopPrice[static_cast<int>(static_cast<uint32_t>(bought) % static_cast<uint32_t>(node->m_shopPrice.size()))];
    if (state->getStars() < price)
    {
        showBankConversionPage(1);
        return false;
    }
    // Nothing is changed until all the checks above have passed, so a refused purchase leaves
    // stars and levels as they were.
    state->setStars(state->getStars() - price);
    const int next = bought + 1;
    button->setLevel(next, true);
    // The button shows the new level and the profile keeps it for the next load; both have to be
    // set. Writing the profile to storage is left to the caller.
    state->setInt(levelKey(m_selected), next);
    afterPurchase(button, next);
    return true;
}

// The headers declare these instantiations extern, so the member bodies are generated here. A tree
// page for another node type needs its own line.
template class cUpgradeTreePage<cNode, cTowerLevelButton>;
template class cUpgradeTreePage<cBaseUpgradeNode, cBaseUpgradeLevelButton>;

template <typename tTree, typename tStars>
cUpgradePanel<tTree, tStars>::cUpgradePanel() : m_widgets(std::make_unique<guiManager>())
{
}

template <typename tTree, typename tStars>
cUpgradePanel<tTree, tStars>::~cUpgradePanel()
{
    for (tTree* tree : m_trees)
        delete tree;
}

template <typename tTree, typename tStars>
cPriceButton* cUpgradePanel<tTree, tStars>::loadPanel(Engine::iXML* panel, const char* buyName, const char* secondName)
{
    m_title = new guiText(0, panel, "info_title");
    m_description = new guiText(0, panel, "info_description");
    m_unavailable = new guiText(0, panel, "info_unavailable");
    m_buyButton = new cPriceButton(kBuyId, panel, buyName);
    cPriceButton* second = secondName ? new cPriceButton(kSecondButtonId, panel, secondName) : nullptr;
    m_stars = new tStars(0, panel, "info_stars");
    for (guiObject* widget : {static_cast<guiObject*>(m_title), static_cast<guiObject*>(m_description),
                              static_cast<guiObject*>(m_unavailable), static_cast<guiObject*>(m_buyButton),
                              static_cast<guiObject*>(second), static_cast<guiObject*>(m_stars)})
        if (widget)
            m_widgets->add(widget);
    // Taken before any press can shift the row, as this is the place onBuyReleased() returns it
    // to.
    m_starsHome = m_stars->getPosition();
    for (cPriceButton* button : {m_buyButton, second})
    {
        if (!button)
            continue;
        // The listeners are static functions, so the panel's address travels as their data. The
        // panel must stay at that address for as long as the buttons can call back.
        button->addActionListener("press", &cUpgradePanel::onBuyPressed, reinterpret_cast<intptr_t>(this));
        button->addActionListener("release", &cUpgradePanel::onBuyReleased, reinterpret_cast<intptr_t>(this));
        // A pointer that leaves the button while it is held down must also put the icons back.
        button->addActionListener("unhover", &cUpgradePanel::onBuyReleased, reinterpret_cast<intptr_t>(this));
    }
    return second;
}

template <typename tTree, typename tStars>
void cUpgradePanel<tTree, tStars>::onBuyPressed(guiButton* button)
{
    auto* page = button ? reinterpret_cast<cUpgradePanel*>(button->getData("press", &cUpgradePanel::onBuyPressed)) : nullptr;
    // The icons move by the buy button's offset, whichever price button is pressed.
    if (!page || !page->m_stars || !page->m_buyButton)
        return;
    page->m_stars->setPosition(page->m_stars->getPosition() + page->m_buyButton->getPressedOffset());
}

template <typename tTree, typename tStars>
void cUpgradePanel<tTree, tStars>::onBuyReleased(guiButton* button)
{
    cUpgradePanel* page = nullptr;
    // The same function serves two events and is not told which one fired, so the panel is looked
    // up under each.
    for (const char* type : {"release", "unhover"})
        if (!page && button)
            page = reinterpret_cast<cUpgradePanel*>(button->getData(type, &cUpgradePanel::onBuyReleased));
    // The home position is set outright instead of subtracting the pressed offset, so a release
    // followed by an unhover does not push the row too far.
    if (page && page->m_stars)
        page->m_stars->setPosition(page->m_starsHome);
}

template <typename tTree, typename tStars>
tTree* cUpgradePanel<tTree, tStars>::getSelectedTree() const
{
    // The selection may be out of range, for instance when the remembered index exceeds the number
    // of trees; that yields null.
    return m_selected >= 0 && m_selected < static_cast<int>(m_trees.size()) ? m_trees[m_selected] : nullptr;
}

template <typename tTree, typename tStars>
void cUpgradePanel<tTree, tStars>::selectTree(int position, bool instant)
{
    m_selected = position;
    // Every tree is told whether it is the shown one. A position outside the list therefore hides
    // them all.
    for (size_t i = 0; i < m_trees.size(); ++i)
        m_trees[i]->setShown(static_cast<int>(i) == m_selected, instant);
    if (getSelectedTree())
        refresh();
    // Runs the trees and widgets once with the new selection without letting time pass; the result
    // is not used.
    update(0.0f);
}

template <typename tTree, typename tStars>
template <typename tNode>
void cUpgradePanel<tTree, tStars>::showLevel(const tTree* tree, const tNode* node, int level, int last)
{
    if (m_title)
    {
        m_title->setVisible(true);
        m_title->setText(tree->getSelectedTitle());
    }
    if (m_description)
    {
        m_description->setVisible(true);
        m_description->setText(tree->getSelectedDescription(level));
    }
    // A locked level of -1 becomes 4294967295 as unsigned, which with 4 prices gives index 3. The
    // index stays valid, and the price is not seen because the button is hidden for a locked
    // level.
    const int price = node->m_shopPrice[static_cast<int>(static_cast<uint32_t>(level) % static_cast<uint32_t>(node->m_shopPrice.size()))];
    const bool buyable = level >= 0 && level <= last;
    if (m_buyButton)
    {
        m_buyButton->setPrice(price);
        setShownAndEnabled(m_buyButton, buyable);
        const cGameState* state = getGameState();
        // A level that is for sale but too dear keeps its button visible and only disables it.
        // Without a game state it is treated the same way.
        if (buyable && (!state || state->getStars() < price))
            m_buyButton->setEnabled(false);
        // Called after visibility and enabling are settled, so that the layer matches their final
        // values.
        m_buyButton->updateLayer();
    }
    setShownAndEnabled(m_stars, buyable);
    // The row shows the one rank about to be bought: level 2 gives frame 2. A complete level gives
    // a count of 0, and a locked one uses frame 0 in a hidden row.
    if (m_stars)
        m_stars->setStars(node, std::max(level, 0), level > last ? 0 : 1);
}

template <typename tTree, typename tStars>
void cUpgradePanel<tTree, tStars>::draw()
{
    m_widgets->draw();
    for (tTree* tree : m_trees)
        tree->draw();
}

template <typename tTree, typename tStars>
void cUpgradePanel<tTree, tStars>::setOffset(const Engine::cVector2& origin)
{
    m_widgets->setOffset(origin);
    for (tTree* tree : m_trees)
        tree->setOffset(origin);
}

template <typename tTree, typename tStars>
int cUpgradePanel<tTree, tStars>::getCompletionPercent() const
{
    // Without trees the division below would be by zero.
    if (m_trees.empty())
        return 0;
    int complete = 0;
    // Button 0 is the tree's root, so asking about its node covers the whole tree.
    for (const tTree* tree : m_trees)
        if (tree->isComplete(tree->getLevelButton(0) ? tree->getLevelButton(0)->getNode() : nullptr))
            ++complete;
    // Multiplied before dividing to keep the fraction, then rounded down: 2 complete trees of 3
    // give 66.
    return complete * 100 / static_cast<int>(m_trees.size());
}

template <typename tTree, typename tStars>
int cUpgradePanel<tTree, tStars>::updateTrees(float dt)
{
    // update() stands first in the condition so that unselected trees are updated too and can
    // finish fading out. Only a change in the selected tree refreshes the texts.
    for (size_t i = 0; i < m_trees.size(); ++i)
        if (m_trees[i]->update(dt) && static_cast<int>(i) == m_selected)
            refresh();
    return m_widgets->update(dt);
}

template class cUpgradePanel<cPageTowerSub, cTowerStars>;
template class cUpgradePanel<cPageBaseUpgradeSub, cBaseUpgradeStars>;
// showLevel() is a member template, which instantiating the class does not cover, so each node
// type needs its own line.
template void cUpgradePanel<cPageTowerSub, cTowerStars>::showLevel(const cPageTowerSub*, const cNode*, int, int);
template void cUpgradePanel<cPageBaseUpgradeSub, cBaseUpgradeStars>::showLevel(const cPageBaseUpgradeSub*, const cBaseUpgradeNode*, int, int);

template <typename tPanel>
cUpgradesColumnPage<tPanel>::cUpgradesColumnPage(int id, cTabbedControlBase* owner, const std::string& name, sUpgradesColumnSetup setup)
    : cShopColumnPage(id, owner, name), m_setup(std::move(setup))
{
}

template <typename tPanel>
cUpgradesColumnPage<tPanel>::~cUpgradesColumnPage()
{
    // The page owns the emitter it got from createEmitter().
    delete m_glow;
}

template <typename tPanel>
void cUpgradesColumnPage<tPanel>::load(Engine::iXML* column)
{
    Engine::iXML* node = findNodeForCurrentWorld(column);
    if (!node)
    {
        Engine::debugLog("(WW) %s", m_setup.missingWarning);
        return;
    }
    cShopColumnPage::load(node);
    m_panel = std::make_unique<tPanel>(node, Engine::cVector2());
    // A selector's id is 100 plus its place in the list, and that place is also the tree it
    // selects. A selector that is absent leaves a gap in the ids and does not shift the others.
    for (size_t i = 0; i < m_setup.selectors.size(); ++i)
    {
        const char* selector = m_setup.selectors[i];
        Engine::iXML* child = nullptr;
        // An absent selector is no button: it would draw nothing and select nothing.
        if (node->getChild(selector, child) && child)
            addChild(new guiButtonEx(kFirstSelectorId + static_cast<int>(i), node, selector), selector);
    }
    cGameState* state = getGameState();
    const char* key = m_setup.lastSelectedKey;
    const int remembered = state ? state->getInt(key, 0) : 0;
    const bool keyFollows = m_setup.keyFollowsLoading && state;
    // Each tree is selected once, from the last to the first, before the remembered one. With 5
    // trees a following key takes the values 4 down to 0.
    for (int n = m_panel->getTreeCount() - 1; n >= 0; --n)
    {
        if (keyFollows)
            state->setInt(key, n);
        m_panel->selectTree(n, true);
    }
    // The loop leaves the key at the first tree, so without this the player's last choice would be
    // lost on each load.
    if (keyFollows)
        state->setInt(key, remembered);
    m_panel->selectTree(remembered, true);

    Engine::iXML* glow = nullptr;
    cExplodingManager* exploding = getExplodingManager();
    // The glow is looked up in the column itself, not in the current world's node, so it is the
    // same for each world.
    if (exploding && column->getChild("glow", glow) && glow)
    {
        std::string effect;
        wstringToString(effect, glow->getAttribute("name"));
        float at[2] = {0.0f, 0.0f};
        wstringToFloat2Within(at, glow->getAttribute("position"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        const Engine::cVector2 position(at[0], at[1]);
        // A repeated load would otherwise leave the earlier emitter without an owner.
        delete m_glow;
        m_glow = exploding->createEmitter(effect.c_str(), &position, false);
    }
}

template <typename tPanel>
void cUpgradesColumnPage<tPanel>::draw()
{
    cShopColumnPage::draw();
    if (isActive())
    {
        // The star and unlock effects of a purchase are the manager's: the supplies column draws
        // them, whichever column is active.
        if (m_panel)
            m_panel->draw();
        if (m_glow)
            m_glow->draw(-1);
        return;
    }
    cTutorialManager* tutorials = getTutorialManager();
    cTutorial* hint = tutorials ? tutorials->getTutorial(kUpgradesHint) : nullptr;
    // A hidden column has no buy button to point at, so the hint drops back to 0, from where
    // updateUpgradesHint() can start it again. Later steps are left alone.
    if (hint && hint->getStep() == 1)
        hint->setStep(0);
}

template <typename tPanel>
int cUpgradesColumnPage<tPanel>::update(float dt)
{
    cGameState* state = getGameState();
    // Both columns follow the towers column's lock value; the base-upgrades column's own lock
    // only draws its overlay.
    if (state && state->getInt(getProfileKeyName(kKeyPageUpgradesLockedState), 0) > 0)
        return 0;
    if (!isActive())
    {
        // An inactive page is still updated, but its result is dropped and the panel is skipped,
        // so it can neither sell nor switch trees.
        cShopColumnPage::update(dt);
        return 0;
    }
    // The panel goes before the selectors, so a buy click is handled for the tree that was shown
    // when it was made.
    if (m_panel && m_panel->update(dt))
        onPanelFailed();
    const int id = cShopColumnPage::update(dt);
    const int count = static_cast<int>(m_setup.selectors.size());
    // With 5 selectors the ids 100 to 104 are accepted and stand for trees 0 to 4.
    if (id >= kFirstSelectorId && id < kFirstSelectorId + count && m_panel)
    {
        // Kept in the profile so that the next load opens the same tree.
        if (state)
            state->setInt(m_setup.lastSelectedKey, id - kFirstSelectorId);
        m_panel->selectTree(id - kFirstSelectorId, false);
    }
    return id;
}

template class cUpgradesColumnPage<cPageTower>;
template class cUpgradesColumnPage<cPageBaseUpgrade>;
