// SIGTERM at each stage of the program's start (the splash, the staged initialisation, the main
// menu's building), on a plain profile and on one whose events file holds 100,000 messages: the
// program ends soon (the goal is 1 s) through its orderly finish (exit status 0), the profile's
// property file and its backup still parse and hold the progress, and the events file every
// message.
#include "startfolders.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

TEST(SigtermProgramOnX, EachStageOfTheStartEndsSoonWithTheProfileWhole)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    struct sStage
    {
        const char* name;
        const char* line; // traced as the stage begins
    };
    const sStage stages[] = {
        {"splash", " --- Precaching resources for mode: 0"},
        // The step that reads the profile and its events.
        {"init", "initGameStep 2"},
        {"menu", " --- Precaching resources for mode: 1"},
    };
    for (const bool manyEvents : {false, true})
        for (const sStage& stage : stages)
        {
            const std::string name = std::string(stage.name) + (manyEvents ? "-many" : "-plain");
            SCOPED_TRACE(name);
            const std::string home = qmtest::caseDir() + "/" + name + "-home";
            startfolders::prepare(home, manyEvents);
            sRun run;
            ASSERT_NO_FATAL_FAILURE(launch(run, name, home));
            ASSERT_TRUE(run.traced(stage.line, 120s)) << run.text();
            const auto sent = std::chrono::steady_clock::now();
            ASSERT_EQ(kill(run.game->pid(), SIGTERM), 0);
            // The goal is 1 s; the guard leaves a busy machine room.
            const std::optional<int> status = run.game->waitFor(20s);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
            const std::string trace = run.text();
            EXPECT_EQ(status, std::optional<int>(0)) << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
            std::printf("SIGTERM in the %s: the program ended %.3f s later (goal: 1 s)\n", name.c_str(), seconds);
            RecordProperty(name + "_seconds", std::to_string(seconds));

            EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home)), startfolders::kCoins);
            EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home) + ".backup"), startfolders::kCoins);
            if (manyEvents)
            {
                EXPECT_EQ(startfolders::preparedEventsIn(startfolders::eventsFile(home)), startfolders::kManyEvents);
            }
        }
}
