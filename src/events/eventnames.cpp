// The first record of each name by id in the hash table, the others of that name in the ordered
// set, in the order of their ids.
#include "events/eventnames.h"

#include "events/eventinfo.h"

#include <limits>

namespace
{
    bool isStored(const cEventInfo* event, const std::map<int32_t, cEventInfo*>& stored)
    {
        auto found = stored.find(event->m_id);
        return found != stored.end() && found->second == event;
    }
}

void cEventNames::add(cEventInfo* event)
{
    auto [first, added] = m_first.emplace(event->getUniqueName(), event);
    if (added)
        return;
    cEventInfo* other = event;
    if (event->m_id < first->second->m_id)
        std::swap(other, first->second);
    m_others.emplace(other->getUniqueName(), other->m_id, other);
}

void cEventNames::remove(cEventInfo* event)
{
    const std::string& name = event->getUniqueName();
    auto first = m_first.find(name);
    if (first == m_first.end())
        return;
    if (first->second != event)
    {
        m_others.erase(std::make_tuple(name, event->m_id, event));
        return;
    }
    auto next = m_others.lower_bound(std::make_tuple(name, std::numeric_limits<int32_t>::min(), nullptr));
    if (next != m_others.end() && std::get<0>(*next) == name)
    {
        first->second = std::get<2>(*next);
        m_others.erase(next);
    }
    else
        m_first.erase(first);
}

cEventInfo* cEventNames::find(const std::string& name, const std::map<int32_t, cEventInfo*>& stored) const
{
    auto first = m_first.find(name);
    if (first == m_first.end())
        return nullptr;
    if (isStored(first->second, stored))
        return first->second;
    // The first by id is only queued: a stored one of the name comes before it. Queued records
    // pass within a frame, so the walk over those of lower ids than the first stored is short.
    for (auto other = m_others.lower_bound(std::make_tuple(name, std::numeric_limits<int32_t>::min(), nullptr));
         other != m_others.end() && std::get<0>(*other) == name; ++other)
        if (isStored(std::get<2>(*other), stored))
            return std::get<2>(*other);
    return first->second;
}
