// The events store's records by unique name, stored and queued alike: the record of lowest id of
// each name in a hash table, and the other records of a name (only a damaged or edited file holds
// several) in an ordered set. Adding and removing are one look-up each, and nothing changes when
// a queued record is stored, so a flush of any number of records does no work here.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

class cEventInfo;

class cEventNames
{
public:
    // A record new to the store (queued for the first time).
    void add(cEventInfo* event);
    // A record leaving the store: removed, or refused before it was stored.
    void remove(cEventInfo* event);
    // The stored record (isStored answers true for it) of lowest id of that name, else one of
    // that name still queued, else null.
    template <class tIsStored>
    cEventInfo* find(const std::string& name, tIsStored isStored) const;

private:
    std::unordered_map<std::string, cEventInfo*> m_first;
    std::set<std::tuple<std::string, int32_t, cEventInfo*>> m_others;
};

template <class tIsStored>
cEventInfo* cEventNames::find(const std::string& name, tIsStored isStored) const
{
    auto first = m_first.find(name);
    if (first == m_first.end())
        return nullptr;
    if (isStored(first->second))
        return first->second;
    // The first by id is only queued: a stored one of the name comes before it. Queued records
    // pass within a frame, so the walk over those of lower ids than the first stored is short.
    for (auto other = m_others.lower_bound(std::make_tuple(name, std::numeric_limits<int32_t>::min(), nullptr));
         other != m_others.end() && std::get<0>(*other) == name; ++other)
        if (isStored(std::get<2>(*other)))
            return std::get<2>(*other);
    return first->second;
}
