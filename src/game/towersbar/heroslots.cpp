// The hero pane: deck slot views, presses, drops in hero collection, buying slots, and the deck
// kept for the battle.
#include "game/towersbar/heroslots.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmldocuments.h"
#include "controls/notification.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "file/binaryvalues.h"
#include "game/towersbar/buyheroslots.h"
#include "game/towersbar/notenoughdlg.h"
#include "game/towersbar/slotavailability.h"
#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towerheroslot.h"
#include "game/towersbar/towersbar.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "signals.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>

namespace
{
    // Lays out the hero deck as a row of views and handles what the player does with them. The
    // game state holds the heroes by slot number from 1, while m_deck is this pane's own copy,
    // indexed from 0 and exchanged through storeToGameState and loadFromGameState. createSlotViews
    // is the central step: it derives the number of open slots from the layout and the profile,
    // then rebuilds the views, so changes to the deck or to bought slots end there. Views 1 to
    // m_count are open slots, and in hero collection the higher numbers are slots for sale.
    // Presses come in through processInput, dropped towers through collectTower, and purchases
    // through requestPurchase and its dialogs.
    constexpr int kBuySlotHint = 4;
    constexpr int kSlotsAchievement = 12;

    // The slots of the deck as the running battle keeps them, for the game state's save.
    const cHeroSlots* s_battleSlots = nullptr;

    // Handed to the game state as a plain function, which is why the current pane is kept in a
    // static pointer.
    const std::vector<cHeroTowerProperties>* battleDeck()
    {
        return s_battleSlots ? &s_battleSlots->getDeck() : nullptr;
    }

    // The entries of "hero_towers_additional": one number every two characters.
    std::vector<int> additionalEntries()
    {
        std::vector<int> entries;
        const cGameState* state = getGameState();
        if (!state)
            return entries;
        const std::string text = state->getString(getProfileKeyName(kKeyHeroTowersAdditional), "");
        // Steps over the separators: "1 0 1 " is read at 0, 2 and 4 and gives 1, 0, 1. A character
        // other than '1' counts as 0.
        for (size_t i = 0; i < text.size(); i += 2)
            entries.push_back(text[i] == '1' ? 1 : 0);
        return entries;
    }
}

cHeroSlots::cHeroSlots(Engine::iXML* barRoot)
    : m_views(std::make_unique<guiManager>()), m_deck(std::make_unique<std::vector<cHeroTowerProperties>>()), m_barRoot(barRoot)
{
    // The dialogs get this pane while it is still being built, and their constructor only stores
    // the pointer.
    m_buyByStars = std::make_unique<cBuyHeroSlotsByStars>(this);
    m_buyByCoins = std::make_unique<cBuyHeroSlotsByCoins>(this);
    m_slotAvailability = std::make_unique<cSlotAvailability>();

    Engine::iXML* hero = findXmlChild(findNodeForCurrentWorld(barRoot), "hero");
    if (hero)
    {
        if (findXmlChild(hero, "slot"))
            m_background = std::make_unique<gfxSprite>(hero, "slot");
        m_startPos = readXmlPoint(hero, "start_pos");
        m_visibleOffset = readXmlPoint(hero, "visible_offset");
        m_iconsDelta = readXmlPoint(hero, "icons_delta");
        m_rankDelta = readXmlPoint(hero, "rank_delta");
        m_rankIconDelta = readXmlPoint(hero, "rank_icon_delta");
        // A corner compared only for equality.
        wstringToIntWithin(m_anchor, hero->getAttribute("anchor"), INT_MIN, INT_MAX);
        if (Engine::iXML* settings = findXmlChild(hero, "slots_settings"))
        {
            // A count past the slots stays past them and is told below.
            wstringToIntWithin(m_total, settings->getAttribute("slots_total"), -1, kMostDeckSlots + 1);
            wstringToIntWithin(m_baseCount, settings->getAttribute("slots_in_use"), 0, kMostDeckSlots);
        }
    }
    if (m_total < 0 || m_total > kMostDeckSlots)
    {
        Engine::debugLog("(EE) hero slots: slots_total %d out of 0..%d", m_total, kMostDeckSlots);
        m_total = std::clamp(m_total, 0, kMostDeckSlots);
    }
    // Keeps 0 <= m_baseCount <= m_total, which the count of slots for sale relies on.
    m_baseCount = std::clamp(m_baseCount, 0, m_total);

    // Without the node the profile's entries are left alone: their number belongs to the file.
    if (cGameState* state = hero ? getGameState() : nullptr)
    {
        const char* key = getProfileKeyName(kKeyHeroTowersAdditional);
        if (std::string(state->getString(key, "")).empty())
        {
            // One entry for each slot that has to be bought. With 3 slots in use of 5 the text is
            // "0 0 ", which additionalEntries reads as two unbought slots. A text already in the
            // profile is kept, since it holds the purchases.
            std::string zeros;
            for (int i = m_baseCount; i < m_total; ++i)
                zeros += "0 ";
            state->setString(key, zeros.c_str());
        }
    }
    // Sized for the total, though loadFromGameState fills just the open slots; slot n is entry n -
    // 1.
    m_deck->resize(static_cast<size_t>(m_total));
    // The deck copy is taken now as well, so that the game state never saves an empty deck
    // for the battle before the mission loads it.
    createSlotViews();
    loadFromGameState();
    // Registered after the deck has been filled, so the first reader finds real entries.
    s_battleSlots = this;
    cGameState::setBattleHeroTowersSource(&battleDeck);
    if (cGameState* state = getGameState())
        state->getHeroTowersChangedSignal().connect(this, &cHeroSlots::onHeroTowersChanged);
}

