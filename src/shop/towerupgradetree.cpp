// A tower family's upgrade tree in the shop.
#include "shop/towerupgradetree.h"

#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "debug.h"
#include "xml/xml.h"

// Builds one family's level buttons from the current world's tower hierarchy and tells the shared
// tree page where that family's levels are stored and how far they go. The buttons must be added
// before finishLayout(), which also runs when no family was found.
cPageTowerSub::cPageTowerSub(int family, Engine::iXML* page, const Engine::cVector2& origin) : cUpgradeTreePage(page), m_family(family)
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
    // The index is the button's place in the order addLevelButtons() visits the nodes, so changing
    // that order would make saved levels belong to other nodes.
    return formatProfileKey3(kKeyTowerMaxSubLevel, getWorldShopNumber(state ? state->getCurrentWorld() : 0), m_family, index);
}

int cPageTowerSub::getBoughtLevel(const cNode* node) const
{
    return node->getMaxSubLevel();
}

int cPageTowerSub::getLastLevel(const cNode* node) const
{
    return node->getTopLevel();
}
