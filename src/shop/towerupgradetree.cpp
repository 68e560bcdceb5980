// A tower family's upgrade tree in the shop.
#include "shop/towerupgradetree.h"

#include "bank/bankpages.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "shop/towerlevelbutton.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    constexpr int kBackgroundId = 1;
    constexpr int kFirstLevelId = 3;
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
}

cPageTowerSub::cPageTowerSub(int family, Engine::iXML* page, const Engine::cVector2& origin)
    : m_family(family), m_widgets(std::make_unique<guiManager>())
{
    auto* background = new guiImageBackground(kBackgroundId, page, "background");
    m_widgets->add(background);
    m_backgrounds.push_back(background);
    Engine::iXML* towers = nullptr;
    if (page && page->getChild("towers", towers) && towers)
    {
        const cTowersHierarchy* hierarchy = getCurrentTowersHierarchy();
        cNode* root = hierarchy ? hierarchy->getRootNode(family) : nullptr;
        if (root)
            addLevelButtons(root, towers);
        else
            Engine::debugLog("(WW) cPageTowerSub: no tower family %d in the current world's hierarchy", family);
        for (int i = 0; i < m_count; ++i)
            getLevelButton(i)->loadSelection(page);
    }
    m_widgets->setOffset(origin);
    m_widgets->deactivateAll();
    m_widgets->update(kSettle);
}

cPageTowerSub::~cPageTowerSub() = default;

const char* cPageTowerSub::levelKey(int index) const
{
    return formatProfileKey3(kKeyTowerMaxSubLevel, getWorldShopNumber(currentWorldIndex()), m_family, index);
}

void cPageTowerSub::addLevelButtons(cNode* node, Engine::iXML* towers)
{
    cGameState* state = getGameState();
    if (!state || !node)
        return;
    const bool root = m_count == 0;
    auto* button = new cTowerLevelButton(kFirstLevelId + m_count, node, towers, node->getIconName(), root);
    const int stored = state->getInt(levelKey(m_count), -1);
    button->setLevel(root && stored < 0 ? 1 : stored, false);
    m_widgets->add(button);
    ++m_count;
    addLevelButtons(node->getChild(0), towers);
    addLevelButtons(node->getChild(1), towers);
}

cTowerLevelButton* cPageTowerSub::getLevelButton(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return dynamic_cast<cTowerLevelButton*>(m_widgets->getObject(kFirstLevelId + index));
}

cTowerLevelButton* cPageTowerSub::findButton(const cNode* node) const
{
    for (int i = 0; node && i < m_count; ++i)
        if (cTowerLevelButton* button = getLevelButton(i); button && button->getNode() == node)
            return button;
    return nullptr;
}

void cPageTowerSub::select(int index)
{
    m_selected = index;
    for (int i = 0; i < m_count; ++i)
        if (cTowerLevelButton* button = getLevelButton(i))
            button->setSelected(i == m_selected);
}

void cPageTowerSub::setShown(bool shown, bool instant)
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
        getLevelButton(i)->setInstant(false);
    for (guiImageBackground* background : m_backgrounds)
        background->setSkipFade(false);
    for (int i = 0; i < m_count; ++i)
    {
        cTowerLevelButton* button = getLevelButton(i);
        button->setEnabled(shown);
        button->setSelected(shown && i == 0);
    }
}

void cPageTowerSub::draw()
{
    m_widgets->draw();
}

bool cPageTowerSub::update(float dt)
{
    const int id = m_widgets->update(dt);
    if (id == 0)
        return false;
    // Only a level takes the pointer; the background never does.
    if (id < kFirstLevelId)
        return false;
    select(id - kFirstLevelId);
    return true;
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

const std::wstring& cPageTowerSub::getSelectedTitle() const
{
    static const std::wstring kNone;
    const cTowerLevelButton* button = getSelectedButton();
    return button ? button->getTitle() : kNone;
}

const std::wstring& cPageTowerSub::getSelectedDescription(int level) const
{
    static const std::wstring kNone;
    const cTowerLevelButton* button = getSelectedButton();
    return button ? button->getDescription(level) : kNone;
}

void cPageTowerSub::setOffset(const Engine::cVector2& origin)
{
    m_widgets->setOffset(origin);
}

bool cPageTowerSub::isComplete(const cNode* node) const
{
    const cGameState* state = getGameState();
    if (!state)
        return false;
    if (!node)
        return true;
    const cTowerLevelButton* button = findButton(node);
    const int index = button ? button->getId() - kFirstLevelId : -1;
    const int bought = index >= 0 ? state->getInt(levelKey(index), -1) : -1;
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

    const std::string id = std::to_string(getWorldNumber(currentWorldIndex())) + "_" + std::to_string(m_family) + "_" +
                           std::to_string(m_selected) + "_" + std::to_string(next);
    report("buy_upgrade", "upgrade_id", id);
    state->addInt("upgrades_count", 1);
    report("upgrade_count", "count", std::to_string(state->getInt("upgrades_count", 0)));

    if (next == last + 1)
    {
        cTowerLevelButton* following = nullptr;
        for (int c = 0; c < 2; ++c)
        {
            cNode* child = node->getChild(c);
            cTowerLevelButton* childButton = findButton(child);
            if (!childButton)
                continue;
            childButton->playUnlock();
            state->setInt(levelKey(childButton->getId() - kFirstLevelId), 0);
            if (!following)
                following = childButton;
        }
        button->setSelected(false);
        if (following)
            select(following->getId() - kFirstLevelId);
        else
            select(m_selected);
    }
    return true;
}
