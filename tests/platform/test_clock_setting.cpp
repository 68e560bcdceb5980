// The system clock's wall time moved by a tester through QUILLMARCH_CLOCK, read as local time.
#include "scopedenv.h"

#include "clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>

using windowtest::cScopedEnv;

namespace
{
    // Runs the case in a fixed time zone and puts the real wall time and the zone back after.
    class ClockSetting : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            unsetenv("QUILLMARCH_CLOCK");
            Engine::applyClockSetting();
        }

        // The system clock's wall time is the real one (to the second or two a slow run takes).
        static void expectRealWallTime()
        {
            const int64_t real = static_cast<int64_t>(std::time(nullptr));
            const int64_t wall = Engine::getClock().wallSeconds();
            EXPECT_GE(wall, real - 2);
            EXPECT_LE(wall, real + 2);
        }

        // TZ=UTC for the case; the C library reads the zone again on both sides.
        struct sUtcZone
        {
            sUtcZone() : m_zone(std::in_place, "TZ", "UTC") { tzset(); }
            ~sUtcZone()
            {
                m_zone.reset();
                tzset();
            }
            std::optional<cScopedEnv> m_zone;
        } m_utc;
    };
}

TEST_F(ClockSetting, ALocalDateAndTimeMovesTheWallClockThereAndItRunsOn)
{
    // The clock runs on from the set second: it may be ahead of it by the time that passed
    // here (a second more for the part of a second the setting leaves out), which a loaded
    // machine may stretch.
    const auto started = std::chrono::steady_clock::now();
    const uint64_t monotonicBefore = Engine::getClock().monotonicMicroseconds();
    cScopedEnv setting("QUILLMARCH_CLOCK", "2014-12-30 05:06:07");
    Engine::applyClockSetting();

    const std::tm now = Engine::getLocalTime();
    const int64_t wallMs = Engine::getClock().wallMilliseconds();
    const uint64_t monotonicAfter = Engine::getClock().monotonicMicroseconds();
    const int64_t passedMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(now.tm_year, 114);
    EXPECT_EQ(now.tm_mon, 11);
    EXPECT_EQ(now.tm_mday, 30);
    EXPECT_EQ(now.tm_hour, 5);
    const int secondsAhead = (now.tm_min - 6) * 60 + now.tm_sec - 7;
    EXPECT_GE(secondsAhead, 0);
    EXPECT_LE(secondsAhead, passedMs / 1000 + 2);
    EXPECT_GE(wallMs, INT64_C(1419915967000));
    EXPECT_LT(wallMs, INT64_C(1419915967000) + passedMs + 2000);
    // Monotonic time is not moved with the wall time: it ran on only by what passed here.
    EXPECT_LE(monotonicAfter - monotonicBefore, static_cast<uint64_t>(passedMs + 1) * 1000u);

    // The text is local time: two hours east of UTC, the same text is two hours earlier in UTC.
    cScopedEnv east("TZ", "QMT-2");
    tzset();
    const auto eastStarted = std::chrono::steady_clock::now();
    Engine::applyClockSetting();
    const int64_t eastSeconds = Engine::getClock().wallSeconds();
    const int64_t eastPassed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - eastStarted).count();
    EXPECT_GE(eastSeconds, 1419915967 - 7200);
    EXPECT_LE(eastSeconds, 1419915967 - 7200 + eastPassed + 2);
    EXPECT_EQ(Engine::getLocalTime().tm_hour, 5);
}

TEST_F(ClockSetting, ATextThatIsNoLocalDateAndTimeLeavesTheSystemTime)
{
    const char* texts[] = {
        "",
        "2014-12-30",
        "2014-12-30T05:06:07",
        " 2014-12-30 05:06:07",
        "2014-12-30 05:06:07 ",
        "2014-13-01 00:00:00",
        "2015-02-29 10:00:00",
        "2014-12-30 24:00:00",
        "2014-12-30 05:60:00",
        "+014-12-30 05:06:07",
        "abcd-ef-gh ij:kl:mn",
    };
    for (const char* text : texts)
    {
        cScopedEnv good("QUILLMARCH_CLOCK", "2014-12-30 05:06:07");
        Engine::applyClockSetting();
        ASSERT_LT(Engine::getClock().wallSeconds(), 1500000000);
        cScopedEnv bad("QUILLMARCH_CLOCK", text);
        Engine::applyClockSetting();
        SCOPED_TRACE(text);
        expectRealWallTime();
    }
}

TEST_F(ClockSetting, WithoutTheSettingTheWallClockIsTheSystemTime)
{
    expectRealWallTime();
    const std::tm now = Engine::getLocalTime();
    EXPECT_GE(now.tm_year, 124);
}
