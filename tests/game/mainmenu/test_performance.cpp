// The first-run performance test on a manual clock: which frames are timed, the level for each
// rate, a stored level that skips the test, the changed flag and the setting written once.
#include "mainmenutestkit.h"

#include "clock.h"
#include "common/performancelevel.h"
#include "mainmenu/performancetest.h"

namespace
{
    using namespace mainmenutest;

    class PerformanceTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startConfig();
            Engine::setClock(&m_clock);
            setPerformanceLevel(1);
            setPerformanceChanged(false);
        }

        void TearDown() override
        {
            Engine::setClock(nullptr);
            setPerformanceLevel(1);
            setPerformanceChanged(false);
            MainMenuTest::TearDown();
        }

        // Runs the menu's frames, each taking that many microseconds.
        void run(cPerformanceTest& test, int frames, uint64_t frameMicroseconds)
        {
            for (int i = 0; i < frames; ++i)
            {
                test.step();
                m_clock.advanceMicroseconds(frameMicroseconds);
            }
        }

        int storedLevel()
        {
            int level = -1;
            m_settings->getInt("device", "performance", level, -100, 100);
            return level;
        }

        Engine::cManualClock m_clock;
    };

    TEST_F(PerformanceTest, TheRateOfTwoFramesFilesTheLevel)
    {
        struct sCase
        {
            uint64_t frameMicroseconds;
            int level;
        };
        // Two frames at 16 per second take 125000 us; 25 per second take 80000 us.
        const sCase cases[] = {{62501, 0}, {62500, 1}, {40001, 1}, {40000, 2}, {1000, 2}, {0, 2}};
        for (const sCase& c : cases)
        {
            setPerformanceLevel(1);
            m_settings->setInt("device", "performance", -1);
            cPerformanceTest test;
            ASSERT_TRUE(test.isRunning());
            run(test, 17, c.frameMicroseconds);
            EXPECT_EQ(getPerformanceLevel(), 1) << "frames 0 to 16 measure nothing";
            run(test, 1, 0);
            EXPECT_EQ(getPerformanceLevel(), c.level) << c.frameMicroseconds;
            EXPECT_EQ(storedLevel(), c.level);
            EXPECT_EQ(isPerformanceChanged(), c.level != 1) << c.frameMicroseconds;
            EXPECT_FALSE(test.isRunning());
        }
    }

    TEST_F(PerformanceTest, OnlyTheFramesFromFifteenToSeventeenAreTimed)
    {
        cPerformanceTest test;
        // Slow loading frames first, then fast ones from frame 15.
        run(test, 15, 1000000);
        run(test, 3, 10000);
        EXPECT_EQ(getPerformanceLevel(), 2);
    }

    TEST_F(PerformanceTest, AStoredLevelSkipsTheTestAndTheTestRunsOnce)
    {
        m_settings->setInt("device", "performance", 0);
        cPerformanceTest stored;
        EXPECT_FALSE(stored.isRunning());
        EXPECT_EQ(getPerformanceLevel(), 0);
        run(stored, 40, 1000);
        EXPECT_EQ(getPerformanceLevel(), 0);

        m_settings->setInt("device", "performance", -1);
        cPerformanceTest test;
        run(test, 18, 1000);
        EXPECT_EQ(storedLevel(), 2);
        // Later frames never test again, whatever the rate.
        m_settings->setInt("device", "performance", 7);
        run(test, 100, 1000000);
        EXPECT_EQ(storedLevel(), 7);
        EXPECT_EQ(getPerformanceLevel(), 2);
        EXPECT_EQ(test.getFrame(), -9);
    }

    TEST(PerformanceLevelNames, EachLevelHasItsTraceName)
    {
        EXPECT_STREQ(getPerformanceLevelName(0), "PERFOMANCE_LOW");
        EXPECT_STREQ(getPerformanceLevelName(1), "PERFOMANCE_NORMAL");
        EXPECT_STREQ(getPerformanceLevelName(2), "PERFOMANCE_MAX");
        EXPECT_STREQ(getPerformanceLevelName(3), "PERFOMANCE_UNKNOWN!");
    }
}
