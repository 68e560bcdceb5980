// The game program on the X display of its own, on a profile whose events file holds 100,000
// messages (8 MB), with a splash of no pictures (which ends once the game is initialised): the
// main menu is built within seconds (the goal is 5 s from the start), the message centre lists
// the newest 100 and makes rows for no more, and after the program ended on SIGTERM the profile
// keeps its progress and the events file every message. And the same start on 100,000 records of
// the nine kinds: the frames go on after the menu's building (each record's first update looks
// up what it needs in the store's indexes), SIGTERM ends the program soon, and the events file,
// whose records would take more than a start reads written out, stays as it was. And a damaged file
// of 30,000 running sharing challenges, each paid at the first frame: the profile is written once
// for them, the menu comes soon and SIGTERM is obeyed.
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
    // Written out, these records take more than a start reads (their kinds' own attributes):
    // the store keeps the file it read and tells the player, whose notice takes the pointer in
    // a frame after the one that first updates every record. A store that walked all its
    // records for each record's look-up never got there.
    const bool running = run.traced("cMainMenu: the menu is built", 120s) && run.traced(appeared("cMessageBoxDlg"), 120s);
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
    EXPECT_EQ(run.count("Your progress cannot be saved"), 1u) << "told once";
    // The file as it was, which the next start reads whole.
    EXPECT_EQ(startfolders::preparedEventsIn(startfolders::eventsFile(home)), startfolders::kManyEvents);
}

// A damaged or edited events file: 30,000 running sharing challenges of one name and 30,000 of
// their two bonuses (which the store refuses). Each challenge is paid at the first frame; the
// profile is written once for them all, not once each (35 s of writes before the menu, with
// SIGTERM unanswered), and every star is in the profile when the program has ended.
TEST(ManyEventsProgramOnX, ThirtyThousandSharingRewardsWriteTheProfileOnceAndTheMenuComesSoon)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    ASSERT_NO_FATAL_FAILURE(useProgramWithoutSplash());
    const std::string home = qmtest::caseDir() + "/home";
    startfolders::prepare(home, false);
    constexpr int kChallenges = 30000;
    // The challenge's stars in the shipped settings ("share_with_friends" "reward").
    constexpr long long kStarsEach = 10;
    std::string events = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (int i = 1; i <= 2 * kChallenges; ++i)
    {
        const bool challenge = i % 2 == 1;
        const char* bonus = i % 4 == 0 ? "facebookpost" : "twitter";
        // Time runs until 2100.
        events += std::string("    <event event_type=\"") + (challenge ? "4" : "0") + "\" finish_time=\"4102444800\" id=\"" + std::to_string(i) +
                  "\" is_done=\"" + (challenge ? "0" : "1") + "\" is_old=\"0\" unique_name=\"" + (challenge ? "shareWithFriends" : bonus) + "\"/>\n";
    }
    events += "</root>\n";
    qmtest::writeFile(startfolders::eventsFile(home), events);

    sRun run;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(launch(run, "sharing", home));
    // The goal is 5 s; the guard leaves a busy machine room.
    const bool running = run.traced("cMainMenu: the menu is built", 40s) && run.traced(inputGoesTo(1), 40s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string trace = run.text();
    ASSERT_TRUE(running) << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
    std::printf("30,000 sharing rewards: the menu took the pointer %.2f s after the start (goal: 5 s)\n", seconds);
    RecordProperty("menu_seconds", std::to_string(seconds));

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(run.game->pid(), SIGTERM), 0);
    // The goal is 1 s; the guard leaves a busy machine room.
    const std::optional<int> status = run.game->waitFor(60s);
    const double stopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_EQ(status, std::optional<int>(0)) << run.text().substr(0, 4000);
    std::printf("SIGTERM over 30,000 sharing rewards: the program ended %.3f s later (goal: 1 s)\n", stopSeconds);
    RecordProperty("sigterm_seconds", std::to_string(stopSeconds));

    EXPECT_LT(run.count(" --- Profile has been stored."), 50u) << "one write for the burst of rewards, not one each";
    EXPECT_EQ(startfolders::valueIn(startfolders::propertyFile(home), "stars"), kChallenges * kStarsEach);
    EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home)), startfolders::kCoins);
}
