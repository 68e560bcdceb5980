// The tower information panel's upgrade, supply and commander buttons.
#include "controls/towerinfobuttons.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/perks.h"
#include "common/profilekeys.h"
#include "controls/friendavatar.h"
#include "convert.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxwebsprite.h"
#include "gui/glow.h"
#include "gui/guimanager.h"
#include "xml/xml.h"

namespace
{
    // Commands of the private manager are separate from the panel's ids; update turns this one
    // into the button's own id.
    constexpr int kPriceBackCommand = 1;
    // The stock counters a supply button can show: "autorepairs" to "level_up_to_max".
    constexpr int kFirstStockKey = 28;
    constexpr int kLastStockKey = 33;
}

// --- cUpgradeButton ---

cUpgradeButton::cUpgradeButton(int id, Engine::iXML* node, const char* childName)
    : cPriceButton(id, node, childName), m_manager(std::make_unique<guiManager>())
{
    m_checkMoney = false;
    Engine::iXML* child = nullptr;
    Engine::iXML* back = nullptr;
    // Without a "price_back" child the pointer stays null and the manager stays empty, so the
    // other methods test the pointer but can use the manager freely.
    if (node && childName && node->getChild(childName, child) && child->getChild("price_back", back))
    {
        m_priceBack = new guiButton(kPriceBackCommand, child, "price_back");
        // The position from the template is kept as an offset from the face, because draw
        // overwrites the button's position. With an offset of (10, 40) and the face at (200, 300),
        // the price back is drawn at (210, 340).
        m_priceBackOffset = m_priceBack->getPosition();
        m_manager->add(m_priceBack);
    }
}

cUpgradeButton::~cUpgradeButton()
{
    m_manager.reset();
}

int cUpgradeButton::update(float dt)
{
    const int result = cPriceButton::update(dt);
    // Both updates run on every call, since the base result is taken first. A click on the price
    // back then replaces that result by m_id, so the owner sees one button.
    return m_manager->update(dt) == kPriceBackCommand ? m_id : result;
}

bool cUpgradeButton::isInside(const Engine::cVector2& point)
{
    // A button whose template lacked its child has no price back to test.
    return guiButton::isInside(point) || (m_priceBack && m_priceBack->isInside(point));
}

void cUpgradeButton::draw()
{
    // This return comes before beginRender, so the glow's begin and end stay paired. A new early
    // return further down would have to call endRender itself.
    if (!m_currentLayer)
        return;
    m_glow->beginRender();
    checkMoney();
    const Engine::cVector2 p = facePoint();
    // Only the guiButton part is drawn here. The price follows separately below, so that hero mode
    // can leave it out.
    guiButton::draw();
    // The tower the upgrade builds, over the face.
    if (m_icon)
    {
        // The frame is chosen again at each draw from the strip's length, the rank and the
        // disabled state, so changes to m_iconRank or m_enabled show at once.
        m_icon->setFrame(perkIconFrame(m_icon->getFramesCount(), m_iconRank, !m_enabled));
        const Engine::cVector2 at = p + m_icon->getPosition();
        m_icon->renderAt(at.x, at.y);
    }
    // Hero mode without a rank icon draws neither the icon nor the price.
    if (m_heroMode)
    {
        if (m_rankIcon)
        {
            const uint32_t anchor = m_rankIcon->getAnchor();
            m_rankIcon->setAnchor(0);
            const Engine::cVector2 at = p + m_rankIcon->getPosition();
            m_rankIcon->renderAt(at.x, at.y);
            m_rankIcon->setAnchor(anchor);
        }
    }
    else
    {
        if (m_priceBack)
        {
            // The price back is moved along with the face at each draw, and isInside tests it at
            // the place where it was last put.
            m_priceBack->setPosition(p + m_priceBackOffset);
            m_priceBack->setEnabled(m_enabled);
            m_priceBack->draw();
        }
        if (m_priceFont)
            m_priceFont->renderAt(p + m_priceFont->getPosition());
    }
    m_glow->endRender();
}

// --- cSupplyButtonWithCounter ---

cSupplyButtonWithCounter::cSupplyButtonWithCounter(int id, Engine::iXML* node, const char* childName)
    : cPriceButton(id, node, childName)
{
    Engine::iXML* child = nullptr;
    Engine::iXML* counter = nullptr;
    // A template without "counter" leaves the font null; draw and showCount then skip the number
    // and the rest works as a price button.
    if (node && childName && node->getChild(childName, child) && child->getChild("counter", counter))
        m_counterFont = std::make_unique<gfxFont>(counter);
}

cSupplyButtonWithCounter::~cSupplyButtonWithCounter() = default;

void cSupplyButtonWithCounter::draw()
{
    cPriceButton::draw();
    if (m_currentLayer && m_counterFont)
        m_counterFont->renderAt(facePoint() + m_counterFont->getPosition());
}

void cSupplyButtonWithCounter::showCount(int keyIndex)
{
    const cGameState* state = getGameState();
    // Any failed test leaves the text that was shown before; it is not cleared.
    if (keyIndex < kFirstStockKey || keyIndex > kLastStockKey || !state || !m_counterFont)
        return;
    // The number is read once, at this call, and draw only repeats the text, so the owner must
    // call again after the stock changes. A counter that does not exist yet shows as 0.
    m_counterFont->setText(intToWString(state->getInt(getProfileKeyName(keyIndex), 0)));
}

// --- cCommanderButton ---

cCommanderButton::cCommanderButton(int id, Engine::iXML* node, const char* childName) : guiButtonEx(id, node, childName)
{
    Engine::iXML* child = nullptr;
    Engine::iXML* avatar = nullptr;
    if (node && childName && node->getChild(childName, child) && child->getChild("avatar", avatar))
    {
        m_avatar = std::make_unique<cFriendAvatar>();
        m_avatar->load(avatar);
    }
}

cCommanderButton::~cCommanderButton() = default;

void cCommanderButton::setCommander(const cHeroTowerProperties* tower)
{
    if (!getGameState())
        return;
    // A commander's kind says whether there is one (kind 0 is none); its level counts from 0,
    // so a new commander has level 0 and still shows.
    if (tower && tower->m_commander.m_kind != 0)
    {
        if (m_avatar)
            m_avatar->setPicture(tower->m_commander.m_owner.getAvatarSprite());
        setVisible(true);
    }
    else
        setVisible(false);
    // The button ends up disabled in both cases, because draw takes the disabled state as its sign
    // to show the picture instead of the button's face.
    setEnabled(false);
}

void cCommanderButton::draw()
{
    if (!getGameState())
        return;
    if (m_enabled && m_visible)
        guiButtonEx::draw();
    if (m_avatar && !m_enabled)
    {
        // The avatar has a position of its own, so it is set again before each drawing to follow
        // the button and its offset.
        m_avatar->setPosition(getPosition() + m_offset);
        m_avatar->draw();
    }
}
