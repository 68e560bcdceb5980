// The events store's queue and search, the profile's events file, and the achievement names by
// kind.
#include "events/eventsstore.h"

#include "common/achievementids.h"
#include "events/eventhandler.h"
#include "events/eventinfo.h"
#include "events/freemoneyeventinfo.h"
#include "events/friendseventinfo.h"
#include "events/recievestarseventinfo.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/sharewithfriendsevent.h"
#include "events/simplemessageeventinfo.h"
#include "events/tournamenteventinfo.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "enginestring.h"
#include "mathutil.h"
#include "textencoding.h"
#include "common/gamestate.h"
#include "common/profilesaveburst.h"
#include "common/savefailures.h"
#include "common/xmldocuments.h"
#include "file/filemanager.h"
#include "file/resourceregistry.h"
#include "file/stringfile.h"
#include "file/textfiles.h"
#include "file/wholefile.h"
#include "logic/achievements.h"
#include "logic/profile.h"
#include "platform/platform.h"
#include "xml/xml.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
    cEventsStore* s_store = nullptr;
    // Some thousands of messages take a few hundred kilobytes; anything far larger is damage.
    constexpr uint32_t kMaxEventsFileBytes = 8u << 20;
    // Records read between two looks for a quit asked for.
    constexpr int kRecordsBetweenQuitChecks = 1024;
    // The queued state of a record no queue holds that a flush has taken (the store knows it).
    constexpr int32_t kTaken = -2;

    // Drops a copy of the file the resource manager may hold: it is being replaced.
    void forgetCachedCopy(const std::string& name)
    {
        if (Engine::iResourceRegistry* resources = Engine::iResourceRegistry::getInstance())
            resources->forgetResource(name);
    }
}

cEventsStore::~cEventsStore()
{
    // A queued record may be stored too: it is deleted once, with the stored ones.
    forEachQueued([this](int32_t id, cEventInfo* event) {
        if (findEventById(id) != event)
            delete event;
    });
    for (auto& [id, event] : m_events)
        delete event;
    if (getEventsStoreAccess() == this)
        setEventsStoreAccess(nullptr);
    if (s_store == this)
        s_store = nullptr;
}

void cEventsStore::postEvent(cEventInfo* event, int state)
{
    // A refused record stays the caller's.
    if (!isEventAllowed(event))
        return;
    if (event->m_id == 0)
        event->m_id = getFreeId();
    if (state == 2 && !event->isDone())
        event->markDone();
    enqueue(event, state);
}

void cEventsStore::enqueue(cEventInfo* event, int state)
{
    if (event->m_queuedState >= 0)
    {
        event->m_queuedState = std::max(event->m_queuedState, state);
        return;
    }
    // New to the store: never taken by a flush (a record stored, or one a flush is delivering,
    // is named already).
    if (event->m_queuedState != kTaken)
        m_eventNames.add(event);
    event->m_queuedState = state;
    const int32_t id = event->m_id;
    if (m_pending.empty() || m_pending.rbegin()->first < id)
        m_pending.emplace_hint(m_pending.end(), id, event);
    else if (!m_pending.try_emplace(id, event).second)
        m_pendingSameId.emplace(id, event);
    m_ids.hold(id);
}

cEventInfo* cEventsStore::findEventByName(const std::string& name) const
{
    return m_eventNames.find(name, [this](const cEventInfo* event) { return findEventById(event->m_id) == event; });
}

void cEventsStore::markDone(cEventInfo* event)
{
    if (event)
        event->markDone();
}

cEventInfo* cEventsStore::findEventById(int32_t id) const
{
    auto it = m_events.find(id);
    return it != m_events.end() ? it->second : nullptr;
}

void cEventsStore::flushPending(bool save)
{
    bool delivered = false;
    {
        // The profile saves the handlers ask for (rewards paid, a record taken) are written once,
        // before the events file that records them as taken.
        const cProfileSaveBurst burst;
        delivered = deliverPending();
    }
    if (delivered)
        tellEachHandler([](iEventHandler& handler) { handler.onEventsDelivered(); });
    if (delivered && save)
        this->save();
}

