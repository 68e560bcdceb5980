// The hero deck: its slots from the game state, the buy buttons, drops and swaps, and the
// commander a player gets through the invite view.
#include "shop/collection/herodeck.h"

#include "common/commandersstore.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/collectionviews.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/listslots.h"
#include "shop/collection/managementhooks.h"
#include "signals.h"
#include "recordstream.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>

namespace
{
    // The achievement of a full deck: its progress is the share of usable slots.
    constexpr int kDeckAchievement = 12;
}

// Connects to the game state's signal for the deck's whole life; the destructor must disconnect
// the same method, or a later emit would call a deleted deck. Without a game state nothing is
// connected, and the deck changes only through its own calls.
cHeroDeck::cHeroDeck()
{
    // A friend leaving takes its commander off the heroes while the page may be open.
    if (cGameState* state = getGameState())
        state->getHeroTowersChangedSignal().connect(this, &cHeroDeck::onHeroTowersChanged);
}

cHeroDeck::~cHeroDeck()
{
    // The state is looked up again, not kept from the constructor, so a deck that outlives the
    // game state skips the disconnect.
    if (cGameState* state = getGameState())
        state->getHeroTowersChangedSignal().disconnect(this, &cHeroDeck::onHeroTowersChanged);
}

void cHeroDeck::onHeroTowersChanged(std::uint32_t)
{
    // The signal's argument is ignored: the slots are read again from the game state, so it does
    // not matter which hero changed.
    rebuild();
}

// Prepares the counts before the first rebuild, which needs both m_count and m_node. The order
// matters: the base load comes first because the lines after it use m_slotsTotal and m_count, and
// the flags must exist before the bought ones are counted.
void cHeroDeck::load(Engine::iXML* node)
{
    Engine::iXML* world = findNodeForCurrentWorld(node);
    if (!world)
        return;
    cTowersListControl::load(world);
    // Passes the number of slots that can be bought, so it has to run before m_count grows by the
    // bought ones. With 8 slots in total and 4 in the settings that is 4, even if 2 of them are
    // already bought.
    initAdditionalSlotFlags(static_cast<int>(m_slotsTotal) - m_count);
    m_count += additionalCount();
    loadTowerIconSettings(world, {m_towerIconProto, m_rankDelta, m_rankIconDelta, m_slotSize});
    // The outer node is kept, not the world's element, because rebuild looks up the current world
    // and the towers' nodes from it again.
    m_node = node;
    rebuild();
}

int cHeroDeck::additionalCount()
{
    return cAdditionalSlotInHeroDeck::countBoughtFlags();
}

// Walks the flags in order, counting the zeros passed so far. With flags 1, 0, 0 the ordinal 0
// gives position 1 and the ordinal 1 gives position 2; the ordinal 2 runs off the end and gives 2,
// the number of zeros.
int cHeroDeck::findNotBoughtFlag(int ordinal)
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
    cRecordStream flags(state->getString(getProfileKeyName(kKeyHeroTowersAdditional), ""));
    int position = 0;
    int zeros = 0;
    // A flag is compared only for equality with 0: the int's whole range, a number past it ends
    // the list.
    for (int flag = 0; streamToIntWithin(flags, flag, INT_MIN, INT_MAX, eOutOfRange::kRefuse); ++position)
    {
        // The continue still advances position, so bought flags count towards the position but not
        // towards the ordinal.
        if (flag != 0)
            continue;
        if (zeros == ordinal)
            return position;
        ++zeros;
    }
    return zeros;
}