cHeroSlots::~cHeroSlots()
{
    if (cGameState* state = getGameState())
        state->getHeroTowersChangedSignal().disconnect(this, &cHeroSlots::onHeroTowersChanged);
    // If another pane has registered itself since, its registration must stay.
    if (s_battleSlots == this)
    {
        s_battleSlots = nullptr;
        cGameState::setBattleHeroTowersSource(nullptr);
    }
    // The views hold a pointer to the m_background sprite, so they are dropped here before the
    // members go.
    m_views.reset();
}

void cHeroSlots::onHeroTowersChanged(std::uint32_t)
{
    createSlotViews();
}

void cHeroSlots::setNotEnough(std::unique_ptr<cNotEnoughDlg> dialog)
{
    m_notEnough = std::move(dialog);
}

int cHeroSlots::countFilled() const
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
    int filled = 0;
    // A kind of -1 marks an empty slot. Slots past m_count aren't looked at, even if the game
    // state holds something there.
    for (int slot = 1; slot <= m_count; ++slot)
        if (state->getSlotHeroTower(slot).m_kind != -1)
            ++filled;
    return filled;
}

bool cHeroSlots::canDrag() const
{
    // An open purchase dialog or notice blocks the slots; processInput checks this too.
    if (m_buyByStars && m_buyByStars->isVisible())
        return false;
    if (m_buyByCoins && m_buyByCoins->isVisible())
        return false;
    return !(m_notEnough && m_notEnough->isVisible());
}

cTowerHeroSlot* cHeroSlots::getSlotView(int slot)
{
    // Numbers above m_count belong to the slots for sale, which are views of another class.
    return slot >= 1 && slot <= m_count ? dynamic_cast<cTowerHeroSlot*>(m_views->getObject(slot)) : nullptr;
}

bool cHeroSlots::setUpView(cTowerHeroSlot* view, int slot, const cHeroTowerProperties& tower, Engine::iXML* slots)
{
    (void)slot;
    view->loadPriceButtons(slots, tower.m_shopNumber);
    view->setTower(&tower);
    // Lent to the view and still owned by this pane; null when the layout has no "slot" node.
    view->setBackground(m_background.get());
    view->setSpriteAnchor(m_anchor);
    const cGameState* state = getGameState();
    view->setHeroCollection(state && state->isHeroCollection());
    return true;
}

