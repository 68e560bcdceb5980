// A tower family's upgrade tree in the shop.
#include "shop/towerupgradetree.h"

#include "bank/bankpages.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "debug.h"
#include "shop/towerlevelbutton.h"
#include "xml/xml.h"

#include <cstdint>

cPageTowerSub::cPageTowerSub(int family, Engine::iXML* page, const Engine::cVector2& origin) : cShopTreePage(page), m_family(family)
{
    Engine::iXML* towers = nullptr;
    if (page && page->getChild("towers", towers) && towers)
    {
        const cTowersHierarchy* hierarchy = getCurrentTowersHierarchy();
        cNode* root = hierarchy ? hierarchy->getRootNode(family) : nullptr;
        if (root)
            addLevelButtons(root, towers);
        else
            Engine::debugLog("(WW) cPageTowerSub: no tower family %d in the current world's hierarchy", family);
    }
    finishLayout(page, origin);
}

const char* cPageTowerSub::levelKey(int index) const
{
    const cGameState* state = getGameState();
    return formatProfileKey3(kKeyTowerMaxSubLevel, getWorldShopNumber(state ? state->getCurrentWorld() : 0), m_family, index);
}

void cPageTowerSub::addLevelButtons(cNode* node, Engine::iXML* towers)
{
    cGameState* state = getGameState();
    if (!state || !node)
        return;
    const bool root = m_count == 0;
    auto* button = new cTowerLevelButton(nextButtonId(), node, towers, node->getIconName(), root);
    const int stored = state->getInt(levelKey(m_count), -1);
    button->setLevel(root && stored < 0 ? 1 : stored, false);
    addButton(button);
    addLevelButtons(node->getChild(0), towers);
    addLevelButtons(node->getChild(1), towers);
}

cTowerLevelButton* cPageTowerSub::getLevelButton(int index) const
{
    return static_cast<cTowerLevelButton*>(getButton(index));
}

cTowerLevelButton* cPageTowerSub::findButton(const cNode* node) const
{
    for (int i = 0; node && i < m_count; ++i)
        if (cTowerLevelButton* button = getLevelButton(i); button && button->getNode() == node)
            return button;
    return nullptr;
}

cTowerLevelButton* cPageTowerSub::getSelectedButton() const
{
    return getLevelButton(m_selected);
}

cNode* cPageTowerSub::getSelectedNode() const
{
    const cTowerLevelButton* button = getSelectedButton();
    return button ? button->getNode() : nullptr;
}

bool cPageTowerSub::isComplete(const cNode* node) const
{
    const cGameState* state = getGameState();
    if (!state)
        return false;
    if (!node)
        return true;
    const cTowerLevelButton* button = findButton(node);
    const int bought = button ? state->getInt(levelKey(indexOf(button)), -1) : -1;
    if (bought < node->getTopLevel() + 1)
        return false;
    return isComplete(node->getChild(0)) && isComplete(node->getChild(1));
}

bool cPageTowerSub::buySelected()
{
    cGameState* state = getGameState();
    cTowerLevelButton* button = getSelectedButton();
    cNode* node = button ? button->getNode() : nullptr;
    if (!state || !node)
        return false;
    const int bought = node->getMaxSubLevel();
    const int last = node->getTopLevel();
    // A locked level (-1) is opened only by completing its parent, never sold.
    if (bought > last || bought < 0)
        return false;
    const int price = node->m_shopPrice[static_cast<int>(static_cast<uint32_t>(bought) % static_cast<uint32_t>(node->m_shopPrice.size()))];
    if (state->getStars() < price)
    {
        showBankConversionPage(1);
        return false;
    }
    state->setStars(state->getStars() - price);
    const int next = bought + 1;
    button->setLevel(next, true);
    state->setInt(levelKey(m_selected), next);
    afterPurchase(button, next, next == last + 1, {findButton(node->getChild(0)), findButton(node->getChild(1))});
    return true;
}
