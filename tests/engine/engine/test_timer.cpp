// The frame timer on a manual clock: the pacing sleep, the clock-step rules, the step clamps,
// the time scale and reset, and the draws owed when frames come faster than the render rate.
#include "enginetestclock.h"
#include "testsupport.h"

#include "config/constants.h"
#include "engine/timer.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using enginetest::cTestClock;

namespace
{
    // The clock's sleeps are recorded in microseconds, the cases are written in milliseconds.
    constexpr uint64_t kMs = 1000;

    // The constants' Time section from a data folder of the case's own.
    class cTimeConstants
    {
    public:
        // Writes a constants file holding the given Time attributes and loads it. The timer is
        // handed no reference to this object, so a test makes it before the timer and keeps it
        // alive while the timer runs.
        explicit cTimeConstants(const std::string& timeAttributes)
        {
            const std::string app = qmtest::caseDir() + "/app/";
            qmtest::writeFile(app + "data/sys/constants.xml",
                              "<constants><game app_directory=\"qm-timer-test\"/><Time " + timeAttributes + "/></constants>");
            // As members these are destroyed in the reverse order: constants first, file manager
            // last.
            m_files = std::make_unique<cFileManager>(utf8ToWide(app), "pack", readApplicationDirectory);
            m_resources = std::make_unique<cResourceManager>();
            m_constants = std::make_unique<cConstants>("sys/constants.xml");
        }

    private:
        std::unique_ptr<cFileManager> m_files;
        std::unique_ptr<cResourceManager> m_resources;
        std::unique_ptr<cConstants> m_constants;
    };

    struct sPacingCase
    {
        const char* name;
        uint64_t startMs;      // clock reading when the timer starts
        uint64_t workMs;       // time the frame's work took before update
        uint64_t countedMs;    // what the clock step rules make of it
    };

    class TimerPacing : public ::testing::TestWithParam<sPacingCase>
    {
    };
}

// With MaxFps 200 the frame lasts 5 ms: the rest after the counted work is slept, truncated to
// whole milliseconds (the float difference may fall just below the whole number).
TEST_P(TimerPacing, SleepsTheRestOfTheMinimumFrameTime)
{
    const sPacingCase& c = GetParam();
    cTestClock clock;
    // Moved before the timer exists, because the timer starts from the clock reading at its
    // construction.
    clock.advanceMs(c.startMs);
    cTimer timer;
    clock.advanceMs(c.workMs);
    timer.update();

    // Signed, because a frame of 9 ms gives -4. With 2 ms of work the rest is 3, and a sleep of
    // 2000 to 3000 microseconds is accepted.
    const int64_t rest = 5 - static_cast<int64_t>(c.countedMs);
    if (rest > 0)
    {
        ASSERT_EQ(clock.m_sleeps.size(), 1u);
        EXPECT_GE(static_cast<int64_t>(clock.m_sleeps[0]), (rest - 1) * 1000);
        EXPECT_LE(static_cast<int64_t>(clock.m_sleeps[0]), rest * 1000);
    }
    else
        EXPECT_TRUE(clock.m_sleeps.empty()) << "a frame longer than 1/MaxFps only yields";
    // The step includes the sleep really made, not the ideal rest: 2 ms of work and a sleep cut to
    // 2 ms make a step of 4 ms.
    const uint64_t slept = clock.m_sleeps.empty() ? 0 : clock.m_sleeps[0] / kMs;
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), static_cast<float>(c.countedMs + slept) * 0.001f);
}

// In two rows the counted time differs from the work. A stall of 700 ms counts as 1 ms. Starting
// at 2^32 - 1 ms, 3 ms of work carry the reading past 32 bits, and that counts as 1 ms too. Both
// frames then sleep for the remaining 4 ms.
INSTANTIATE_TEST_SUITE_P(Frames, TimerPacing,
                         ::testing::Values(sPacingCase{"Idle", 0, 0, 0}, sPacingCase{"TwoMsOfWork", 0, 2, 2},
                                           sPacingCase{"ExactlyTheFrameTime", 0, 5, 5},
                                           sPacingCase{"LongFrame", 0, 9, 9},
                                           sPacingCase{"StallOver600Ms", 0, 700, 1},
                                           sPacingCase{"ClockWrapsAt32Bits", 0xFFFFFFFFull, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Timer, ClampsALongFrameToTheMaximumStepAndOwesADraw)
{
    cTestClock clock;
    cTimer timer;
    EXPECT_TRUE(timer.takeRenderFlag()) << "a draw is due at start";
    // Taking the flag clears it, so a second take without an update finds nothing due.
    EXPECT_FALSE(timer.takeRenderFlag());

    // Short enough not to count as a stall, but far above 1/15 s (about 67 ms), so the step clamp
    // is what limits it.
    clock.advanceMs(300);
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 1.0f / 15.0f);
    EXPECT_TRUE(timer.takeRenderFlag());

    // A higher minimum rate shortens the longest step, here to about 33 ms.
    timer.setMinFps(30.0f);
    EXPECT_FLOAT_EQ(timer.getMinFps(), 30.0f);
    clock.advanceMs(300);
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 1.0f / 30.0f);
}

TEST(Timer, AStepOfNoTimeBecomesOneMicrosecond)
{
    cTestClock clock;
    // Frozen, the clock does not move during the pacing sleep either; otherwise an idle frame
    // would measure about 5 ms.
    clock.m_frozen = true;
    cTimer timer;
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 0.000001f);
    EXPECT_FLOAT_EQ(timer.getDeltaTime(), 0.000001f);
}