// Throws the old views away and builds new ones, so a view pointer obtained earlier must not be
// used after this call.
void cHeroSlots::createSlotViews()
{
    cGameState* state = getGameState();
    const std::vector<int> entries = additionalEntries();
    const int bought = static_cast<int>(std::count(entries.begin(), entries.end(), 1));
    // With 3 base slots, entries 1 and 0 and a total of 5, this gives 3 + 1 = 4 open slots. The
    // cap holds even if the profile has more entries than the layout allows.
    m_count = std::min(m_baseCount + bought, m_total);
    m_views->clear();
    if (!state)
        return;
    const bool collection = state->isHeroCollection();
    // Hero collection shows the whole row, for sale or not; otherwise only filled slots take up
    // room.
    const int n = collection ? m_total : countFilled();
    // Places the row so that its last view lands on m_startPos. With 3 views, a start of 300 and a
    // delta of 50, they stand at 200, 250 and 300.
    Engine::cVector2 position = m_startPos - m_iconsDelta * static_cast<float>(n - 1);
    for (int slot = 1; slot <= m_count; ++slot)
    {
        const cHeroTowerProperties& tower = state->getSlotHeroTower(slot);
        Engine::iXML* slots = findXmlChild(findWorldNode(m_barRoot, tower.m_shopNumber), "slots");
        if (!slots)
        {
            Engine::debugLog("(EE) hero slots: no tower slots for shop number %u", tower.m_shopNumber);
            return;
        }
        auto* view = new cTowerHeroSlot(slot, m_rankIconDelta, m_rankDelta);
        setUpView(view, slot, tower, slots);
        view->setPosition(position);
        m_views->add(view);
        // A hidden empty slot doesn't advance the position, so the next filled slot takes its
        // place and the row has no gap.
        if (tower.m_kind == -1 && !collection)
            view->setVisible(false);
        else
            position = position + m_iconsDelta;
    }
    if (collection)
    {
        // Positions of the unbought entries, so that a purchase marks the right one. For entries
        // 1, 0, 0 this is {1, 2}, and the first slot for sale gets index 1.
        std::vector<int> zeros;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == 0)
                zeros.push_back(static_cast<int>(i));
        Engine::iXML* hero = findXmlChild(findNodeForCurrentWorld(m_barRoot), "hero");
        for (int j = 0; j < m_total - m_count; ++j)
        {
            const int index = j < static_cast<int>(zeros.size()) ? zeros[static_cast<size_t>(j)] : static_cast<int>(zeros.size());
            // Ids go on after the open slots: with 4 open of 6 they are 5 and 6, which
            // processInput tells apart from deck slots by comparing with m_count.
            auto* view = new cHeroTowerSlotAdditional(m_count + 1 + j, hero, "slot_additional", index);
            view->addActionListener("release", &cHeroSlots::onAdditionalRelease, reinterpret_cast<intptr_t>(this));
            view->setAnchor(m_anchor);
            view->setPosition(position);
            m_views->add(view);
            position = position + m_iconsDelta;
        }
        // 4 open slots of 5 report 80 percent. The check on m_total prevents a division by zero.
        if (cNotification* notification = getNotification(); notification && m_total > 0)
            notification->setAchievementProgress(kSlotsAchievement, static_cast<float>(m_count) * 100.0f / static_cast<float>(m_total));
    }
    // The new views don't know how far the pane has moved, so the remembered offset is applied
    // again.
    m_views->setOffset(m_paneOffset);
}

void cHeroSlots::onAdditionalRelease(guiButton* button)
{
    auto* view = dynamic_cast<cHeroTowerSlotAdditional*>(reinterpret_cast<guiObject*>(button));
    if (!view)
        return;
    // The data is the pane pointer registered in createSlotViews.
    view->requestPurchase(reinterpret_cast<cHeroSlots*>(view->getData("release", &cHeroSlots::onAdditionalRelease)));
}

