// The base-upgrades column's panel: the selected branch, the selected node's texts and next
// rank, and the buy button with the upgrades hint.
#include "shop/baseupgradescolumn.h"

#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "controls/pricebutton.h"
#include "debug.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/baseupgradelevelbutton.h"
#include "shop/baseupgradestars.h"
#include "shop/baseupgradetree.h"
#include "shop/towerscolumn.h"
#include "xml/xml.h"

#include <cstdint>

namespace
{
    constexpr int kBuyId = 1;
    constexpr int kBuyWithCoinsId = 2;
    constexpr int kAccelerateId = 3;
    constexpr int kBranchB = 1, kBranchD = 3;
    // The "pages" children read, in the order of the branch pages: A, B and D.
    constexpr int kPageChildren[] = {0, 1, 3};
}

cPageBaseUpgrade::cPageBaseUpgrade(Engine::iXML* page, const Engine::cVector2& origin)
{
    Engine::iXML* panel = nullptr;
    if (!page || !page->getChild("page_base_upgrades", panel) || !panel)
    {
        Engine::debugLog("(WW) cPageBaseUpgrade: no \"page_base_upgrades\": the base-upgrades column shows nothing");
        return;
    }
    m_accelerateButton = loadPanel(panel, "btn_buy_base_upgrade", "btn_accelerate_base_upgrade");
    // The battle's panels offer the acceleration of a reloading item; the shop does not.
    m_accelerateButton->setVisible(false);
    Engine::iXML* pages = nullptr;
    if (page->getChild("pages", pages) && pages)
        for (int index : kPageChildren)
        {
            Engine::iXML* branch = nullptr;
            if (pages->getChildAt(static_cast<unsigned>(index), branch, nullptr) && branch)
                m_trees.push_back(new cPageBaseUpgradeSub(index, branch, origin));
        }
    m_widgets->setOffset(origin);
}

void cPageBaseUpgrade::refresh()
{
    cPageBaseUpgradeSub* branch = getSelectedBranch();
    cBaseUpgradeNode* node = branch ? branch->getSelectedNode() : nullptr;
    if (!node)
        return;
    const int level = node->getLevel();
    showLevel(branch, node, level, node->getMaxSubLevel());
    if (m_accelerateButton)
    {
        m_accelerateButton->setVisible(false);
        if ((node->getBranch() == kBranchB || node->getBranch() == kBranchD) && node->getDepth() > 0)
        {
            // L - 1 taken unsigned, modulo the list's length (the file may give up to 100 levels).
            const auto count = static_cast<uint32_t>(node->m_accelerationCost.size());
            m_accelerateButton->setPrice(node->getAccelerationCoinCost(static_cast<int>(static_cast<uint32_t>(level - 1) % count)));
        }
    }
    if (m_unavailable)
        m_unavailable->setVisible(false);
}

bool cPageBaseUpgrade::update(float dt)
{
    const int clicked = updateTrees(dt);
    // The hint is created by the towers column (this column's own creation needs the daily
    // reward manager, which this game does not have); its steps run here as there.
    updateUpgradesHint(m_buyButton, clicked == kBuyId);
    cPageBaseUpgradeSub* branch = getSelectedBranch();
    bool done = false;
    switch (clicked)
    {
    case kBuyId:
        done = branch && branch->buySelected();
        m_failure = done ? m_failure : 1;
        break;
    case kBuyWithCoinsId:
        done = branch && branch->buySelectedWithCoins();
        m_failure = done ? m_failure : 2;
        break;
    case kAccelerateId:
        done = branch && branch->accelerateSelected();
        m_failure = done ? m_failure : 0;
        break;
    default:
        return false;
    }
    if (!done)
        return true;
    refresh();
    if (cGameState* state = getGameState())
        state->save();
    return false;
}
