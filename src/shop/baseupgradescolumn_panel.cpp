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

#include <algorithm>
#include <cstdint>

namespace
{
    constexpr int kBuyId = 1;
    constexpr int kBuyWithCoinsId = 2;
    constexpr int kAccelerateId = 3;
    constexpr int kBranchB = 1, kBranchD = 3;
    // The "pages" children read, in the order of the branch pages: A, B and D.
    constexpr int kPageChildren[] = {0, 1, 3};

    cPageBaseUpgrade* ownerOf(guiButton* button, guiActionListener listener, const char* type)
    {
        return button ? reinterpret_cast<cPageBaseUpgrade*>(button->getData(type, listener)) : nullptr;
    }

    void setShownAndEnabled(guiObject* widget, bool on)
    {
        if (!widget)
            return;
        widget->setVisible(on);
        widget->setEnabled(on);
    }
}

void cPageBaseUpgrade::loadPanel(Engine::iXML* panel)
{
    m_title = new guiText(0, panel, "info_title");
    m_description = new guiText(0, panel, "info_description");
    m_unavailable = new guiText(0, panel, "info_unavailable");
    m_buyButton = new cPriceButton(kBuyId, panel, "btn_buy_base_upgrade");
    m_accelerateButton = new cPriceButton(kAccelerateId, panel, "btn_accelerate_base_upgrade");
    m_stars = new cBaseUpgradeStars(0, panel, "info_stars");
    for (guiObject* widget : {static_cast<guiObject*>(m_title), static_cast<guiObject*>(m_description),
                              static_cast<guiObject*>(m_unavailable), static_cast<guiObject*>(m_buyButton),
                              static_cast<guiObject*>(m_accelerateButton), static_cast<guiObject*>(m_stars)})
        m_widgets->add(widget);
    m_starsHome = m_stars->getPosition();
    for (cPriceButton* button : {m_buyButton, m_accelerateButton})
    {
        button->addActionListener("press", &cPageBaseUpgrade::onBuyPressed, reinterpret_cast<intptr_t>(this));
        button->addActionListener("release", &cPageBaseUpgrade::onBuyReleased, reinterpret_cast<intptr_t>(this));
        button->addActionListener("unhover", &cPageBaseUpgrade::onBuyReleased, reinterpret_cast<intptr_t>(this));
    }
    // The battle's panels offer the acceleration of a reloading item; the shop does not.
    m_accelerateButton->setVisible(false);
}

cPageBaseUpgrade::cPageBaseUpgrade(Engine::iXML* page, const Engine::cVector2& origin) : m_widgets(std::make_unique<guiManager>())
{
    Engine::iXML* panel = nullptr;
    if (!page || !page->getChild("page_base_upgrades", panel) || !panel)
    {
        Engine::debugLog("(WW) cPageBaseUpgrade: no \"page_base_upgrades\": the base-upgrades column shows nothing");
        return;
    }
    loadPanel(panel);
    Engine::iXML* pages = nullptr;
    if (page->getChild("pages", pages) && pages)
        for (int index : kPageChildren)
        {
            Engine::iXML* branch = nullptr;
            if (pages->getChildAt(static_cast<unsigned>(index), branch, nullptr) && branch)
                m_branches.push_back(new cPageBaseUpgradeSub(index, branch, origin));
        }
    m_widgets->setOffset(origin);
}

cPageBaseUpgrade::~cPageBaseUpgrade()
{
    for (cPageBaseUpgradeSub* branch : m_branches)
        delete branch;
}

void cPageBaseUpgrade::onBuyPressed(guiButton* button)
{
    cPageBaseUpgrade* page = ownerOf(button, &cPageBaseUpgrade::onBuyPressed, "press");
    if (!page || !page->m_stars || !page->m_buyButton)
        return;
    page->m_stars->setPosition(page->m_stars->getPosition() + page->m_buyButton->getPressedOffset());
}

void cPageBaseUpgrade::onBuyReleased(guiButton* button)
{
    cPageBaseUpgrade* page = ownerOf(button, &cPageBaseUpgrade::onBuyReleased, "release");
    if (!page)
        page = ownerOf(button, &cPageBaseUpgrade::onBuyReleased, "unhover");
    if (page && page->m_stars)
        page->m_stars->setPosition(page->m_starsHome);
}

cPageBaseUpgradeSub* cPageBaseUpgrade::getSelectedBranch() const
{
    return m_selected >= 0 && m_selected < static_cast<int>(m_branches.size()) ? m_branches[m_selected] : nullptr;
}

void cPageBaseUpgrade::selectBranch(int position, bool instant)
{
    m_selected = position;
    for (size_t i = 0; i < m_branches.size(); ++i)
        m_branches[i]->setShown(static_cast<int>(i) == m_selected, instant);
    refresh();
    update(0.0f);
}

void cPageBaseUpgrade::refresh()
{
    cPageBaseUpgradeSub* branch = getSelectedBranch();
    cBaseUpgradeNode* node = branch ? branch->getSelectedNode() : nullptr;
    if (!node)
        return;
    const int level = node->getLevel();
    const int last = node->getMaxSubLevel();
    if (m_title)
    {
        m_title->setVisible(true);
        m_title->setText(branch->getSelectedTitle());
    }
    if (m_description)
    {
        m_description->setVisible(true);
        m_description->setText(branch->getSelectedDescription(level));
    }
    const int price = node->m_shopPrice[static_cast<int>(static_cast<uint32_t>(level) % 3u)];
    if (m_accelerateButton)
    {
        m_accelerateButton->setVisible(false);
        if ((node->getBranch() == kBranchB || node->getBranch() == kBranchD) && node->getDepth() > 0)
            m_accelerateButton->setPrice(node->getAccelerationCoinCost(static_cast<int>(static_cast<uint32_t>(level - 1) % 3u)));
    }
    if (m_unavailable)
        m_unavailable->setVisible(false);
    const bool buyable = level >= 0 && level <= last;
    if (m_buyButton)
    {
        m_buyButton->setPrice(price);
        setShownAndEnabled(m_buyButton, buyable);
        const cGameState* state = getGameState();
        if (buyable && (!state || state->getStars() < price))
            m_buyButton->setEnabled(false);
        m_buyButton->updateLayer();
    }
    setShownAndEnabled(m_stars, buyable);
    if (m_stars)
        m_stars->setStars(node, std::max(level, 0), level > last ? 0 : 1);
}

void cPageBaseUpgrade::draw()
{
    m_widgets->draw();
    for (cPageBaseUpgradeSub* branch : m_branches)
        branch->draw();
}

void cPageBaseUpgrade::setOffset(const Engine::cVector2& origin)
{
    m_widgets->setOffset(origin);
    for (cPageBaseUpgradeSub* branch : m_branches)
        branch->setOffset(origin);
}

int cPageBaseUpgrade::getCompletionPercent() const
{
    if (m_branches.empty())
        return 0;
    int complete = 0;
    for (const cPageBaseUpgradeSub* branch : m_branches)
        if (branch->isComplete(branch->getLevelButton(0) ? branch->getLevelButton(0)->getNode() : nullptr))
            ++complete;
    return complete * 100 / static_cast<int>(m_branches.size());
}

bool cPageBaseUpgrade::update(float dt)
{
    for (size_t i = 0; i < m_branches.size(); ++i)
        if (m_branches[i]->update(dt) && static_cast<int>(i) == m_selected)
            refresh();
    const int clicked = m_widgets->update(dt);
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
