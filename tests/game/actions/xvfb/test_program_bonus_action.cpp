// The bonus action in the game program on the X display of its own: a fresh profile's
// first start slides in the bonus action's pop-up with its time left and its percent, and the
// message centre lists its row; started again 25 hours later (a set clock) neither shows: the
// action is over and its row is taken.
#include "menuprogram.h"

#include <regex>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The message centre's button on the main menu (mainmenu/mainmenu.xml), on the 960 x 640
    // game screen.
    constexpr int kButtonX = 852 + 36, kButtonY = 20 + 12 + 28;

    // The rows the message centre showed when opened; -1 when it was not.
    int shownRows(const sRun& run)
    {
        std::smatch rows;
        const std::string text = run.text();
        return std::regex_search(text, rows, std::regex("cMessageCenter: shown with ([0-9]+) rows")) ? std::stoi(rows[1].str()) : -1;
    }

    void openMessageCenter(const sRun& run)
    {
        ASSERT_TRUE(run.tracedTimes(" --- Requested resources has been loaded.", 2)) << run.text();
        ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
        // Again should the menu not yet take the click; each try waits long enough for a slow
        // game to answer the one before.
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt)
        {
            clickGame(run.box, kButtonX, kButtonY);
            shown = run.traced("cMessageCenter: shown with", 30s);
        }
        ASSERT_TRUE(shown) << run.text();
        ASSERT_TRUE(run.traced(appeared("cMessageCenter"))) << run.text();
    }
}

TEST(BonusActionProgramOnX, AFreshProfileStartsTheBonusAndADayLaterItIsGone)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun first;
    ASSERT_NO_FATAL_FAILURE(start(first, "first", home, {{"QUILLMARCH_CLOCK", "2026-01-10 10:00:00"}}));
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form is open")) << first.text();
    ASSERT_TRUE(first.traced(inputGoesTo(1))) << first.text();
    xdotool({"type", "--delay", "100", "Alice"});
    clickGame(first.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form closed")) << first.text();
    ASSERT_TRUE(first.traced("cBonusAction: started for 86400 s")) << first.text();
    // The placeholder profile before the form is no player's: nothing started on it.
    EXPECT_GT(first.text().find("cBonusAction: started"), first.text().find("cMainMenu: the first-profile form closed")) << first.text();
    ASSERT_TRUE(first.traced("cBonusAction: the pop-up shows '23:59:5")) << first.text();
    EXPECT_NE(first.text().find(" left: +30% on every purchase'"), std::string::npos) << first.text();
    ASSERT_NO_FATAL_FAILURE(openMessageCenter(first));
    ASSERT_TRUE(first.traced("cMessageCenter: a row for 'start_bonus_action'")) << first.text();
    stop(first);
    EXPECT_EQ(first.count("cBonusAction: started"), 1u) << first.text();

    sRun later;
    ASSERT_NO_FATAL_FAILURE(start(later, "later", home, {{"QUILLMARCH_CLOCK", "2026-01-11 11:00:00"}}));
    ASSERT_NO_FATAL_FAILURE(openMessageCenter(later));
    stop(later);
    // No new start and no pop-up; the row the events file brought back is taken at the first
    // check, before the centre opens.
    EXPECT_EQ(later.text().find("cBonusAction:"), std::string::npos) << later.text();
    EXPECT_EQ(shownRows(later), shownRows(first) - 1) << later.text();
}
