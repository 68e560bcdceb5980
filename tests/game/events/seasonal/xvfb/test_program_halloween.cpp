// The Halloween season in the game program on the X display of its own, with the
// wall clock set through QUILLMARCH_CLOCK: inside the season the first mission won brings
// pumpkins and their pop-up, and the selection screen's swinging Halloween button opens the
// preview; after the season the main menu pays the pumpkins once with the counting dialog and
// the rewards message, and a later start pays nothing.
#include "menuprogram.h"

#include <cstdlib>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The Halloween button's face (missionselector/selectionmanager.xml) on the game screen.
    constexpr int kHalloweenX = 320 + 60, kHalloweenY = 586 + 22;

    void startAt(sRun& run, const std::string& name, const std::string& home, const char* clock)
    {
        setenv("QUILLMARCH_CLOCK", clock, 1);
        start(run, name, home);
    }
}

TEST(HalloweenProgramOnX, TheSeasonCollectsPreviewsAndPaysOnce)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);

    // Inside the season: the first mission, played out and won, brings pumpkins.
    sRun first;
    ASSERT_NO_FATAL_FAILURE(startAt(first, "season", home, "2014-10-25 12:00:00"));
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form is open")) << first.text();
    ASSERT_TRUE(first.traced(inputGoesTo(1))) << first.text();
    xdotool({"type", "--delay", "100", "Bob"});
    clickGame(first.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form closed")) << first.text();
    clickGame(first.box, 480, 364);
    ASSERT_TRUE(first.traced("cMissionScreen: world index 0, mission 0 started")) << first.text();
    ASSERT_TRUE(first.traced("cMissionScreen: lives 20")) << first.text();
    ASSERT_TRUE(pressKeyUntil(first, "2", "cMissionScreen: speed-up on")) << first.text();
    ASSERT_TRUE(first.traced("cMissionScreen: mission won", 300s)) << first.text();
    ASSERT_TRUE(first.traced("cHalloween2014Manager: 3 pumpkins from the mission, 3 collected")) << first.text();
    stop(first);

    // Still inside: the selection screen's button swings and opens the preview of 3 pumpkins.
    sRun second;
    ASSERT_NO_FATAL_FAILURE(startAt(second, "preview", home, "2014-10-26 12:00:00"));
    ASSERT_TRUE(second.traced(inputGoesTo(1))) << second.text();
    clickGame(second.box, 480, 364);
    ASSERT_TRUE(second.traced(" --- Precaching resources for mode: 2")) << second.text();
    ASSERT_TRUE(second.traced("cSeasonalButton 5: swinging", 30s)) << second.text();
    // Again should the selection not yet take the click; each try waits long enough for a slow
    // game to answer the one before.
    bool previewed = false;
    for (int attempt = 0; attempt < 3 && !previewed; ++attempt)
    {
        clickGame(second.box, kHalloweenX, kHalloweenY);
        previewed = second.traced("cSeasonalRewardsDialog: shown, 3 units, counting 0", 30s);
    }
    ASSERT_TRUE(previewed) << second.text();
    EXPECT_EQ(second.text().find("pumpkins paid"), std::string::npos) << "nothing is paid while the season runs";
    stop(second);

    // After the season: the main menu pays the pumpkins with the counting dialog and the message.
    sRun third;
    ASSERT_NO_FATAL_FAILURE(startAt(third, "payout", home, "2014-11-05 12:00:00"));
    ASSERT_TRUE(third.traced("cHalloween2014Manager: the rewards message is posted")) << third.text();
    ASSERT_TRUE(third.traced("cHalloween2014Manager: 3 pumpkins paid")) << third.text();
    ASSERT_TRUE(third.traced("cSeasonalRewardsDialog: shown, 3 units, counting 1")) << third.text();
    ASSERT_TRUE(third.traced(appeared("cHalloween2014RewardsDialog"))) << third.text();
    // The payout comes before the menu is built: a start that built its menu has made its check.
    EXPECT_LT(third.text().find("pumpkins paid"), third.text().find("cMainMenu: the menu is built")) << third.text();
    stop(third);

    // A later start pays nothing and posts nothing.
    sRun fourth;
    ASSERT_NO_FATAL_FAILURE(startAt(fourth, "later", home, "2014-11-06 12:00:00"));
    ASSERT_TRUE(fourth.traced(inputGoesTo(1))) << fourth.text();
    stop(fourth);
    EXPECT_EQ(fourth.text().find("pumpkins paid"), std::string::npos) << fourth.text();
    EXPECT_EQ(fourth.text().find("rewards message is posted"), std::string::npos) << fourth.text();
    unsetenv("QUILLMARCH_CLOCK");
}
