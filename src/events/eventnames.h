// The events store's records by unique name, stored and queued alike: the record of lowest id of
// each name in a hash table, and the other records of a name (only a damaged or edited file holds
// several) in an ordered set. Adding and removing are one look-up each, and nothing changes when
// a queued record is stored, so a flush of any number of records does no work here.
#pragma once

#include <cstdint>
#include <map>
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
    // The stored record (the one the map holds under its id) of lowest id of that name, else one
    // of that name still queued, else null.
    cEventInfo* find(const std::string& name, const std::map<int32_t, cEventInfo*>& stored) const;

private:
    std::unordered_map<std::string, cEventInfo*> m_first;
    std::set<std::tuple<std::string, int32_t, cEventInfo*>> m_others;
};
