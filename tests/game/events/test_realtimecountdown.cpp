// The wall-clock countdown on a manual clock: time left and its text, restarts, a clock moved
// back, and a countdown saved through its finish time and restored.
#include "events/realtimecountdown.h"

#include "clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
    // 2025-12-06 05:46:40 UTC: a present-day instant, where a float of seconds since 1970
    // resolves only to 128 s.
    constexpr int64_t kPresentDay = 1765000000;

    class RealTimeCountDown : public ::testing::Test
    {
    protected:
        RealTimeCountDown()
        {
            m_clock.setWallSeconds(kPresentDay);
            Engine::setClock(&m_clock);
        }
        ~RealTimeCountDown() override { Engine::setClock(nullptr); }

        void advanceMs(uint64_t ms) { m_clock.advanceMicroseconds(ms * 1000); }

        Engine::cManualClock m_clock;
    };
}

TEST_F(RealTimeCountDown, TimeLeftAndItsTextFollowTheWallClock)
{
    struct sCase
    {
        const char* name;
        float duration;
        bool started;
        uint64_t elapsedMs;
        float left;
        const char* text;
    };
    const sCase cases[] = {
        {"never started", 60.0f, false, 0, -1.7e9f, ""},
        {"60 s read at once", 60.0f, true, 0, 60.0f, "00:01:00"},
        {"60 s read 1 ms later", 60.0f, true, 1, 59.999f, "00:00:59"},
        {"0.4 s left", 10.0f, true, 9600, 0.4f, "00:00:00"},
        {"exactly over", 10.0f, true, 10000, 0.0f, ""},
        {"over", 5.0f, true, 7000, -2.0f, ""},
        {"more than a day", 90061.0f, true, 0, 90061.0f, "25:01:01"},
        {"hours past two digits", 400000.0f, true, 0, 400000.0f, "111:06:40"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cRealTimeCountDown countdown(c.duration);
        if (c.started)
            countdown.start(c.duration);
        advanceMs(c.elapsedMs);
        const float tolerance = c.started ? 1e-4f * std::max(1.0f, std::fabs(c.left)) : 1e8f;
        EXPECT_NEAR(countdown.getTimeLeft(), c.left, tolerance);
        EXPECT_EQ(countdown.getTimeLeftTextNarrow(), c.text);
        const std::string narrow = c.text;
        EXPECT_EQ(countdown.getTimeLeftText(), std::wstring(narrow.begin(), narrow.end()));
    }
}

TEST_F(RealTimeCountDown, OverIsNotClampedAndKeepsFalling)
{
    cRealTimeCountDown countdown(0.0f);
    countdown.start(2.0f);
    advanceMs(5000);
    const float first = countdown.getTimeLeft();
    advanceMs(1000);
    EXPECT_FLOAT_EQ(first, -3.0f);
    EXPECT_FLOAT_EQ(countdown.getTimeLeft(), -4.0f);
    EXPECT_EQ(countdown.getTimeLeftTextNarrow(), "");
    // The shared empty text is one object.
    EXPECT_EQ(&getEmptyString(), &getEmptyString());
    EXPECT_TRUE(getEmptyString().empty());
}

TEST_F(RealTimeCountDown, RestartKeepsTheDurationAndStartsAgainNow)
{
    cRealTimeCountDown countdown(30.0f);
    countdown.start(30.0f);
    advanceMs(20000);
    EXPECT_FLOAT_EQ(countdown.getTimeLeft(), 10.0f);
    countdown.restart();
    EXPECT_FLOAT_EQ(countdown.getTimeLeft(), 30.0f);
    // A countdown never started counts from now once restarted.
    cRealTimeCountDown idle(45.0f);
    idle.restart();
    EXPECT_FLOAT_EQ(idle.getTimeLeft(), 45.0f);
}

TEST_F(RealTimeCountDown, AClockSetBackLengthensTheCountdownPastItsDuration)
{
    cRealTimeCountDown countdown(60.0f);
    countdown.start(60.0f);
    m_clock.setWallSeconds(kPresentDay - 3600);
    EXPECT_FLOAT_EQ(countdown.getTimeLeft(), 3660.0f);
    EXPECT_EQ(countdown.getTimeLeftTextNarrow(), "01:01:00");
}

TEST_F(RealTimeCountDown, ASavedFinishTimeRestoresWithinASecond)
{
    // Start at an odd millisecond so that the saved whole seconds drop a fraction.
    advanceMs(123457);
    cRealTimeCountDown original(0.0f);
    original.start(3600.0f);
    const double finish = original.getFinishTime();
    EXPECT_NEAR(finish, static_cast<double>(kPresentDay) + 123.457 + 3600.0, 0.001);

    // Saved as whole seconds (an integer attribute), restored ten minutes later in a fresh one.
    const double saved = std::floor(finish);
    advanceMs(600000);
    cRealTimeCountDown restored(0.0f);
    restored.setFinishTime(saved);
    EXPECT_NEAR(restored.getTimeLeft(), original.getTimeLeft(), 1.0f);
    EXPECT_NEAR(restored.getFinishTime(), saved, 0.001);
}