bool cEventsStore::deliverPending()
{
    // Delivered by id, the records queued on an id another queued record held after the rest.
    tRecordsById taken(&m_nodes);
    taken.swap(m_pending);
    std::pmr::multimap<int32_t, cEventInfo*> takenSameId(&m_nodes);
    takenSameId.swap(m_pendingSameId);
    if (taken.empty() && takenSameId.empty())
        return false;
    // Posts made while the queue is delivered (by a handler) wait for the next flush, also for
    // a record still waiting its turn in this one.
    std::vector<int> states;
    states.reserve(taken.size() + takenSameId.size());
    auto take = [&states](cEventInfo* event) {
        states.push_back(event->m_queuedState);
        event->m_queuedState = kTaken;
    };
    for (auto& [id, event] : taken)
        take(event);
    for (auto& [id, event] : takenSameId)
        take(event);

    // A record stored under its id: updated from now on, removed at once for state 3, and told.
    auto deliver = [this](tRecordsById::iterator stored, int state, bool storedNow) {
        cEventInfo* event = stored->second;
        const int32_t id = stored->first;
        if (storedNow && event->hasUpdate())
            m_updating.emplace_hint(m_updating.end(), id, event);
        if (state == 3)
        {
            m_events.erase(stored);
            m_updating.erase(id);
            m_eventNames.remove(event);
            m_ids.release(id);
        }
        tellHandlers(event, state);
        if (state == 3)
            delete event;
    };
    auto state = states.begin();
    if (m_events.empty() && takenSameId.empty())
    {
        // Nothing stored yet (the first delivery after a load): the queue's records, each on an
        // id of its own, become the stored ones at once, and the queue's holds of their ids the
        // store's.
        m_events.swap(taken);
        for (auto stored = m_events.begin(); stored != m_events.end();)
            deliver(stored++, *state++, true);
    }
    else
    {
        for (; state != states.end(); ++state)
        {
            // The taken records keep their ids held until they are stored or dropped, so a record
            // a handler posts meanwhile is numbered apart from them; a record stored now keeps the
            // queue's hold. The queue's tree nodes move over: nothing is allocated.
            auto record = !taken.empty() ? taken.extract(taken.begin()) : takenSameId.extract(takenSameId.begin());
            cEventInfo* event = record.mapped();
            const int32_t id = record.key();
            // In ascending ids, mostly each after every stored one.
            auto stored = m_events.insert(m_events.end(), std::move(record));
            const bool storedNow = record.empty();
            if (!storedNow)
                m_ids.release(id);
            // A second record of an id already stored (a damaged file) is not stored over it.
            if (stored->second != event)
            {
                Engine::debugLog("(WW) Events store: a second record of id %d is dropped.", static_cast<int>(id));
                m_eventNames.remove(event);
                delete event;
                continue;
            }
            deliver(stored, *state, storedNow);
        }
    }
    return true;
}

template <class tVisit>
void cEventsStore::forEachQueued(tVisit visit)
{
    for (auto& [id, event] : m_pending)
        visit(id, event);
    for (auto& [id, event] : m_pendingSameId)
        visit(id, event);
}

template <class tTell>
void cEventsStore::tellEachHandler(tTell tell)
{
    // A handler may remove itself or another one while it is told: each is asked only while it
    // is still registered. (Told once per record: the few handlers are copied off the heap.)
    constexpr size_t kFew = 8;
    iEventHandler* few[kFew];
    std::vector<iEventHandler*> many;
    iEventHandler** handlers = few;
    const size_t count = m_handlers.size();
    if (count > kFew)
    {
        many = m_handlers;
        handlers = many.data();
    }
    else
        std::copy(m_handlers.begin(), m_handlers.end(), few);
    for (size_t i = 0; i < count; ++i)
        if (std::find(m_handlers.begin(), m_handlers.end(), handlers[i]) != m_handlers.end())
            tell(*handlers[i]);
}

void cEventsStore::tellHandlers(cEventInfo* event, int state)
{
    tellEachHandler([&](iEventHandler& handler) { handler.onEvent(event, state); });
}

void cEventsStore::addHandler(iEventHandler* handler)
{
    if (!handler)
        return;
    m_handlers.push_back(handler);
    std::vector<cEventInfo*> records;
    for (auto& [id, event] : m_events)
        records.push_back(event);
    for (cEventInfo* event : records)
        if (std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end())
            handler->onEvent(event, 0);
    if (!records.empty() && std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end())
        handler->onEventsDelivered();
}

