// The hero pane's slot views: a deck slot's hero tower, and a deck slot still for sale.
#include "game/towersbar/towerheroslot.h"

#include "common/friendinfo.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "controls/commanderavatar.h"
#include "boundedconvert.h"
#include "convert.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/towerslot.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "shop/collection/additionalslots.h"
#include "xml/xml.h"

namespace
{
    // Draws and hit-tests the hero pane's slots through lazily built price buttons.
    // loadPriceButtons has to run before setTower: it only records each kind's node and price, and
    // getPriceButton builds the button when setTower or selectPreview first asks for that kind.
    // Drawing, hit tests and presses then go through m_shown and m_preview, raw pointers to
    // buttons owned by m_buttons. A slot for sale reads its prices once at construction, follows
    // the balances in update and hands a purchase back to cHeroSlots.
    constexpr int kBuySlotHint = 4;
    // The most a deck slot may cost in stars or coins.
    constexpr unsigned kMaxSlotPrice = 1000000;
    const char* const kSlotBase = "game/slots/tower_hero_slot_base.xml";
}

// --- cTowerHeroSlot ---

cTowerHeroSlot::cTowerHeroSlot(int id, const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta)
    : cTowerHeroSlotBase(id, rankIconDelta, rankDelta)
{
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types.
cTowerHeroSlot::~cTowerHeroSlot() = default;

cTowerHeroSlotPublic* cTowerHeroSlot::getPriceButton(int kind)
{
    if (kind < 0 || kind >= kKinds)
        return nullptr;
    sPendingButton& pending = m_pending[kind];
    // A node still pending means the button was loaded but not built. It takes over the stored
    // price and anchor, then the entry is cleared, so later calls return the same button.
    if (pending.node)
    {
        m_buttons[kind] = std::make_unique<cTowerHeroSlotPublic>(m_id, pending.node);
        m_buttons[kind]->setTowerKind(kind);
        m_buttons[kind]->setPrice(pending.price);
        if (pending.anchored)
            m_buttons[kind]->setAnchor(pending.anchor);
        pending = sPendingButton();
    }
    return m_buttons[kind].get();
}

void cTowerHeroSlot::loadPriceButtons(Engine::iXML* slots, unsigned shopNumber)
{
    if (!slots)
        return;
    // A button's press depth on the screen.
    wstringToFloatWithin(m_depth, slots->getAttribute("deep"), -1000.0f, 1000.0f);
    const cTowersHierarchy* hierarchy = getTowersHierarchy(shopNumber);
    for (int kind = 0; kind < kKinds; ++kind)
    {
        Engine::iXML* child = nullptr;
        // A missing child leaves that kind's earlier button and pending entry as they were.
        if (!slots->getChildAt(static_cast<unsigned>(kind), child, nullptr) || !child)
            continue;
        // The reset below destroys the button, so raw pointers to it are cleared first. The slot
        // then shows nothing until setTower is called again.
        if (m_shown == m_buttons[kind].get())
            m_shown = nullptr;
        if (m_preview == m_buttons[kind].get())
            m_preview = nullptr;
        m_buttons[kind].reset();
        m_pending[kind] = sPendingButton();
        m_pending[kind].node = child;
        m_pending[kind].price = hierarchy ? hierarchy->getHeroTowerPrice(kind) : 0;
        // The slot has one avatar for all kinds, so a later child with an "avatar" node replaces
        // the one loaded before it.
        if (Engine::iXML* avatar = findXmlChild(child, "avatar"))
        {
            m_avatar = std::make_unique<cCommanderAvatar>();
            m_avatar->load(avatar);
        }
    }
}

void cTowerHeroSlot::setSpriteAnchor(int anchor)
{
    setBackgroundAnchor(anchor);
    for (int kind = 0; kind < kKinds; ++kind)
    {
        // A button not built yet cannot take the anchor, so it waits in the pending entry. The
        // separate flag tells an anchor of 0 from one that was never set.
        if (m_buttons[kind])
            m_buttons[kind]->setAnchor(anchor);
        else if (m_pending[kind].node)
        {
            m_pending[kind].anchored = true;
            m_pending[kind].anchor = anchor;
        }
    }
}

void cTowerHeroSlot::setTower(const cHeroTowerProperties* tower)
{
    m_shown = nullptr;
    m_rankIcon = nullptr;
    m_heroIcon = nullptr;
    if (!tower)
        return;
    // The record is kept by pointer and must outlive its use here. It is stored before the kind is
    // checked, because draw reads the -1 to know that the empty background is wanted.
    m_tower = tower;
    if (tower->m_kind == -1)
        return;
    cTowerHeroSlotBase::setTower(tower);
    if (Engine::iXML* base = getExistingXml(kSlotBase))
    {
        wstringToFloatWithin(m_heroIconScale, base->getAttribute("hero_icon_scale"), 0.0f, 100.0f);
        wstringToFloatWithin(m_rankIconScale, base->getAttribute("rank_icon_scale"), 0.0f, 100.0f);
    }
    m_shown = getPriceButton(tower->m_kind);
    if (tower->m_commander.m_kind != 0 && m_avatar)
    {
        m_avatar->setLevel(tower->m_commander.m_level);
        m_avatar->setPicture(tower->m_commander.m_owner.getAvatarSprite());
    }
}

Engine::cVector2 cTowerHeroSlot::anchoredPoint()
{
    Engine::cVector2 p = m_position + m_offset;
    if (m_background)
        m_background->applyAnchorToPoint(p);
    return p;
}

void cTowerHeroSlot::draw()
{
    if (!m_background)
        return;
    const Engine::cVector2 p = m_position + m_offset;
    if (m_preview)
    {
        m_preview->setAnchor(m_backgroundAnchor);
        m_preview->setPosition(p);
        m_preview->draw();
        return;
    }
    // The background sprite carries the anchor: drawing it at an anchored point would anchor
    // twice (an empty slot at the bottom-left would land at the top-left).
    if (!m_tower || m_tower->m_kind == -1)
        m_background->renderAt(p.x, p.y);
    if (m_shown)
    {
        m_shown->setAnchor(m_backgroundAnchor);
        m_shown->setPosition(p);
        m_shown->draw();
    }
    if (m_rankIcon && m_tower)
    {
        // The icon's point is anchored by the background's rule, so the icon's own anchor is set
        // to 0 while it is drawn; otherwise it would be applied a second time. It is put back
        // afterwards.
        Engine::cVector2 q = p + m_rankIconOffset;
        m_background->applyAnchorToPoint(q);
        m_rankIcon->setFrame(m_tower->m_rank);
        const uint32_t anchor = m_rankIcon->getAnchor();
        m_rankIcon->setAnchor(0);
        m_rankIcon->renderTransformed(q.x, q.y, 0.0f, m_rankIconScale, 0.0f);
        m_rankIcon->setAnchor(anchor);
    }
}

bool cTowerHeroSlot::isInside(const Engine::cVector2& point)
{
    if (m_shown)
    {
        // The button keeps the position of its last draw, so it is moved first in case the pane
        // has slid since.
        placeShownButton();
        return m_shown->isInside(point);
    }
    if (!m_background)
        return false;
    // The sprite stands at the slot only for the test; its own position is restored so that the
    // test leaves no trace.
    const Engine::cVector2 own = m_background->getPosition();
    m_background->setPosition(m_position + m_offset);
    const bool inside = m_background->isInside(point, Engine::cVector2());
    m_background->setPosition(own);
    return inside;
}

bool cTowerHeroSlot::setPressed(bool down)
{
    return m_shown ? m_shown->setPressed(down) : false;
}

void cTowerHeroSlot::setMouseOver(bool over)
{
    guiObject::setMouseOver(over);
    if (m_shown)
        m_shown->setMouseOver(over);
}

void cTowerHeroSlot::setPrice(int price)
{
    if (m_shown)
        m_shown->setPrice(price);
}

void cTowerHeroSlot::getScreenPoint(Engine::cVector2& out)
{
    out = anchoredPoint();
}

void cTowerHeroSlot::setHeroCollection(bool on)
{
    if (m_shown)
    {
        m_shown->setEnabled(!on);
        m_shown->setShowPrice(!on);
    }
    // The slot itself stays enabled in both modes; only the button inside it is switched.
    setEnabled(true);
}

void cTowerHeroSlot::selectPreview(int kind)
{
    // A kind without a button gives null as well, and draw then falls back to the slot's own hero.
    // For the slot's own kind the preview is the same object as m_shown, so hiding the price
    // affects both.
    m_preview = kind == -1 ? nullptr : getPriceButton(kind);
    if (m_preview)
        m_preview->setShowPrice(false);
}

void cTowerHeroSlot::placeShownButton()
{
    if (!m_shown)
        return;
    m_shown->setAnchor(m_backgroundAnchor);
    m_shown->setPosition(m_position + m_offset);
}

// --- cHeroTowerSlotAdditional ---

cHeroTowerSlotAdditional::cHeroTowerSlotAdditional(int id, Engine::iXML* hero, const char* templateName, int index)
    : guiButtonEx(id, hero, templateName), m_index(index)
{
    Engine::iXML* settings = findXmlChild(hero, "slots_settings");
    if (!settings)
        return;
    const int bought = cAdditionalSlotInHeroDeck::countBoughtFlags();
    Engine::iXML* entry = nullptr;
    if (Engine::iXML* slots = findXmlChild(settings, "additional_slots"); slots && index >= 0 &&
                                                                            slots->getChildAt(static_cast<unsigned>(index), entry, nullptr) && entry)
    {
        // A price shown and paid as an int.
        wstringToUIntWithin(m_priceStars, entry->getAttribute("price_stars"), 0u, kMaxSlotPrice);
        wstringToUIntWithin(m_priceCoins, entry->getAttribute("price_coins"), 0u, kMaxSlotPrice);
    }
    // Slots are sold in order: with 2 bought, index 2 is the one on sale and index 3 is locked.
    if (bought == index)
    {
        if (m_priceStars != 0)
            setState(kForStars);
        // Checked after the stars, so the coin state is the one that remains when both prices are
        // set.
        if (m_priceCoins != 0)
            setState(kForCoins);
    }
    else
    {
        setState(kLocked);
        setEnabled(false);
    }
    if (m_state != kLocked)
        setText(intToWString(static_cast<int>(m_state == kForCoins ? m_priceCoins : m_priceStars)), 0);
}

int cHeroTowerSlotAdditional::update(float dt)
{
    cTutorialManager* tutorials = getTutorialManager();
    const cTutorial* hint = tutorials ? tutorials->getTutorial(kBuySlotHint) : nullptr;
    setGlow(m_state == kForStars && hint && hint->getStep() == 1);
    if (const cGameState* state = getGameState())
    {
        // The balance is widened to a signed 64-bit value, so a negative one compares as negative
        // instead of turning into a huge unsigned number. With both prices set the coin check runs
        // last and decides.
        if (m_priceStars != 0)
            setEnabled(static_cast<int64_t>(state->getStars()) >= m_priceStars);
        if (m_priceCoins != 0)
            setEnabled(static_cast<int64_t>(state->getCoins()) >= m_priceCoins);
    }
    return guiButtonEx::update(dt);
}

void cHeroTowerSlotAdditional::requestPurchase(cHeroSlots* slots)
{
    if (!slots)
        return;
    if (m_state == kForStars)
        slots->requestPurchase(true, m_priceStars, m_index);
    else if (m_state == kForCoins)
        slots->requestPurchase(false, m_priceCoins, m_index);
}
