// The friends' commanders list: its slots from the commanders store, the drops that move
// commanders between heroes and the store, and the store's signals.
#include "shop/collection/commanderscollection.h"

#include "common/commanderlists.h"
#include "common/commandersstore.h"
#include "common/friendstores.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "gfx/gfxsprite.h"
#include "gui/guibutton.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/collectionlistsettings.h"
#include "shop/collection/commandermanagementview.h"
#include "shop/collection/floated_slot.h"
#include "shop/collection/listslots.h"
#include "xml/xml.h"

#include <algorithm>
#include <string>

namespace
{
    // The owner of the commander every new player starts with.
    const char* const kFakeOwner = "fake";
    // The pop-up of the "HonorableDefender" achievement.
    constexpr int kHonorableDefender = 0;
    const char* const kCommanderSound = "comander_in_tower";

    // The store is asked for anew each time and not kept, because the game state may not exist yet
    // or may already be gone. Callers must test for null.
    cCommandersStore* store()
    {
        cGameState* state = getGameState();
        return state ? &state->getCommandersStore() : nullptr;
    }
}

cCommandersCollection::cCommandersCollection()
{
    if (cCommandersStore* commanders = store())
    {
        commanders->getCommanderAddedSignal().connect(this, &cCommandersCollection::onStoreCommanderAdded);
        commanders->getCommanderRemovedSignal().connect(this, &cCommandersCollection::onStoreCommanderRemoved);
        // Remembers that the signals were really connected. A list built without a game state
        // stays unconnected, and its destructor then disconnects nothing even if a state has
        // appeared since.
        m_connected = true;
    }
}

cCommandersCollection::~cCommandersCollection()
{
    // The game state may have gone first: only a store that still exists is told.
    if (cCommandersStore* commanders = m_connected ? store() : nullptr)
    {
        commanders->getCommanderAddedSignal().disconnect(this, &cCommandersCollection::onStoreCommanderAdded);
        commanders->getCommanderRemovedSignal().disconnect(this, &cCommandersCollection::onStoreCommanderRemoved);
    }
}

void cCommandersCollection::load(Engine::iXML* node)
{
    Engine::iXML* world = findNodeForCurrentWorld(node);
    if (!world)
        return;
    cTowersListControl::load(world);
    // The profile's extra places are added to the count the base load leaves: 4 from there and 3
    // extra make 7 slots.
    m_count += additionalCount();
    loadTowerIconSettings(world, {m_towerIconProto, m_rankDelta, m_rankIconDelta, m_slotSize});
    // Must be set before rebuild, which returns at once without a node. The outer node is kept,
    // not the one of the current world, because rebuild and makeFloatedSlot each look up the world
    // they need.
    m_node = node;
    rebuild();
}

// Reads the profile on every call, so insertAt and removeDragged work from the value last written.
// Without a game state there are no extra places.
int cCommandersCollection::additionalCount()
{
    cGameState* state = getGameState();
    // A count of slots: never more than the commanders' list can hold.
    return state ? state->getIntWithin(getProfileKeyName(kKeyCommandersAdditional), 0, 0, kMaxCommanderListEntries) : 0;
}

