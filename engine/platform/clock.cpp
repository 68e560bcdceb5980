// The system clock on POSIX: CLOCK_MONOTONIC, CLOCK_REALTIME and nanosleep, with the wall-time
// offset a tester sets through QUILLMARCH_CLOCK.
#include "clock.h"

#include "debug.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sched.h>

namespace Engine
{
    namespace
    {
        int64_t realWallMilliseconds()
        {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            return static_cast<int64_t>(ts.tv_sec) * 1000 + static_cast<int64_t>(ts.tv_nsec) / 1000000;
        }

        // Milliseconds added to the real wall time; set from QUILLMARCH_CLOCK.
        std::atomic<int64_t> s_wallOffsetMs{0};
        std::once_flag s_settingRead;

        // The instant of the local date and time "YYYY-MM-DD hh:mm:ss", in seconds since 1970;
        // false when the text is not exactly of that form or names no such day.
        bool parseLocalDateTime(const char* text, int64_t& seconds)
        {
            static const char kPattern[] = "dddd-dd-dd dd:dd:dd";
            if (std::strlen(text) != sizeof(kPattern) - 1)
                return false;
            int fields[6] = {};
            int field = 0;
            for (size_t i = 0; i < sizeof(kPattern) - 1; ++i)
            {
                if (kPattern[i] != 'd')
                {
                    if (text[i] != kPattern[i])
                        return false;
                    ++field;
                    continue;
                }
                if (text[i] < '0' || text[i] > '9')
                    return false;
                fields[field] = fields[field] * 10 + (text[i] - '0');
            }
            const int year = fields[0], month = fields[1], day = fields[2];
            if (month < 1 || month > 12 || day < 1 || fields[3] > 23 || fields[4] > 59 || fields[5] > 59)
                return false;
            std::tm local{};
            local.tm_year = year - 1900;
            local.tm_mon = month - 1;
            local.tm_mday = day;
            local.tm_hour = fields[3];
            local.tm_min = fields[4];
            local.tm_sec = fields[5];
            local.tm_isdst = -1;
            const time_t instant = mktime(&local);
            // mktime moves a day past the month's end into the next month: such a date is no date.
            if (instant == static_cast<time_t>(-1) || local.tm_year != year - 1900 || local.tm_mon != month - 1
                || local.tm_mday != day)
                return false;
            seconds = static_cast<int64_t>(instant);
            return true;
        }

        void readClockSetting()
        {
            const char* setting = std::getenv("QUILLMARCH_CLOCK");
            int64_t seconds = 0;
            if (setting == nullptr || *setting == '\0')
                s_wallOffsetMs = 0;
            else if (parseLocalDateTime(setting, seconds))
                s_wallOffsetMs = seconds * 1000 - realWallMilliseconds();
            else
            {
                s_wallOffsetMs = 0;
                debugLog("QUILLMARCH_CLOCK \"%s\" is no local date and time \"YYYY-MM-DD hh:mm:ss\"; the clock keeps the system time.",
                         setting);
            }
        }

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
                // Floor division, so that seconds and milliseconds agree before 1970 too.
                const int64_t ms = wallMilliseconds();
                return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
            }

            int64_t wallMilliseconds() override
            {
                std::call_once(s_settingRead, readClockSetting);
                return realWallMilliseconds() + s_wallOffsetMs.load();
            }

            void sleepMicroseconds(uint64_t us) override
            {
                timespec left{static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000};
                while (nanosleep(&left, &left) != 0 && errno == EINTR)
                {
                }
            }

            void yieldThread() override { sched_yield(); }
        };

        cSystemClock s_systemClock;
        iClock* s_clock = &s_systemClock;
    }

    iClock& getClock() { return *s_clock; }

    void setClock(iClock* clock) { s_clock = clock ? clock : &s_systemClock; }

    void applyClockSetting()
    {
        // Marks the first reading done, so that it cannot later undo this one.
        std::call_once(s_settingRead, [] {});
        readClockSetting();
    }

    std::tm getLocalTime()
    {
        const time_t now = static_cast<time_t>(getClock().wallSeconds());
        std::tm result{};
        localtime_r(&now, &result);
        return result;
    }
}