void cEventsStore::removeHandler(iEventHandler* handler)
{
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

void cEventsStore::update(float dt)
{
    flushPending(true);
    // Records may post themselves while updating; those posts wait in the queue. The list of
    // the last frame lends its room.
    std::vector<cEventInfo*> records;
    records.swap(m_updateOrder);
    records.clear();
    for (auto& [id, event] : m_updating)
        records.push_back(event);
    {
        // Records that pay as they update (sharing challenges done) save the profile once.
        const cProfileSaveBurst burst;
        for (cEventInfo* event : records)
            event->update(dt);
    }
    m_updateOrder.swap(records);
}

void cEventsStore::clear(bool save)
{
    forEachQueued([](int32_t, cEventInfo* event) { event->m_queuedState = 3; });
    for (auto& [id, event] : m_events)
        enqueue(event, 3);
    flushPending(save);
}

void cEventsStore::migrateAchievementValues()
{
    // Older profiles counted this achievement in steps of 20 up to 80; it now completes at 100.
    static const char* const kName = "MercenariesComander";
    Engine::cAchievementsSystem* achievements = Engine::getAchievementsSystem();
    const int32_t value = achievements ? achievements->getValue(kName) : -1;
    if (value < 0)
        return;
    int32_t migrated = value;
    if (value == 20)
        migrated = 33;
    else if (value == 40)
        migrated = 66;
    else if (value == 60 || value == 80)
        migrated = 100;
    if (migrated != value)
        achievements->setValue(kName, migrated);
}

std::string cEventsStore::getEventsFileName()
{
    return getProfileEventsFileName();
}

cEventInfo* cEventsStore::createEvent(Engine::iXML* element)
{
    if (!element)
        return nullptr;
    int type = 0;
    // A type compared only for equality.
    wstringToIntWithin(type, element->getAttribute("event_type"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    switch (type)
    {
    case kEventFreeMoney:
        return new cFreeMoneyEventInfo(element);
    case kEventAchievement:
        return new cAchievementEventInfo(element);
    case kEventRecieveStars:
        return new cRecieveStarsEventInfo(element);
    case kEventSimpleMessage:
        return new cSimpleMessageEventInfo(element);
    case kEventRecieveHalloween:
        return new cRecieveHalloweenEventInfo(element);
    case kEventRecieveNewYear2015:
        return new cRecieveNewYear2015EventInfo(element);
    case kEventShareWithFriends:
        return new cShareWithFriendsEvent(element);
    case kEventTournament:
        return new cTournamentEventInfo(element);
    case kEventFriends:
        return new cFriendsEventInfo(element);
    default:
        return nullptr;
    }
}

void cEventsStore::load()
{
    clear(false);
    m_readCut = false;
    migrateAchievementValues();
    const std::string name = getEventsFileName();
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    if (!name.empty() && files && files->fileExists(name))
    {
        if (!Engine::isFileWithinSize(name, kMaxEventsFileBytes))
        {
            // Damage, never read: kept aside, and the defaults stand in.
            Engine::debugLog("(WW) Events store: %s is too large or unreadable.", name.c_str());
            Engine::keepUserFileAside(name, ".damaged");
        }
        else
        {
            // Read straight from the file: a copy the resource manager might hold could be stale.
            Engine::cXML document(name);
            readEvents(&document);
        }
    }
    loadDefaults();
}

void cEventsStore::readEvents(Engine::iXML* root)
{
    if (!root)
        return;
    auto child = root->childrenBegin();
    for (int i = 0, count = root->getChildCount(); i < count; ++i, ++child)
    {
        // The program ends after this frame: the rest of a large file stays unread, and the
        // records read are never written over the whole file.
        if (i % kRecordsBetweenQuitChecks == kRecordsBetweenQuitChecks - 1 && Engine::platform::isQuitPending())
        {
            Engine::debugLog("(WW) Events store: a quit was asked for; %d of %d records were read, and the events file is kept as it is.", i, count);
            m_readCut = true;
            break;
        }
        cEventInfo* event = createEvent(&child->second);
        if (!event)
            continue;
        if (!isEventAllowed(event))
        {
            delete event;
            continue;
        }
        // A record whose id another record of the file took gets a new one: the smallest free id.
        if (event->m_id <= 0 || m_ids.isHeld(event->m_id))
            event->m_id = m_ids.smallestFree();
        postEvent(event, 0);
    }
}

void cEventsStore::loadDefaults()
{
    Engine::iXML* document = openDataXml("game/default_events.xml");
    if (!document)
        return;
    for (const char* section : {"free_money", "achievements", "notification_messages"})
    {
        Engine::iXML* list = nullptr;
        if (!document->getChild(section, list) || !list)
            continue;
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; list->getChildAt(i, child, nullptr); ++i)
        {
            if (!child)
                continue;
            const std::string name = Engine::wideToUtf8(child->getAttribute("name"));
            if (findEventByName(name))
                continue;
            cEventInfo* event = nullptr;
            if (section[0] == 'f')
                event = new cFreeMoneyEventInfo(name);
            else if (section[0] == 'a')
                event = new cAchievementEventInfo(findAchievementKind(name));
            else
                event = new cSimpleMessageEventInfo(name);
            if (!isEventAllowed(event))
            {
                delete event;
                continue;
            }
            postEvent(event, 0);
        }
    }
}

bool cEventsStore::save()
{
    if (!Engine::cProfile::getInstance() || !Engine::cProfile::profilesFileExists())
        return false;
    if (m_readCut)
    {
        Engine::debugLog("(WW) Events store: the events file was not read whole; it is not written.");
        return false;
    }
    const std::string name = getEventsFileName();
    if (name.empty())
        return false;
    Engine::cXML document;
    for (auto& [id, event] : m_events)
        if (event->canShow())
            event->save(document.addChild("event"));
    // Composed whole first: records read from a file just within the limit may take more room
    // written out (attributes the file left out), and a file the next start would set aside as
    // damaged is never written; the one on the disk stays, and the save counts as failed.
    Engine::cStringFile text;
    document.writeNode(&text, 0, "root");
    bool written = false;
    if (text.getSize() > kMaxEventsFileBytes)
    {
        Engine::debugLog("(EE) Events store: %s not written: its %u bytes are more than a start reads (%u); the file is kept as it is.",
                         name.c_str(), static_cast<unsigned>(text.getSize()), static_cast<unsigned>(kMaxEventsFileBytes));
    }
    else
    {
        forgetCachedCopy(name);
        written = Engine::replaceUserFileWith(name, text.text());
        forgetCachedCopy(name);
        if (written)
            Engine::debugLog("Events store: %s written.", name.c_str());
        else
            Engine::debugLog("(EE) Events store: %s could not be written: %s", name.c_str(), Engine::getErrorString().c_str());
    }
    // Told as a failed profile save is: once, with the folder, until the file is written again.
    if (cGameState* state = getGameState())
        state->getSaveFailures().report(cSaveFailures::kEventsFile, written, name);
    return written;
}

int cEventsStore::getPendingState(const cEventInfo* event) const
{
    return std::max(event->m_queuedState, -1);
}

int32_t cEventsStore::getFreeId() const
{
    return m_ids.smallestFree();
}

void cEventsStore::storeAchievementProgress(const std::string& name, float value, bool complete)
{
    auto* event = dynamic_cast<cAchievementEventInfo*>(findEventByName(name));
    if (!event)
        return;
    if (static_cast<float>(event->m_progress) == value)
        return;
    event->m_progress = Engine::truncateToInt(value);
    if (event->m_rewardType == 0 && complete)
    {
        event->markDone();
        return;
    }
    event->m_isOld = !complete;
    postEvent(event, 1);
}

cEventsStore* getEventsStore()
{
    return s_store;
}

void setEventsStore(cEventsStore* store)
{
    s_store = store;
    setEventsStoreAccess(store);
    installFriendsEventPoster(store);
}

bool isEventAllowed(const cEventInfo* event)
{
    if (!event)
        return false;
    const std::string& name = event->getUniqueName();
    // An achievement of a kind the table does not know has no name to be found by.
    if (name.empty())
        return event->getEventType() != kEventAchievement;
    if (event->getEventType() == kEventFreeMoney)
    {
        static const char* const kRefused[] = {"facebook", "facebookpost", "twitter", "subscribe", "tellafriend",
                                               "tapjoy", "sponsorpay", "moreourgames", "watchpromo", "rateme"};
        for (const char* refused : kRefused)
            if (name == refused)
                return false;
        return true;
    }
    if (event->getEventType() == kEventAchievement)
    {
        for (int kind : {0, 19, 17, 21, 20, 18})
            if (name == getNotificationName(kind))
                return false;
    }
    return true;
}
