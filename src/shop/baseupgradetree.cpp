// A base-upgrade branch in the shop.
#include "shop/baseupgradetree.h"

#include "bank/bankpages.h"
#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/worldtable.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "shop/baseupgradelevelbutton.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    constexpr int kBackgroundId = 1;
    constexpr int kFirstLevelId = 3;
    constexpr int kBranchB = 1, kBranchD = 3;
    // Long enough for every fade to end.
    constexpr float kSettle = 1000.0f;

    int currentWorldIndex()
    {
        const cGameState* state = getGameState();
        return state ? state->getCurrentWorld() : 0;
    }

    void report(const char* event, const char* key, const std::string& value)
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams(event, key, value.c_str(), static_cast<const char*>(nullptr));
    }

    int shopPrice(const cBaseUpgradeNode* node, int level)
    {
        return node->m_shopPrice[static_cast<int>(static_cast<uint32_t>(level) % 3u)];
    }
}

cPageBaseUpgradeSub::cPageBaseUpgradeSub(int branch, Engine::iXML* page, const Engine::cVector2& origin)
    : m_branch(branch), m_widgets(std::make_unique<guiManager>())
{
    auto* background = new guiImageBackground(kBackgroundId, page, "background");
    m_widgets->add(background);
    m_backgrounds.push_back(background);
    Engine::iXML* upgrades = nullptr;
    if (page && page->getChild("base_upgrades", upgrades) && upgrades)
    {
        const cBaseUpgradesHierarchy* hierarchy = getCurrentBaseUpgradesHierarchy();
        cBaseUpgradeNode* root = hierarchy ? hierarchy->getRoot(branch) : nullptr;
        if (root)
            addLevelButtons(root, upgrades);
        else
            Engine::debugLog("(WW) cPageBaseUpgradeSub: no base-upgrade branch %d in the current world's hierarchy", branch);
        for (int i = 0; i < m_count; ++i)
            getLevelButton(i)->loadSelection(page);
    }
    m_widgets->setOffset(origin);
    m_widgets->deactivateAll();
    m_widgets->update(kSettle);
}

cPageBaseUpgradeSub::~cPageBaseUpgradeSub() = default;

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
    auto* button = new cBaseUpgradeLevelButton(kFirstLevelId + m_count, node, upgrades, node->getIconName(), root);
    const int stored = state->getInt(levelKey(m_count), -1);
    button->setLevel(root && stored < 0 ? 1 : stored, false);
    m_widgets->add(button);
    ++m_count;
    for (int c = 0; c < 4; ++c)
        addLevelButtons(node->getChild(c), upgrades);
}

cBaseUpgradeLevelButton* cPageBaseUpgradeSub::getLevelButton(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return dynamic_cast<cBaseUpgradeLevelButton*>(m_widgets->getObject(kFirstLevelId + index));
}

cBaseUpgradeLevelButton* cPageBaseUpgradeSub::findButton(const cBaseUpgradeNode* node) const
{
    for (int i = 0; node && i < m_count; ++i)
        if (cBaseUpgradeLevelButton* button = getLevelButton(i); button && button->getNode() == node)
            return button;
    return nullptr;
}

void cPageBaseUpgradeSub::select(int index)
{
    m_selected = index;
    for (int i = 0; i < m_count; ++i)
        if (cBaseUpgradeLevelButton* button = getLevelButton(i))
            button->setSelected(i == m_selected);
}

void cPageBaseUpgradeSub::setShown(bool shown, bool instant)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_selected = 0;
    for (int i = 0; i < m_count; ++i)
        getLevelButton(i)->setInstant(instant);
    for (guiImageBackground* background : m_backgrounds)
        background->setSkipFade(instant);
    if (shown)
        m_widgets->activateAll();
    else
        m_widgets->deactivateAll();
    for (int i = 0; i < m_count; ++i)
    {
        cBaseUpgradeLevelButton* button = getLevelButton(i);
        button->setInstant(false);
        // From now on an activation marks the branch seen.
        button->setNew(true);
        button->setEnabled(shown);
        button->setSelected(shown && i == 0);
    }
    for (guiImageBackground* background : m_backgrounds)
        background->setSkipFade(false);
}

void cPageBaseUpgradeSub::draw()
{
    m_widgets->draw();
}

bool cPageBaseUpgradeSub::update(float dt)
{
    const int id = m_widgets->update(dt);
    if (id < kFirstLevelId)
        return false;
    select(id - kFirstLevelId);
    return true;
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

const std::wstring& cPageBaseUpgradeSub::getSelectedTitle() const
{
    static const std::wstring kNone;
    const cBaseUpgradeLevelButton* button = getSelectedButton();
    return button ? button->getTitle() : kNone;
}

const std::wstring& cPageBaseUpgradeSub::getSelectedDescription(int level) const
{
    static const std::wstring kNone;
    const cBaseUpgradeLevelButton* button = getSelectedButton();
    return button ? button->getDescription(level) : kNone;
}

void cPageBaseUpgradeSub::setOffset(const Engine::cVector2& origin)
{
    m_widgets->setOffset(origin);
}

bool cPageBaseUpgradeSub::isComplete(const cBaseUpgradeNode* node) const
{
    const cGameState* state = getGameState();
    if (!state)
        return false;
    if (!node)
        return true;
    const cBaseUpgradeLevelButton* button = findButton(node);
    const int index = button ? button->getId() - kFirstLevelId : -1;
    const int bought = index >= 0 ? state->getInt(levelKey(index), -1) : -1;
    if (bought < node->getMaxSubLevel() + 1)
        return false;
    for (int c = 0; c < 4; ++c)
        if (!isComplete(node->getChild(c)))
            return false;
    return true;
}

void cPageBaseUpgradeSub::afterPurchase(cBaseUpgradeLevelButton* button, int level)
{
    cGameState* state = getGameState();
    const std::string id = std::to_string(getWorldNumber(currentWorldIndex())) + "_" + std::to_string(m_branch) + "_" +
                           std::to_string(m_selected) + "_" + std::to_string(level);
    report("buy_upgrade", "upgrade_id", id);
    state->addInt("upgrades_count", 1);
    report("upgrade_count", "count", std::to_string(state->getInt("upgrades_count", 0)));

    cBaseUpgradeNode* node = button->getNode();
    if (level != node->getMaxSubLevel() + 1)
        return;
    cBaseUpgradeLevelButton* following = nullptr;
    for (int c = 0; c < 4; ++c)
    {
        cBaseUpgradeLevelButton* childButton = findButton(node->getChild(c));
        if (!childButton)
            continue;
        childButton->playUnlock();
        state->setInt(levelKey(childButton->getId() - kFirstLevelId), 0);
        if (!following)
            following = childButton;
    }
    button->setSelected(false);
    select(following ? following->getId() - kFirstLevelId : m_selected);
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
            state->setInt(levelKey(own->getId() - kFirstLevelId), ancestor->getLevel());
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
