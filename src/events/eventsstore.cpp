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

#include "convert.h"
#include "debug.h"
#include "enginestring.h"
#include "textencoding.h"
#include "common/xmldocuments.h"
#include "file/filemanager.h"
#include "file/textfiles.h"
#include "file/wholefile.h"
#include "logic/achievements.h"
#include "logic/profile.h"
#include "platform/platform.h"
#include "xml/xml.h"

#include <algorithm>
#include <unordered_set>
#include <set>
#include <vector>

namespace
{
    cEventsStore* s_store = nullptr;
    // Some thousands of messages take a few hundred kilobytes; anything far larger is damage.
    constexpr uint32_t kMaxEventsFileBytes = 8u << 20;
    // Records read between two looks for a quit asked for.
    constexpr int kRecordsBetweenQuitChecks = 1024;

    // The ids the stored and the queued records use, and the smallest free one, kept as ids are
    // taken: numbering many records in a row takes time linear in the records.
    class cIdsInUse
    {
    public:
        cIdsInUse(const std::map<int32_t, cEventInfo*>& events, const std::map<cEventInfo*, int32_t>& pending)
        {
            m_used.reserve(events.size() + pending.size());
            for (const auto& [id, event] : events)
                m_used.insert(id);
            for (const auto& [event, state] : pending)
                m_used.insert(event->m_id);
        }

        bool isUsed(int32_t id) const { return m_used.count(id) != 0; }
        void use(int32_t id) { m_used.insert(id); }
        // The smallest id not in use, from now on in use. Ids are only added, so the smallest
        // free one never goes down.
        int32_t take()
        {
            while (isUsed(m_smallestFree))
                ++m_smallestFree;
            m_used.insert(m_smallestFree);
            return m_smallestFree;
        }

    private:
        std::unordered_set<int32_t> m_used;
        int32_t m_smallestFree = 1;
    };
}

cEventsStore::~cEventsStore()
{
    std::set<cEventInfo*> owned;
    for (auto& [id, event] : m_events)
        owned.insert(event);
    for (auto& [event, state] : m_pending)
        owned.insert(event);
    for (cEventInfo* event : owned)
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
    auto it = m_pending.find(event);
    if (it == m_pending.end())
        m_pending[event] = state;
    else if (state > it->second)
        it->second = state;
}

cEventInfo* cEventsStore::findEventByName(const std::string& name) const
{
    for (const auto& [id, event] : m_events)
        if (event->getUniqueName() == name)
            return event;
    for (const auto& [event, state] : m_pending)
        if (event->getUniqueName() == name)
            return event;
    return nullptr;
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
    std::map<cEventInfo*, int32_t> taken;
    taken.swap(m_pending);
    for (auto& [event, state] : taken)
    {
        // A second record of an id already stored (a damaged file) is not stored over it.
        auto stored = m_events.emplace(event->m_id, event);
        if (stored.first->second != event)
        {
            Engine::debugLog("(WW) Events store: a second record of id %d is dropped.", static_cast<int>(event->m_id));
            delete event;
            continue;
        }
        if (state == 3)
            m_events.erase(stored.first);
        tellHandlers(event, state);
        if (state == 3)
            delete event;
    }
    if (taken.empty())
        return;
    tellEachHandler([](iEventHandler& handler) { handler.onEventsDelivered(); });
    if (save)
        this->save();
}

template <class tTell>
void cEventsStore::tellEachHandler(tTell tell)
{
    // A handler may remove itself or another one while it is told: each is asked only while it
    // is still registered.
    const std::vector<iEventHandler*> handlers = m_handlers;
    for (iEventHandler* handler : handlers)
        if (std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end())
            tell(*handler);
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
    // Records may post themselves while updating; those posts wait in the queue.
    std::vector<cEventInfo*> records;
    for (auto& [id, event] : m_events)
        records.push_back(event);
    for (cEventInfo* event : records)
        event->update(dt);
}

void cEventsStore::clear(bool save)
{
    for (auto& [event, state] : m_pending)
        state = 3;
    for (auto& [id, event] : m_events)
        m_pending[event] = 3;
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
    wstringToInt(type, element->getAttribute("event_type"));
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
    cIdsInUse ids(m_events, m_pending);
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
        if (event->m_id <= 0 || ids.isUsed(event->m_id))
            event->m_id = ids.take();
        else
            ids.use(event->m_id);
        postEvent(event, 0);
    }
}

void cEventsStore::loadDefaults()
{
    Engine::iXML* document = openDataXml("game/default_events.xml");
    if (!document)
        return;
    // Numbered here, not one search of every record's id per default.
    cIdsInUse ids(m_events, m_pending);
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
            event->m_id = ids.take();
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
    if (!document.saveToFile(name, true))
    {
        Engine::debugLog("(EE) Events store: %s could not be written.", name.c_str());
        return false;
    }
    Engine::debugLog("Events store: %s written.", name.c_str());
    return true;
}

int cEventsStore::getPendingState(const cEventInfo* event) const
{
    auto it = m_pending.find(const_cast<cEventInfo*>(event));
    return it == m_pending.end() ? -1 : it->second;
}

int32_t cEventsStore::getFreeId() const
{
    return cIdsInUse(m_events, m_pending).take();
}

void cEventsStore::storeAchievementProgress(const std::string& name, float value, bool complete)
{
    auto* event = dynamic_cast<cAchievementEventInfo*>(findEventByName(name));
    if (!event)
        return;
    if (static_cast<float>(event->m_progress) == value)
        return;
    event->m_progress = static_cast<int32_t>(value);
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
