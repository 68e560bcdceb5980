// The ids the events store's records hold (stored and queued), counted per holder, and the
// smallest id none holds; every step is logarithmic in the number of ids, so that numbering and
// removing records one by one stays cheap in a store of any size.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>

class cEventIds
{
public:
    // One more holder of the id.
    void hold(int32_t id);
    // One holder fewer; the id is free again when none is left.
    void release(int32_t id);
    bool isHeld(int32_t id) const { return m_holders.count(id) != 0; }
    // The smallest id from 1 up that no record holds.
    int32_t smallestFree() const;

private:
    std::unordered_map<int32_t, uint32_t> m_holders;
    // The held ids as runs of consecutive ids: first id to last id, the runs apart and in order.
    std::map<int64_t, int64_t> m_runs;
};
