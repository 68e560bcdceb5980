// The message centre in the game program on the X display of its own: a fresh profile's
// main menu shows two unread messages (the welcome and the bonus action that a new profile
// starts), the button opens the centre with the welcome row first, the row's button takes it and
// the bonus row stays; the next start shows the bonus row alone, already read.
#include "menuprogram.h"

#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    // The button's face (mainmenu/mainmenu.xml), the welcome row's "process" button (the first
    // row of "messages_list" at 170,96, its button at 470,24, 120 x 44) and "close"
    // (message_center/message_center.xml), on the 960 x 640 game screen.
    constexpr int kButtonX = 852 + 36, kButtonY = 20 + 12 + 28;
    constexpr int kProcessX = 170 + 470 + 60, kProcessY = 95 + 24 + 22;
    constexpr int kCloseX = 390 + 90, kCloseY = 540 + 28;

    void waitForMenu(const sRun& run)
    {
        ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
    }
}

TEST(MessageCenterProgramOnX, TheWelcomeMessageIsTakenOnceAndStaysTaken)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun first;
    ASSERT_NO_FATAL_FAILURE(start(first, "first", home));
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form is open")) << first.text();
    ASSERT_NO_FATAL_FAILURE(waitForMenu(first));
    xdotool({"type", "--delay", "100", "Alice"});
    clickGame(first.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form closed")) << first.text();
    ASSERT_TRUE(first.traced("cMessageCenterButton: 2 unread of 2")) << first.text();
    clickGame(first.box, kButtonX, kButtonY);
    ASSERT_TRUE(first.traced("cMessageCenter: shown with 2 rows")) << first.text();
    ASSERT_TRUE(first.traced("cMessageCenter: a row for 'welcome_message'")) << first.text();
    ASSERT_TRUE(first.traced(appeared("cMessageCenter"))) << first.text();
    clickGame(first.box, kProcessX, kProcessY);
    ASSERT_TRUE(first.traced("cMessageCenter: the row of event")) << first.text();
    const size_t menuInputs = first.count(inputGoesTo(1));
    clickGame(first.box, kCloseX, kCloseY);
    ASSERT_TRUE(first.traced("cMessageCenterButton: 1 unread of 1")) << first.text();
    ASSERT_TRUE(first.tracedTimes(inputGoesTo(1), menuInputs + 1)) << first.text();
    stop(first);

    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "second", home));
    ASSERT_NO_FATAL_FAILURE(waitForMenu(second));
    ASSERT_TRUE(second.traced("cMessageCenterButton: 0 unread of 1")) << second.text();
    clickGame(second.box, kButtonX, kButtonY);
    ASSERT_TRUE(second.traced("cMessageCenter: shown with 1 rows")) << second.text();
    stop(second);
    EXPECT_EQ(second.text().find("a row for 'welcome_message'"), std::string::npos) << "the taken message never comes back\n" << second.text();
    EXPECT_NE(second.text().find("a row for 'start_bonus_action'"), std::string::npos) << second.text();
}