void cCommandersCollection::rebuild()
{
    cCommandersStore* commanders = store();
    if (!m_list || !m_node || !commanders)
        return;
    Engine::iXML* world = findNodeForCurrentWorld(m_node);
    // Clearing the list would lose the selection, so it is saved here and set again once the new
    // slots exist.
    const int selected = m_list->getSelection();
    m_list->clear();
    for (int i = 0; i < m_count; ++i)
    {
        // Ids start at 1 and list indices at 0, so the slot at index 0 has id 1.
        // onCommanderSlotReleased depends on this when it searches for selection + 1.
        auto* slot = new cCommanderSlot(this, i + 1, world);
        slot->addActionListener("release", &cCommandersCollection::onCommanderSlotReleased, reinterpret_cast<intptr_t>(this));
        const unsigned index = static_cast<unsigned>(i);
        // Slots past the store's end get no commander: with 7 slots and 4 commanders, indices 4 to
        // 6 stay empty places.
        if (const cCommander* commander = commanders->getCommander(&index))
            slot->setCommander(*commander);
        slot->setTower(nullptr);
        slot->setBackground(m_towerIconProto.get());
        slot->setListIndex(static_cast<int>(m_list->getItemCount()));
        m_list->addItem(slot);
    }
    m_list->setSelection(selected);
    Engine::iXML* invite = nullptr;
    if (world && world->getChild("additional_slot", invite) && invite)
    {
        // The button follows the commander slots: with 5 of them it has id 6 and index 5. As that
        // index equals m_count, createFloatedSlot refuses to drag it.
        auto* button = new cAdditionalSlotInFriends(m_count + 1, invite, "slot");
        button->addActionListener("release", &cCommandersCollection::onInviteSlotReleased, reinterpret_cast<intptr_t>(this));
        m_list->addItem(button);
    }
    // The owners are gathered, separated by commas, just for the debug line below.
    std::string owners;
    for (unsigned i = 0; i < commanders->getCommanderCount(); ++i)
        if (const cCommander* commander = commanders->getCommander(&i))
            owners += (owners.empty() ? "" : ",") + commander->m_owner.m_fuid;
    Engine::debugLog("commanders list: %u commanders [%s]", commanders->getCommanderCount(), owners.c_str());
}

void cCommandersCollection::update(float dt)
{
    // Store signals and drops only raise the flag, so several changes between two updates, such as
    // a removal and an insertion, cost one rebuild. It runs before the base update, which then
    // works on the new slots.
    if (m_needsRebuild)
    {
        rebuild();
        m_needsRebuild = false;
    }
    cTowersListControl::update(dt);
}

cFloatedSlot* cCommandersCollection::createFloatedSlot(cTowersListControl*)
{
    if (!m_list)
        return nullptr;
    const int selected = m_list->getSelection();
    if (selected < 0 || selected >= m_count)
        return nullptr;
    // The cast and the null test also cover an item that is no hero slot and a slot without a
    // tower.
    auto* slot = dynamic_cast<cTowerHeroSlotBase*>(m_list->getItem(selected));
    const cHeroTowerProperties* tower = slot ? slot->getTower() : nullptr;
    // An empty place has no commander to hand over.
    if (!tower || tower->m_commander.m_kind == 0)
        return nullptr;
    return makeFloatedSlot(*tower);
}

cFloatedSlot* cCommandersCollection::makeFloatedSlot(const cHeroTowerProperties& tower)
{
    // The layout comes from the world of the tower's own shop number, while rebuild uses the
    // current world. A world without a "floated_slot" element means no drag.
    Engine::iXML* world = findWorldNode(m_node, tower.m_shopNumber);
    Engine::iXML* settings = nullptr;
    if (!world || !world->getChild("floated_slot", settings) || !settings)
        return nullptr;
    auto* floated = new cCommanderFloatedSlot(settings);
    floated->setTower(&tower);
    return floated;
}

bool cCommandersCollection::dropAt(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced)
{
    // The answer is prepared as the dragged tower without its commander, so the hero that hands
    // one over gets none in return. insertAt leaves it untouched, because a drop here adds a place
    // and pushes nobody out.
    displaced = tower;
    displaced.m_commander = cCommander();
    if (tower.m_commander.m_kind == 0)
        return false;
    return cTowersListControl::dropAt(point, tower, displaced);
}

bool cCommandersCollection::insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties&)
{
    cCommandersStore* commanders = store();
    if (!commanders || tower.m_commander.m_kind == 0)
        return false;
    // A place past the store's end is its end.
    const unsigned at = index < 0 ? commanders->getCommanderCount() : std::min(static_cast<unsigned>(index), commanders->getCommanderCount());
    // With 4 commanders stored, a wanted index of 2 stays 2, while 6 and -1 both become 4, the end
    // of the store.
    commanders->insertCommander(&at, tower.m_commander);
    ++m_count;
    m_needsRebuild = true;
    cGameState* state = getGameState();
    // Raises the saved number of extra places, so the next load makes room for this commander. The
    // state needs no null test, since store() has already found one.
    state->setInt(getProfileKeyName(kKeyCommandersAdditional), additionalCount() + 1);
    return true;
}

