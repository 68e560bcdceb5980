// The game program on the X display of its own, on a profile whose events file holds 100,000
// messages (8 MB), with a splash of no pictures (which ends once the game is initialised): the
// main menu is built within seconds (the goal is 5 s from the start), the message centre lists
// the newest 100 and makes rows for no more, and after the program ended on SIGTERM the profile
// keeps its progress and the events file every message.
#include "startfolders.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

TEST(ManyEventsProgramOnX, TheMenuIsBuiltSoonAndTheCentreListsTheNewestRows)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    // The splash's pictures stay a few seconds whatever the start does: without them the menu
    // comes as soon as the start's work is done.
    const std::string folder = qmtest::caseDir() + "/game";
    const std::string program = copyProgram(folder);
    qmtest::writeFile(folder + "/data/splash/splash.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<splash/>\n");
    ASSERT_EQ(setenv("QM_GAME_PROGRAM", program.c_str(), 1), 0);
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
