// A stopwatch over the engine's monotonic clock, in microseconds: the particle updates and draws
// and the main menu's frame-rate test time themselves with it.
#pragma once

#include <cstdint>

struct sPerfTimer
{
    int64_t m_start = 0;
    int64_t m_end = 0;
    // Counts per second of the clock the two readings come from.
    int64_t m_frequency = 1000000;

    // Reads the clock into the start.
    void start();
    // Reads the clock into the end.
    void stop();
    // (end - start) in microseconds, truncated to 32 bits; 0 without a frequency.
    int32_t elapsedMicroseconds() const;
};
