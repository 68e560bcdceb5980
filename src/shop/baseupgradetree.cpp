// A base-upgrade branch in the shop.
#include "shop/baseupgradetree.h"

#include "common/bankrequests.h"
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
    // These two branches are the ones accelerateSelected accepts, because only they hold timed
    // items.
    constexpr int kBranchB = 1, kBranchD = 3;

    // Without a game state the first world's index is used, so levelKey can still form a key.
    int currentWorldIndex()
    {
        const cGameState* state = getGameState();
        return state ? state->getCurrentWorld() : 0;
    }
}

// The branch number picks the root in the current world's hierarchy and later becomes part of each
// profile key. The buttons are added before finishLayout, so that it finds them all. It also runs
// when the element or the root is missing, and the page is then laid out without level buttons.
cPageBaseUpgradeSub::cPageBaseUpgradeSub(int branch, Engine::iXML* page, const Engine::cVector2& origin)
    : cUpgradeTreePage(page), m_branch(branch)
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

// The cast holds because this tree is instantiated with cBaseUpgradeLevelButton as its button
// type.
void cPageBaseUpgradeSub::onLevelShown(cShopLevelButton* button)
{
    // From now on an activation marks the branch seen.
    static_cast<cBaseUpgradeLevelButton*>(button)->setNew(true);
}

// The key combines the current world's shop number, the branch and the button's index. The index
// is the node's place in the pre-order numbering, so reordering the hierarchy's nodes would attach
// saved levels to other nodes.
const char* cPageBaseUpgradeSub::levelKey(int index) const
{
    return formatProfileKey3(kKeyBaseUpgradeLevel, getWorldShopNumber(currentWorldIndex()), m_branch, index);
}

int cPageBaseUpgradeSub::getBoughtLevel(const cBaseUpgradeNode* node) const
{
    return node->getLevel();
}

int cPageBaseUpgradeSub::getLastLevel(const cBaseUpgradeNode* node) const
{
    return node->getMaxSubLevel();
}

bool cPageBaseUpgradeSub::buySelectedWithCoins()
{
    cGameState* state = getGameState();
    cBaseUpgradeLevelButton* button = getSelectedButton();
    cBaseUpgradeNode* node = button ? button->getNode() : nullptr;
    // A level equal to the max sub-level can still be bought; only a level above it counts as
    // complete. With a max sub-level of 2, a node at level 2 passes and one at level 3 is refused.
    if (!state || !node || node->getLevel() > node->getMaxSubLevel())
        return false;
    // The price is read before completeAncestors changes any level, so the balance check and the
    // deduction use the same amount.
    const int price = node->getTotalCoinPrice(false);
    if (state->getCoins() < price)
    {
        showBankBuyPage(1);
        return false;
    }
    node->completeAncestors(false);
    state->setCoins(state->getCoins() - price);
    // Read after completeAncestors, so that the profile gets the level the node has once that call
    // is done.
    const int level = node->getLevel();
    state->setInt(levelKey(m_selected), level);
    // Climbs from the parent to the root and saves each ancestor under its own button's index,
    // since their levels may have changed too. An ancestor without a button has no index and is
    // skipped.
    for (cBaseUpgradeNode* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent())
        if (const cBaseUpgradeLevelButton* own = findButton(ancestor))
            state->setInt(levelKey(indexOf(own)), ancestor->getLevel());
    afterPurchase(button, level);
    return true;
}

bool cPageBaseUpgradeSub::accelerateSelected()
{
    const cBaseUpgradeNode* node = getSelectedNode();
    // A node below level 1 has no bought item that could be reloading, so it is refused before the
    // hierarchy is asked.
    if (!node || node->getLevel() < 1 || (node->getBranch() != kBranchB && node->getBranch() != kBranchD))
        return false;
    cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
    if (!hierarchy)
        return false;
    const int slot = cBaseUpgradeLevelButton::itemSlot(node);
    return node->getBranch() == kBranchD ? hierarchy->accelerateReloadD(slot, true) : hierarchy->accelerateReloadB(slot, true);
}