void cHeroSlots::requestPurchase(bool withStars, unsigned price, int index)
{
    if (withStars)
    {
        const cGameState* state = getGameState();
        // Compared in 64 bits, because comparing int with unsigned would turn a negative balance
        // into a huge one.
        if (state && static_cast<int64_t>(state->getStars()) < static_cast<int64_t>(price))
        {
            if (m_notEnough)
                m_notEnough->showFor(cBuyHeroSlotsDlgBase::kStars);
            return;
        }
        // Index and price go in before show, since the dialog's buy works from these stored
        // values.
        m_buyByStars->setIndex(index);
        m_buyByStars->fill(static_cast<int>(price), cBuyHeroSlotsDlgBase::kStars);
        m_buyByStars->show();
        return;
    }
    // A short coin balance isn't checked here; it shows up when the player confirms, and
    // payForSlot then opens the bank page.
    m_buyByCoins->setIndex(index);
    m_buyByCoins->fill(static_cast<int>(price), cBuyHeroSlotsDlgBase::kCoins);
    m_buyByCoins->show();
}

void cHeroSlots::showSlotAvailability(int level)
{
    if (m_slotAvailability)
        m_slotAvailability->showLevel(level);
}

void cHeroSlots::updateBuySlotHint()
{
    cTutorialManager* tutorials = getTutorialManager();
    if (!tutorials)
        return;
    // The hint applies when every open slot is filled and at least one is left to buy: 3 filled of
    // 3 open with a total of 5 enables it, 2 filled of 3 doesn't.
    const bool enabled = m_count == countFilled() && m_total - m_count > 0;
    tutorials->setEnabled(kBuySlotHint, enabled);
    cTutorial* hint = tutorials->getTutorial(kBuySlotHint);
    if (!hint && enabled)
        hint = tutorials->createTutorial(kBuySlotHint);
    // Only ever raises the step to 1, so a step of 2 set by the star purchase isn't undone on the
    // next frame.
    if (hint && hint->getStep() < 1)
        hint->setStep(1);
}

int cHeroSlots::processInput(float dt)
{
    // Runs before the input check, so the hint stays up to date while a dialog blocks the slots.
    updateBuySlotHint();
    if (!canDrag() || !m_inputEnabled)
        return -1;
    m_selectedShopNumber = -1;
    const int pressed = m_views->update(dt);
    // Slots for sale have numbers above m_count and react through their own release listener
    // instead.
    if (pressed < 1 || pressed > m_count)
        return -1;
    cTowerHeroSlot* view = getSlotView(pressed);
    const cHeroTowerProperties* tower = view ? view->getTower() : nullptr;
    if (!tower)
        return -1;
    view->getScreenPoint(m_tipPoint);
    m_selectedShopNumber = static_cast<int>(tower->m_shopNumber);
    // The slot number is stored negated: a press on slot 2 stores -2.
    if (cGameState* state = getGameState())
        state->setSelectedSlot(-pressed);
    // An empty slot also answers -1, like no press at all, but by then the selected slot and the
    // tip point have been set.
    return tower->m_kind;
}

void cHeroSlots::draw()
{
    m_views->draw();
}

void cHeroSlots::setOffset(const Engine::cVector2& offset)
{
    // Remembered because createSlotViews has to give it to the views it builds later.
    m_paneOffset = offset;
    m_views->setOffset(offset);
}

void cHeroSlots::getFirstSlotPoint(Engine::cVector2& out)
{
    // Without an open first slot the caller's point is left as it was.
    if (cTowerHeroSlot* view = m_count > 0 ? getSlotView(1) : nullptr)
        view->getScreenPoint(out);
}

bool cHeroSlots::showDropPreview(cTowerBase* tower, const Engine::cVector2& point)
{
    cGameState* state = getGameState();
    if (!tower || !state)
        return false;
    const cHeroTowerProperties& dragged = tower->getHeroProperties();
    Engine::iXML* slots = findXmlChild(findWorldNode(m_barRoot, dragged.m_shopNumber), "slots");
    bool hit = false;
    for (int slot = 1; slot <= m_count; ++slot)
    {
        cTowerHeroSlot* view = getSlotView(slot);
        if (!view)
            continue;
        // Only the first slot under the point gets the preview; the others are reset in the same
        // pass, so moving from slot to slot leaves no old preview behind. Without a "slots" node
        // for the dragged tower nothing is hit.
        if (!hit && slots && view->isInside(point))
        {
            hit = true;
            // The view keeps the slot's own hero but loads its buttons from the dragged tower's
            // node, so that the dragged kind can be previewed.
            setUpView(view, slot, state->getSlotHeroTower(slot), slots);
            view->setOffset(m_paneOffset);
            view->placeShownButton();
            view->selectPreview(tower->getKind());
        }
        else
            view->selectPreview(-1);
    }
    return hit;
}

