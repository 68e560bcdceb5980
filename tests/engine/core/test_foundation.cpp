// Singletons, the random generator and the replaceable clock.
#include "clock.h"
#include "random.h"
#include "singleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
    // It passes itself as the template argument, so getInstance() yields a cService pointer that
    // can be compared with the address of a local object.
    class cService : public Engine::cSingleton<cService>
    {
    };
}

TEST(Singleton, SecondInstanceThrowsAndDestructionClears)
{
    EXPECT_EQ(cService::getInstance(), nullptr);
    {
        cService first;
        EXPECT_EQ(cService::getInstance(), &first);
        // The constructor of second throws, so its destructor never runs. The check after the
        // block shows that the failed attempt left first registered.
        try
        {
            cService second;
            FAIL() << "a second instance was allowed";
        }
        catch (const Engine::cString<char>& e)
        {
            EXPECT_EQ(e, "Object already exist.");
        }
        EXPECT_EQ(cService::getInstance(), &first);
    }
    EXPECT_EQ(cService::getInstance(), nullptr);
}

TEST(Random, StaysInRangeAndRepeatsWithASeed)
{
    Engine::srand15(1234);
    std::vector<int> first;
    bool sawHigh = false;
    for (int i = 0; i < 10000; ++i)
    {
        const int v = Engine::rand15();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Engine::kRandomMax);
        // The range checks alone would pass for a generator stuck at low values, so at least one
        // of the 10000 draws must come near the top.
        sawHigh |= v > 30000;
        if (i < 20)
            first.push_back(v);
    }
    EXPECT_TRUE(sawHigh);
    Engine::srand15(1234);
    for (int v : first)
        EXPECT_EQ(Engine::rand15(), v);
}

TEST(Clock, ManualClockReplacesTheSystemClock)
{
    Engine::cManualClock manual;
    manual.setWallSeconds(86400);
    Engine::setClock(&manual);
    // The manual clock advances by the slept time: 2500000 microseconds become 2500 ms, and 86400
    // + 2.5 wall seconds read as 86402.
    Engine::getClock().sleepMicroseconds(2500000);
    EXPECT_EQ(Engine::monotonicMilliseconds(), 2500u);
    EXPECT_EQ(Engine::getClock().wallSeconds(), 86402);
    // Wall milliseconds follow the advance too, not only whole seconds.
    manual.advanceMicroseconds(1500);
    // 86400000 + 2500 + 1.5 ms, with the half dropped.
    EXPECT_EQ(Engine::getClock().wallMilliseconds(), 86402501);
    // Null brings the system clock back. It must happen before manual goes out of scope, because
    // setClock was given its address.
    Engine::setClock(nullptr);
    EXPECT_GT(Engine::getClock().wallSeconds(), 1600000000);
    // The milliseconds lie between the seconds read before and after them, however long apart.
    const int64_t secondsBefore = Engine::getClock().wallSeconds();
    const int64_t ms = Engine::getClock().wallMilliseconds();
    const int64_t secondsAfter = Engine::getClock().wallSeconds();
    EXPECT_LE(secondsBefore, ms / 1000);
    EXPECT_GE(secondsAfter, ms / 1000);
}

TEST(TestSetup, EachCaseHasItsOwnUserFolder)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A fatal check, since building a std::string from null below would be undefined.
    ASSERT_NE(xdg, nullptr);
    EXPECT_NE(std::string(xdg).find("EachCaseHasItsOwnUserFolder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(xdg));
    // Under CTest the test also gets the environment of the test set-up.
    if (std::getenv("QM_TEST_TMP"))
    {
        EXPECT_EQ(std::getenv("http_proxy"), nullptr);
        EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
        EXPECT_STREQ(std::getenv("ALSOFT_DRIVERS"), "null");
    }
}