TEST(Timer, ScalesTheStepAndResetZeroesTwoFrames)
{
    cTestClock clock;
    cTimer timer;
    timer.setTimeScale(2.0f);
    // Longer than the 5 ms minimum frame, so no sleep is added and the step is exactly 10 ms.
    clock.advanceMs(10);
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), 0.010f);
    EXPECT_FLOAT_EQ(timer.getDeltaTime(), 0.020f);
    EXPECT_FLOAT_EQ(timer.getStep(), timer.getDeltaTime());

    clock.advanceMs(10);
    timer.reset();
    // Both steps are zero right after the reset, without an update in between.
    EXPECT_EQ(timer.getDeltaTime(), 0.0f);
    EXPECT_EQ(timer.getRealDeltaTime(), 0.0f);
    clock.advanceMs(10);
    timer.update();
    EXPECT_EQ(timer.getDeltaTime(), 0.0f) << "the frame after the reset reports 0 too";
    clock.advanceMs(10);
    timer.update();
    // Only this frame's 10 ms, doubled by the scale: the time passed around the reset is not made
    // up for.
    EXPECT_FLOAT_EQ(timer.getDeltaTime(), 0.020f);
    EXPECT_FLOAT_EQ(timer.getTimeScale(), 2.0f);
}

TEST(Timer, TotalTimeKeepsMillisecondStepsAfterADayOfRunning)
{
    cTestClock clock;
    cTimer timer;
    clock.advanceMs(10);
    timer.update();
    // A day of frames in 500 ms steps (each under the stall limit, so all are counted).
    for (int i = 0; i < 2 * 86400; ++i)
    {
        clock.advanceMs(500);
        timer.update();
    }
    // Near 86400 a float moves in steps of 1/128 s, about 8 ms. A frame this short would be lost
    // if it were worked out from a float total in seconds.
    clock.advanceMs(1);
    clock.m_sleeps.clear();
    timer.update();
    ASSERT_EQ(clock.m_sleeps.size(), 1u);
    EXPECT_FLOAT_EQ(timer.getRealDeltaTime(), static_cast<float>(1 + clock.m_sleeps[0] / kMs) * 0.001f)
        << "1 ms of work and the sleep, each counted to the millisecond";
    // The total follows the clock, not the clamped steps: 172800 steps of at most 1/15 s would
    // reach only 11520 s.
    EXPECT_NEAR(timer.getTotalTime(), 86400.0f, 1.0f);
}

TEST(Timer, FrameRateIsMeasuredAfterATenthOfASecond)
{
    cTestClock clock;
    cTimer timer;
    float firstRate = 0.0f;
    float firstAt = 0.0f;
    // The rate reads 0 until it is first measured. Forty frames of 5 ms cover 0.2 s, twice the
    // time needed, so a rate that never comes fails the checks instead of looping forever.
    for (int i = 0; i < 40 && firstRate == 0.0f; ++i)
    {
        timer.update(); // idle frames of 5 ms
        firstRate = timer.getFps();
        firstAt = timer.getTotalTime();
    }
    EXPECT_GT(firstAt, 0.1f);
    EXPECT_LT(firstAt, 0.12f);
    EXPECT_NEAR(firstRate, 200.0f, 10.0f);
}

TEST(Timer, AboveTheRenderRateOnlyTheOwedFramesAreDrawn)
{
    // At 1000 frames per second the minimum frame is 1 ms, so the frames below are not slowed to
    // the default 5 ms.
    cTimeConstants constants("MinFps=\"15\" MaxFps=\"1000\"");
    cTestClock clock;
    cTimer timer;
    // Frames of 1 ms: 1000 per second against a render rate of 200.
    for (int i = 0; i < 200; ++i)
    {
        clock.advanceMs(1);
        timer.update();
        // The result is dropped on purpose, so that no draw from the warm-up is counted later.
        timer.takeRenderFlag();
    }
    ASSERT_NEAR(timer.getFps(), 1000.0f, 20.0f);
    int drawn = 0;
    for (int i = 0; i < 500; ++i)
    {
        clock.advanceMs(1);
        timer.update();
        drawn += timer.takeRenderFlag() ? 1 : 0;
    }
    // 500 frames * 200 / 1000 = 100 draws. The margin allows for where in the cycle the counting
    // starts.
    EXPECT_NEAR(drawn, 100, 2) << "one frame in five";
}

TEST(Timer, ConstantsSetThePaceAndBadRatesFallBack)
{
    struct sCase
    {
        const char* attributes;
        uint64_t expectedSleepMs; // of an idle frame
    };
    // 50 frames per second give 1/50 s = 20 ms. The other rates fall back to 200, which gives 5
    // ms; 1e-30 is positive but still unusable, so a test for zero or less would not be enough.
    for (const sCase& c : {sCase{"MinFps=\"15\" MaxFps=\"50\"", 20}, sCase{"MinFps=\"15\" MaxFps=\"0\"", 5},
                           sCase{"MinFps=\"-3\" MaxFps=\"-1\"", 5}, sCase{"MinFps=\"1e-30\" MaxFps=\"1e-30\"", 5}})
    {
        SCOPED_TRACE(c.attributes);
        cTimeConstants constants(c.attributes);
        cTestClock clock;
        cTimer timer;
        timer.update();
        ASSERT_EQ(clock.m_sleeps.size(), 1u);
        EXPECT_GE(clock.m_sleeps[0], (c.expectedSleepMs - 1) * kMs);
        EXPECT_LE(clock.m_sleeps[0], c.expectedSleepMs * kMs);
        clock.advanceMs(5000);
        timer.update();
        EXPECT_GT(timer.getRealDeltaTime(), 0.0f);
        EXPECT_LE(timer.getRealDeltaTime(), 1.0f / 15.0f + 1e-6f) << "MinFps falls back to 15 too";
    }
}
