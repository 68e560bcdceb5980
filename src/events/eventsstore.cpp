// The events store's queue and search, and the achievement names by kind.
#include "events/eventsstore.h"

#include "common/achievementids.h"
#include "events/eventinfo.h"
#include "events/friendseventinfo.h"

#include <set>

namespace
{
    cEventsStore* s_store = nullptr;
}

void cEventInfo::markDone()
{
    if (m_isDone)
        return;
    m_isDone = true;
    if (cEventsStore* store = getEventsStore())
        store->postEvent(this, 2);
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
}

void cEventsStore::postEvent(cEventInfo* event, int state)
{
    if (!event)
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

void cEventsStore::flushPending()
{
    std::map<cEventInfo*, int32_t> taken;
    taken.swap(m_pending);
    for (auto& [event, state] : taken)
    {
        m_events.emplace(event->m_id, event);
        if (state == 3)
        {
            m_events.erase(event->m_id);
            delete event;
        }
    }
}

int cEventsStore::getPendingState(const cEventInfo* event) const
{
    auto it = m_pending.find(const_cast<cEventInfo*>(event));
    return it == m_pending.end() ? -1 : it->second;
}

int32_t cEventsStore::getFreeId() const
{
    for (int32_t id = 1;; ++id)
    {
        if (m_events.count(id))
            continue;
        bool queued = false;
        for (const auto& [event, state] : m_pending)
            queued = queued || event->m_id == id;
        if (!queued)
            return id;
    }
}

cEventsStore* getEventsStore()
{
    return s_store;
}

void setEventsStore(cEventsStore* store)
{
    s_store = store;
    installFriendsEventPoster(store);
}

const std::string& getNotificationName(int kind)
{
    static const std::string kNone;
    const std::map<int, std::string>& names = getAchievementNames();
    auto it = names.find(kind);
    if (it != names.end())
        return it->second;
    return names.empty() ? kNone : names.begin()->second;
}