void cCommandersCollection::removeDragged(bool apply, const cHeroTowerProperties& displaced)
{
    cCommandersStore* commanders = store();
    const int selected = getSelection();
    if (apply && commanders && selected >= 0)
    {
        // Slots are filled in store order, so the selected index is also the commander's index in
        // the store.
        const unsigned index = static_cast<unsigned>(selected);
        commanders->removeCommander(&index);
        if (displaced.m_commander.m_kind != 0)
        {
            // In an exchange the commander that comes back takes the place just freed, so the
            // others keep their indices and the saved counter is not touched.
            commanders->insertCommander(&index, displaced.m_commander);
        }
        else if (additionalCount() > 0)
        {
            // The test above keeps the saved counter from going below zero: 1 becomes 0, and 0 is
            // not written again.
            getGameState()->setInt(getProfileKeyName(kKeyCommandersAdditional), additionalCount() - 1);
            --m_count;
        }
        // Looks at the commander that came back in an exchange, not at the one that was dragged
        // out.
        if (displaced.m_commander.m_owner.m_fuid == kFakeOwner)
        {
            if (cNotification* notification = getNotification())
            {
                sNotificationRequest request;
                request.kind = kHonorableDefender;
                notification->notify(request);
            }
        }
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(kCommanderSound);
    }
    // Runs for a cancelled drag too, which skips the store, the notification and the sound above.
    cTowersListControl::removeDragged(apply, displaced);
}

void cCommandersCollection::openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index)
{
    if (!view || !tower)
        return;
    const int mode = cCommanderManagementView::kFromCommanders;
    const bool panelFlag = true;
    // The hero must be set before show, because showing writes the held hero back to its place; in
    // the other order the view's previous hero would be written and shown.
    view->setHero(*tower, &mode, &index, &panelFlag);
    view->show();
}

void cCommandersCollection::onCommanderAdded()
{
    // Rebuilds at once, unlike the store's signal handlers below, which leave it to the next
    // update.
    rebuild();
}

void cCommandersCollection::onStoreCommanderAdded(std::uint32_t)
{
    cCommandersStore* commanders = store();
    const int before = m_count;
    // A new commander first fills an empty place: with 7 slots, going from 4 to 5 commanders keeps
    // 7. Only when the store outgrows the slots, say 8 commanders for 7, does the count rise, and
    // only then is it reported.
    if (commanders)
        m_count = std::max(m_count, static_cast<int>(commanders->getCommanderCount()));
    if (m_count != before)
        reportTotal();
    m_needsRebuild = true;
}

void cCommandersCollection::onStoreCommanderRemoved(std::uint32_t)
{
    const int before = m_count;
    // The slot goes with its commander, and the count stops at 0.
    if (m_count > 0)
        --m_count;
    if (m_count != before)
        reportTotal();
    m_needsRebuild = true;
}

void cCommandersCollection::reportTotal()
{
    cGameState* state = getGameState();
    Engine::iReportSystem* reports = Engine::getReportSystem();
    if (!state || !reports)
        return;
    // The total is the number of slots, empty ones included. Both numbers are kept in named
    // strings so that their c_str() pointers stay valid during the call.
    const std::string total = std::to_string(m_count);
    const std::string bots = std::to_string(state->getBotsStore().getUsedBots().size());
    reports->logEventWithParams("commanders_total", "total", total.c_str(), "bots", bots.c_str(), static_cast<const char*>(nullptr));
}

void cCommandersCollection::onCommanderSlotReleased(guiButton* button)
{
    auto* list = reinterpret_cast<cCommandersCollection*>(button->getData("release", &cCommandersCollection::onCommanderSlotReleased));
    if (!list || !list->m_list)
        return;
    // The selection is an index and the search goes by id, hence the + 1. An item that is not a
    // hero slot gives null and opens nothing.
    if (auto* slot = dynamic_cast<cTowerHeroSlotBase*>(list->m_list->findItem(list->m_list->getSelection() + 1)))
        list->openSlotManagement(slot);
}

void cCommandersCollection::onInviteSlotReleased(guiButton* button)
{
    // The invite button has its own listener because it holds no tower to open; its data is the
    // list that created it in rebuild.
    auto* list = reinterpret_cast<cCommandersCollection*>(button->getData("release", &cCommandersCollection::onInviteSlotReleased));
    if (!list)
        return;
    list->m_selectionKept = false;
    list->openInviteView();
}
