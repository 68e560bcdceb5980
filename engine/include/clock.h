// The one clock service: wall-clock and monotonic time and sleeping. Tests replace it so that
// anything timed runs without real waiting; a tester moves the system clock's wall time with
// QUILLMARCH_CLOCK (see applyClockSetting).
#pragma once

#include <cstdint>
#include <ctime>

namespace Engine
{
    class iClock
    {
    public:
        virtual ~iClock() = default;
        // Monotonic time in microseconds from an arbitrary start.
        virtual uint64_t monotonicMicroseconds() = 0;
        // Seconds since 1970-01-01 UTC.
        virtual int64_t wallSeconds() = 0;
        // Milliseconds since 1970-01-01 UTC, on the same time line as wallSeconds.
        virtual int64_t wallMilliseconds() = 0;
        // Waits for the given time (a replaced clock may just advance itself).
        virtual void sleepMicroseconds(uint64_t us) = 0;
        // Lets other threads run before this one goes on, without a time to wait: the system
        // clock gives up the processor; a replaced clock does nothing, so that a test's frames
        // never wait their turn on a busy machine.
        virtual void yieldThread() {}
    };

    // The clock in use: the system clock unless a test installed another.
    iClock& getClock();

    // Installs a clock (not owned); null restores the system clock.
    void setClock(iClock* clock);

    // Convenience readers over getClock().
    inline uint64_t monotonicMilliseconds() { return getClock().monotonicMicroseconds() / 1000; }

    // The current local calendar time, from the clock's wall time.
    std::tm getLocalTime();

    // Reads the environment variable QUILLMARCH_CLOCK again. When it holds a local date and time
    // "YYYY-MM-DD hh:mm:ss", the system clock's wall time runs on from that instant (an offset on
    // the real wall time; monotonic time is untouched); when it is missing or empty, the real
    // wall time comes back; a text that does not parse is traced and leaves the real wall time.
    // The system clock does this by itself before its first wall-time reading.
    void applyClockSetting();

    // A clock that moves only when told to; sleeping advances it. For tests and tools.
    class cManualClock : public iClock
    {
    public:
        uint64_t monotonicMicroseconds() override { return m_monotonic; }
        int64_t wallSeconds() override { return m_wall + static_cast<int64_t>(m_monotonic / 1000000); }
        int64_t wallMilliseconds() override { return m_wall * 1000 + static_cast<int64_t>(m_monotonic / 1000); }
        void sleepMicroseconds(uint64_t us) override { m_monotonic += us; }

        void advanceMicroseconds(uint64_t us) { m_monotonic += us; }
        void setWallSeconds(int64_t seconds) { m_wall = seconds; }

    private:
        uint64_t m_monotonic = 0;
        int64_t m_wall = 0;
    };
}
