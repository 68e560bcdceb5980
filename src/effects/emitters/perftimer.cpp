// The stopwatch on the engine's replaceable clock.
#include "effects/emitters/perftimer.h"

#include "clock.h"

void sPerfTimer::start()
{
    m_start = static_cast<int64_t>(Engine::getClock().monotonicMicroseconds());
}

void sPerfTimer::stop()
{
    m_end = static_cast<int64_t>(Engine::getClock().monotonicMicroseconds());
}

int32_t sPerfTimer::elapsedMicroseconds() const
{
    // Keeps the division below from a zero or negative frequency.
    if (m_frequency <= 0)
        return 0;
    // Multiplying in double before dividing keeps fractions of a second: 2500 counts at 1000000
    // per second give 2500.
    return static_cast<int32_t>(static_cast<double>(m_end - m_start) * 1000000.0 / static_cast<double>(m_frequency));
}
