// The game program on the X display of its own, on a profile whose events file holds 100,000
// messages (8 MB), with a splash of no pictures (which ends once the game is initialised): the
// main menu is built within seconds (the goal is 5 s from the start), the message centre lists
// the newest 100 and makes rows for no more, and after the program ended on SIGTERM the profile
// keeps its progress and the events file every message. And the same start on 100,000 records of
// the nine kinds: the frames go on after the menu's building (each record's first update looks
// up what it needs in the store's indexes), and SIGTERM ends the program soon.
#include "startfolders.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The runs start the built program from a copy beside its content whose splash has no
    // pictures: they stay a few seconds whatever the start does, and without them the menu comes
    // as soon as the start's work is done. Each case copies the built program, not the copy of
    // the case before (its folder is gone).
    void useProgramWithoutSplash()
    {
        static const std::string built = qmtest::pathFromEnvironment("QM_GAME_PROGRAM");
        ASSERT_EQ(setenv("QM_GAME_PROGRAM", built.c_str(), 1), 0);
        const std::string folder = qmtest::caseDir() + "/game";
        const std::string program = copyProgram(folder);
        qmtest::writeFile(folder + "/data/splash/splash.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<splash/>\n");
        ASSERT_EQ(setenv("QM_GAME_PROGRAM", program.c_str(), 1), 0);
    }
}

TEST(ManyEventsProgramOnX, TheMenuIsBuiltSoonAndTheCentreListsTheNewestRows)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    ASSERT_NO_FATAL_FAILURE(useProgramWithoutSplash());
    const std::string home = qmtest::caseDir() + "/home";
    startfolders::prepare(home, true);

    sRun run;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(launch(run, "many", home));
    // The goal is 5 s; the guard leaves a busy machine room. A centre that made a row for every
    // message had not built the menu after minutes.
    const bool built = run.traced("cMainMenu: the menu is built", 40s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string trace = run.text();
    ASSERT_TRUE(built) << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    std::printf("The main menu was built %.2f s after the start (goal: 5 s)\n", seconds);
    RecordProperty("menu_built_seconds", std::to_string(seconds));

    EXPECT_TRUE(run.traced("cMessageCenterButton: 100 unread of 100")) << "the newest 100 rows, all unread";
    EXPECT_LE(run.count("cMessageCenter: a row for '" + startfolders::kEventPrefix), 100u) << "rows are made for the newest messages only";
    stop(run);

    EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home)), startfolders::kCoins);
    EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home) + ".backup"), startfolders::kCoins);
    EXPECT_EQ(startfolders::preparedEventsIn(startfolders::eventsFile(home)), startfolders::kManyEvents);
}

TEST(ManyEventsProgramOnX, AHundredThousandRecordsOfEveryKindLeaveTheMenuRunning)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    ASSERT_NO_FATAL_FAILURE(useProgramWithoutSplash());
    const std::string home = qmtest::caseDir() + "/home";
    startfolders::prepare(home, true, true);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(launch(run, "mixed", home));
    // The menu takes the pointer in a frame after the one that first updates every record: a
    // store that walked all its records for each record's look-up never got there.
    const bool running = run.traced("cMainMenu: the menu is built", 120s) && run.traced(inputGoesTo(1), 120s);
    const std::string trace = run.text();
    ASSERT_TRUE(running) << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(run.game->pid(), SIGTERM), 0);
    // The goal is 1 s; the guard leaves a busy machine room.
    const std::optional<int> status = run.game->waitFor(60s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_EQ(status, std::optional<int>(0)) << run.text().substr(0, 4000);
    std::printf("SIGTERM in the main menu over 100,000 records of every kind: the program ended %.3f s later (goal: 1 s)\n", seconds);
    RecordProperty("sigterm_seconds", std::to_string(seconds));

    EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home)), startfolders::kCoins);
    // Every record but the tournament notices of no kind the centre shows, which are never
    // written (the fifth of every nine).
    int tournamentNotices = 0;
    for (int i = 1; i <= startfolders::kManyEvents; ++i)
        tournamentNotices += i % 9 == 5 ? 1 : 0;
    EXPECT_EQ(startfolders::preparedEventsIn(startfolders::eventsFile(home)), startfolders::kManyEvents - tournamentNotices);
}
