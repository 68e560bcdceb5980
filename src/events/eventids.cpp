// The held ids as runs of consecutive ids, joined and split as ids are taken and given back.
#include "events/eventids.h"

#include <iterator>
#include <limits>

void cEventIds::hold(int32_t id)
{
    if (m_holders[id]++ != 0)
        return;
    const int64_t value = id;
    auto next = m_runs.upper_bound(value);
    if (next != m_runs.begin())
    {
        auto previous = std::prev(next);
        if (previous->second + 1 == value)
        {
            previous->second = value;
            if (next != m_runs.end() && next->first == value + 1)
            {
                previous->second = next->second;
                m_runs.erase(next);
            }
            return;
        }
    }
    if (next != m_runs.end() && next->first == value + 1)
    {
        const int64_t last = next->second;
        m_runs.erase(next);
        m_runs.emplace(value, last);
        return;
    }
    m_runs.emplace(value, value);
}

void cEventIds::release(int32_t id)
{
    auto holders = m_holders.find(id);
    if (holders == m_holders.end() || --holders->second != 0)
        return;
    m_holders.erase(holders);
    const int64_t value = id;
    auto run = std::prev(m_runs.upper_bound(value));
    const int64_t first = run->first;
    const int64_t last = run->second;
    m_runs.erase(run);
    if (first < value)
        m_runs.emplace(first, value - 1);
    if (value < last)
        m_runs.emplace(value + 1, last);
}

int32_t cEventIds::smallestFree() const
{
    auto run = m_runs.upper_bound(1);
    if (run == m_runs.begin())
        return 1;
    --run;
    if (run->second < 1)
        return 1;
    // Every id from 1 to the largest held: nothing is left to give (two billion records).
    if (run->second >= std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(run->second + 1);
}