void cHeroSlots::clearDropPreview()
{
    for (int slot = 1; slot <= m_count; ++slot)
        if (cTowerHeroSlot* view = getSlotView(slot))
            view->selectPreview(-1);
}

bool cHeroSlots::collectTower(cTowerBase* tower, const Engine::cVector2& point)
{
    cGameState* state = getGameState();
    if (!state || !state->isHeroCollection() || !tower)
        return false;
    for (int slot = 1; slot <= m_count; ++slot)
    {
        cTowerHeroSlot* view = getSlotView(slot);
        if (!view || !view->isInside(point))
            continue;
        // Both sides are copied before the exchange, because the tower leaves the field and the
        // slot's entry is overwritten below.
        const cHeroTowerProperties collected = tower->getHeroProperties();
        const cHeroTowerProperties former = state->getSlotHeroTower(slot);
        // The dropped tower leaves the field; the slot's former hero, if any, stands there.
        if (cTowersManager* towers = getTowersManager())
            towers->swapInHeroTower(tower, former);
        state->setSlotHeroTower(slot, collected);
        // Destroys the view that was hit, so the loop must end here.
        createSlotViews();
        m_collected = true;
        return true;
    }
    return false;
}

void cHeroSlots::storeToGameState(bool rebuild)
{
    // Copies the deck into the open slots. The second bound protects the index should m_count
    // exceed the deck's size.
    if (cGameState* state = getGameState())
        for (int slot = 1; slot <= m_count && slot <= static_cast<int>(m_deck->size()); ++slot)
            state->setSlotHeroTower(slot, (*m_deck)[static_cast<size_t>(slot - 1)]);
    // The caller can leave the views as they are by passing false.
    if (rebuild)
        createSlotViews();
}

void cHeroSlots::loadFromGameState()
{
    // The reverse of storeToGameState. Deck entries past the open slots keep what they had.
    if (cGameState* state = getGameState())
        for (int slot = 1; slot <= m_count && slot <= static_cast<int>(m_deck->size()); ++slot)
            (*m_deck)[static_cast<size_t>(slot - 1)] = state->getSlotHeroTower(slot);
}

void cHeroSlots::assignCommanders(const std::vector<cCommander>& commanders)
{
    for (const cCommander& commander : commanders)
    {
        // A commander without an owner would match every deck entry that has none.
        if (commander.m_kind == 0 || commander.m_owner.m_fuid.empty())
            continue;
        // The owner's id is the key and the commander is replaced as a whole. Only the first
        // matching entry is changed: if two entries share an owner, the second keeps its
        // commander.
        for (cHeroTowerProperties& entry : *m_deck)
            if (entry.m_commander.m_owner.m_fuid == commander.m_owner.m_fuid)
            {
                entry.m_commander = commander;
                break;
            }
    }
}

void cHeroSlots::save(Engine::iFile* file)
{
    if (!file)
        return;
    // The count goes first, followed by that many heroes. Slots that aren't open yet are written
    // too, so the record's length depends on m_total and not on purchases.
    Engine::writeValue<int32_t>(*file, m_total);
    cGameState* state = getGameState();
    for (int slot = 1; slot <= m_total; ++slot)
    {
        // Stands in when there is no game state, so the number of heroes still matches the count
        // written above.
        cHeroTowerProperties empty;
        (state ? state->getSlotHeroTower(slot) : empty).save(file);
    }
}

bool cHeroSlots::loadRecord(Engine::iFile* file)
{
    std::vector<cHeroTowerProperties> records;
    // Read into a local list first, so a failed read leaves the game state and the views
    // untouched.
    if (!cTowersBarV1::readRecord(file, m_total, records))
        return false;
    if (cGameState* state = getGameState())
        for (size_t i = 0; i < records.size(); ++i)
            state->setSlotHeroTower(static_cast<int>(i) + 1, records[i]);
    createSlotViews();
    return true;
}
