// The first record of each name by id in the hash table, the others of that name in the ordered
// set, in the order of their ids.
#include "events/eventnames.h"

#include "events/eventinfo.h"

#include <limits>
#include <utility>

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
