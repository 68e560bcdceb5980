// The system clock on POSIX: CLOCK_MONOTONIC, CLOCK_REALTIME and nanosleep.
#include "clock.h"

#include <cerrno>
#include <ctime>

namespace Engine
{
    namespace
    {
        class cSystemClock : public iClock
        {
        public:
            uint64_t monotonicMicroseconds() override
            {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
            }

            int64_t wallSeconds() override
            {
                timespec ts{};
                clock_gettime(CLOCK_REALTIME, &ts);
                return static_cast<int64_t>(ts.tv_sec);
            }

            void sleepMicroseconds(uint64_t us) override
            {
                timespec left{static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000};
                while (nanosleep(&left, &left) != 0 && errno == EINTR)
                {
                }
            }
        };

        cSystemClock s_systemClock;
        iClock* s_clock = &s_systemClock;
    }

    iClock& getClock() { return *s_clock; }

    void setClock(iClock* clock) { s_clock = clock ? clock : &s_systemClock; }

    std::tm getLocalTime()
    {
        const time_t now = static_cast<time_t>(getClock().wallSeconds());
        std::tm result{};
        localtime_r(&now, &result);
        return result;
    }
}
