// A base-upgrade branch in the shop.
#include "shop/baseupgradetree.h"

#include "bank/bankpages.h"
#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/worldtable.h"
#include "debug.h"
#include "shop/baseupgradelevelbutton.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    constexpr int kBranchB = 1, kBranchD = 3;

    int currentWorldIndex()
    {
        const cGameState* state = getGameState();
        return state ? state->getCurrentWorld() : 0;
    }

    int shopPrice(const cBaseUpgradeNode* node, int level)
    {
        return node->m_shopPrice[static_cast<int>(static_cast<uint32_t>(level) % 3u)];
    }
}

cPageBaseUpgradeSub::cPageBaseUpgradeSub(int branch, Engine::iXML* page, const Engine::cVector2& origin)
    : cShopTreePage(page), m_branch(branch)
{
    Engine::iXML* upgrades = nullptr;
    if (page && page->getChild("base_upgrades", upgrades) && upgrades)
    {
        const cBaseUpgradesHierarchy* hierarchy = getCurrentBaseUpgradesHierarchy();
        cBaseUpgradeNode* root = hierarchy ? hierarchy->getRoot(branch) : nullptr;
        if (root)
            addLevelButtons(root, upgrades);
        else
            Engine::debugLog("(WW) cPageBaseUpgradeSub: no base-upgrade branch %d in the current world's hierarchy", branch);
    }
    finishLayout(page, origin);
}

void cPageBaseUpgradeSub::onLevelShown(cShopLevelButton* button)
{
    // From now on an activation marks the branch seen.
    static_cast<cBaseUpgradeLevelButton*>(button)->setNew(true);
}

const char* cPageBaseUpgradeSub::levelKey(int index) const
{
    return formatProfileKey3(kKeyBaseUpgradeLevel, getWorldShopNumber(currentWorldIndex()), m_branch, index);
}

void cPageBaseUpgradeSub::addLevelButtons(cBaseUpgradeNode* node, Engine::iXML* upgrades)
{
    cGameState* state = getGameState();
    if (!state || !node)
        return;
    const bool root = m_count == 0;
    auto* button = new cBaseUpgradeLevelButton(nextButtonId(), node, upgrades, node->getIconName(), root);
    const int stored = state->getInt(levelKey(m_count), -1);
    button->setLevel(root && stored < 0 ? 1 : stored, false);
    addButton(button);
    for (int c = 0; c < 4; ++c)
        addLevelButtons(node->getChild(c), upgrades);
}

cBaseUpgradeLevelButton* cPageBaseUpgradeSub::getLevelButton(int index) const
{
    return static_cast<cBaseUpgradeLevelButton*>(getButton(index));
}

cBaseUpgradeLevelButton* cPageBaseUpgradeSub::findButton(const cBaseUpgradeNode* node) const
{
    for (int i = 0; node && i < m_count; ++i)
        if (cBaseUpgradeLevelButton* button = getLevelButton(i); button && button->getNode() == node)
            return button;
    return nullptr;
}

cBaseUpgradeLevelButton* cPageBaseUpgradeSub::getSelectedButton() const
{
    return getLevelButton(m_selected);
}

cBaseUpgradeNode* cPageBaseUpgradeSub::getSelectedNode() const
{
    const cBaseUpgradeLevelButton* button = getSelectedButton();
    return button ? button->getNode() : nullptr;
}

bool cPageBaseUpgradeSub::isComplete(const cBaseUpgradeNode* node) const
{
    const cGameState* state = getGameState();
    if (!state)
        return false;
    if (!node)
        return true;
    const cBaseUpgradeLevelButton* button = findButton(node);
    const int bought = button ? state->getInt(levelKey(indexOf(button)), -1) : -1;
    if (bought < node->getMaxSubLevel() + 1)
        return false;
    for (int c = 0; c < 4; ++c)
        if (!isComplete(node->getChild(c)))
            return false;
    return true;
}

void cPageBaseUpgradeSub::afterPurchase(cBaseUpgradeLevelButton* button, int level)
{
    const cBaseUpgradeNode* node = button->getNode();
    std::vector<cShopLevelButton*> children;
    for (int c = 0; c < 4; ++c)
        children.push_back(findButton(node->getChild(c)));
    cShopTreePage::afterPurchase(button, level, level == node->getMaxSubLevel() + 1, children);
}

bool cPageBaseUpgradeSub::buySelected()
{
    cGameState* state = getGameState();
    cBaseUpgradeLevelButton* button = getSelectedButton();
    cBaseUpgradeNode* node = button ? button->getNode() : nullptr;
    if (!state || !node)
        return false;
    const int level = node->getLevel();
    // A locked node (-1) is opened only by completing its parent, never sold.
    if (level > node->getMaxSubLevel() || level < 0)
        return false;
    const int price = shopPrice(node, level);
    if (state->getStars() < price)
    {
        showBankConversionPage(1);
        return false;
    }
    state->setStars(state->getStars() - price);
    button->setLevel(level + 1, true);
    state->setInt(levelKey(m_selected), level + 1);
    afterPurchase(button, level + 1);
    return true;
}

bool cPageBaseUpgradeSub::buySelectedWithCoins()
{
    cGameState* state = getGameState();
    cBaseUpgradeLevelButton* button = getSelectedButton();
    cBaseUpgradeNode* node = button ? button->getNode() : nullptr;
    if (!state || !node || node->getLevel() > node->getMaxSubLevel())
        return false;
    const int price = node->getTotalCoinPrice(false);
    if (state->getCoins() < price)
    {
        showBankBuyPage(1);
        return false;
    }
    node->completeAncestors(false);
    state->setCoins(state->getCoins() - price);
    const int level = node->getLevel();
    state->setInt(levelKey(m_selected), level);
    for (cBaseUpgradeNode* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent())
        if (const cBaseUpgradeLevelButton* own = findButton(ancestor))
            state->setInt(levelKey(indexOf(own)), ancestor->getLevel());
    afterPurchase(button, level);
    return true;
}

bool cPageBaseUpgradeSub::accelerateSelected()
{
    const cBaseUpgradeNode* node = getSelectedNode();
    if (!node || node->getLevel() < 1 || (node->getBranch() != kBranchB && node->getBranch() != kBranchD))
        return false;
    cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
    if (!hierarchy)
        return false;
    const int slot = cBaseUpgradeLevelButton::itemSlot(node);
    return node->getBranch() == kBranchD ? hierarchy->accelerateReloadD(slot, true) : hierarchy->accelerateReloadB(slot, true);
}