// Makes the whole list anew from the game state: first the usable slots, then the buy buttons.
// Item order carries meaning, since dropAt, getFreeIndex and insertAt take an index below m_count
// as deck slot index + 1.
void cHeroDeck::rebuild()
{
    cGameState* state = getGameState();
    if (!m_list || !m_node || !state)
        return;
    // Clearing the list would lose the selection, so it is read first and put back at the end.
    const int selected = m_list->getSelection();
    m_list->clear();
    for (int i = 0; i < m_count; ++i)
    {
        // Deck slots are numbered from 1 in the game state and list items from 0, hence i + 1.
        cHeroTowerProperties& tower = state->getSlotHeroTower(i + 1);
        auto* slot = new cHeroDeckTowerSlot(this, i + 1, findWorldNode(m_node, tower.m_shopNumber), m_rankIconDelta, m_rankDelta);
        slot->addActionListener("release", &cTowersListControl::onSlotReleased, reinterpret_cast<intptr_t>(this));
        slot->setTower(&tower);
        slot->setBackground(m_towerIconProto.get());
        slot->setListIndex(static_cast<int>(m_list->getItemCount()));
        m_list->addItem(slot);
    }
    Engine::debugLog("hero deck: %d slots, %d with a hero", m_count,
                     static_cast<int>(std::count_if(state->getSlotHeroTowers().begin(), state->getSlotHeroTowers().end(),
                                                    [this](const auto& slot) { return slot.first <= m_count && slot.second.m_kind != -1; })));
    Engine::iXML* world = findNodeForCurrentWorld(m_node);
    // m_count already includes the bought slots here, so with 8 in total and 5 usable there are
    // three buttons, with the ids 6, 7 and 8.
    for (int k = 0; k < static_cast<int>(m_slotsTotal) - m_count; ++k)
    {
        Engine::iXML* additional = nullptr;
        if (!world || !world->getChild("additional_slot", additional) || !additional)
            return;
        const int id = static_cast<int>(m_list->getItemCount()) + 1;
        // The k-th button stands for the k-th flag that is still 0; its position in the flags is
        // handed over so that the purchase concerns that flag.
        auto* button = new cAdditionalSlotInHeroDeck(id, additional, "slot", findNotBoughtFlag(k));
        button->addActionListener("release", &cHeroDeck::onAdditionalSlotReleased, reinterpret_cast<intptr_t>(this));
        m_list->addItem(button);
    }
    // Settings without "slots_total" leave no share to report.
    cNotification* notification = getNotification();
    // The float product comes before the division, so the share keeps its fraction: 5 usable slots
    // of 8 report 62.5.
    if (notification && m_slotsTotal > 0)
        notification->setAchievementProgress(kDeckAchievement, static_cast<float>(m_count) * 100.0f / static_cast<float>(m_slotsTotal));
    m_list->setSelection(selected);
}

void cHeroDeck::onAdditionalSlotReleased(guiButton* button)
{
    // The lookup must name the same event and listener that rebuild registered, since the deck's
    // pointer was stored as their data.
    auto* deck = reinterpret_cast<cHeroDeck*>(button->getData("release", &cHeroDeck::onAdditionalSlotReleased));
    if (auto* slot = dynamic_cast<cAdditionalSlotInHeroDeck*>(button))
        slot->buy(deck);
}

// Handles two kinds of record: m_kind of -1 means there is no hero, and only the commander counts.
// In both cases displaced receives what the slot gave up, which the source list then takes through
// removeDragged.
bool cHeroDeck::insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    cGameState* state = getGameState();
    if (!state || index < 0)
        return false;
    // A copy, because the slot is overwritten below while the old hero and commander are still
    // needed.
    const cHeroTowerProperties old = state->getSlotHeroTower(index + 1);
    if (tower.m_kind == -1)
    {
        // Only a commander: it needs a hero to ride, and its place is taken by the hero's own.
        if (old.m_kind == -1 || tower.m_commander.m_kind == 0)
            return false;
        // The base call comes before displaced is filled, so the values set here are the ones the
        // caller sees.
        cTowersListControl::insertAt(index, tower, displaced);
        displaced.m_commander = old.m_commander;
        cHeroTowerProperties changed = old;
        changed.m_commander = tower.m_commander;
        state->setSlotHeroTower(index + 1, changed);
        return true;
    }
    cTowersListControl::insertAt(index, tower, displaced);
    displaced = state->setSlotHeroTower(index + 1, tower);
    return true;
}

// Refuses a point near no slot, and an index from m_count up, which belongs to a buy button. The
// rebuild runs only after insertAt has accepted, so a refused drop leaves the list as it was.
bool cHeroDeck::dropAt(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    if (!m_list)
        return false;
    int index = m_list->findDropIndex(point, m_slotSize);
    if (index == -1 || index >= m_count)
        return false;
    if (!insertAt(index, tower, displaced))
        return false;
    rebuild();
    return true;
}

void cHeroDeck::removeDragged(bool apply, const cHeroTowerProperties& displaced)
{
    cGameState* state = getGameState();
    const int selected = getSelection();
    // The write goes before the base call, so a rebuild made there already shows the new content.
    // A displaced record without a hero leaves the slot empty.
    if (apply && state && selected >= 0)
        state->setSlotHeroTower(selected + 1, displaced);
    cTowersListControl::removeDragged(apply, displaced);
}

void cHeroDeck::hoverAt(const Engine::cVector2& point, bool)
{
    if (!m_list)
        return;
    m_list->setSelection(m_list->findDropIndex(point, m_slotSize));
}

void cHeroDeck::update(float dt)
{
    if (m_needsRebuild)
    {
        rebuild();
        m_needsRebuild = false;
    }
    cTowersListControl::update(dt);
    cGameState* state = getGameState();
    const int selected = getSelection();
    if (!state || selected < 0)
        return;
    const auto& slots = state->getSlotHeroTowers();
    const auto slot = slots.find(selected + 1);
    // An empty slot cannot stay selected, so the actions on the selected hero do not start from a
    // slot without one.
    if (slot == slots.end() || slot->second.m_kind == -1)
        m_list->setSelection(-1);
}

int cHeroDeck::getFreeIndex()
{
    if (!m_list)
        return -1;
    for (int i = 0; i < m_count; ++i)
    {
        auto* slot = dynamic_cast<cTowerHeroSlotBase*>(m_list->getItem(i));
        // An item of another type gives a null tower and is passed over, not taken for a free
        // slot.
        const cHeroTowerProperties* tower = slot ? slot->getTower() : nullptr;
        if (tower && tower->m_kind == -1)
            return i;
    }
    return -1;
}

void cHeroDeck::openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index)
{
    if (!view || !tower)
        return;
    const int mode = cCommanderManagementView::kFromDeck;
    const bool panelFlag = true;
    // The view gets the addresses of values that live only until this call returns.
    view->setHero(*tower, &mode, &index, &panelFlag);
    view->show();
}

// Works on the selected slot and does nothing when none is selected or the game state has no entry
// for it. The hero is changed in a local copy and written back with setSlotHeroTower before the
// list is rebuilt from the state.
void cHeroDeck::onCommanderAdded()
{
    cGameState* state = getGameState();
    if (!state || !m_list)
        return;
    const int slotNumber = getSelection() + 1;
    const auto& slots = state->getSlotHeroTowers();
    if (slotNumber < 1 || slots.find(slotNumber) == slots.end())
        return;
    cHeroTowerProperties tower = state->getSlotHeroTower(slotNumber);
    cCommandersStore& store = state->getCommandersStore();
    if (store.hasCommanders())
    {
        // The count is unsigned, so the subtraction relies on the hasCommanders test: with no
        // commanders it would wrap round. With 3 commanders the last index is 2.
        const unsigned last = store.getCommanderCount() - 1;
        tower.m_commander = *store.getCommander(&last);
        // Removal follows the copy, because the commander is read through a pointer the store
        // returned.
        store.removeCommander(&last);
    }
    state->setSlotHeroTower(slotNumber, tower);
    rebuild();
    store.getCommanderRemovedSignal().emit();
    const char* additionalKey = getProfileKeyName(kKeyCommandersAdditional);
    const int additional = state->getInt(additionalKey, 0);
    // The test keeps the stored counter from going below zero.
    if (additional > 0)
        state->setInt(additionalKey, additional - 1);
    reloadBattleHeroSlots();
    state->save();
    refreshCollectionsPage();
}
