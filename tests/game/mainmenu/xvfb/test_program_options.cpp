// The game program on the X display of its own, from the build tree on a fresh user
// folder: with the first profile made, the main menu's options button opens the options screen,
// its close button brings the menu back, and the menu answers its buttons again.
#include "menuprogram.h"

#include <algorithm>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

namespace
{
    size_t countOf(const std::string& text, const std::string& what)
    {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++count;
        return count;
    }

    // A click at a pixel of the game's window: the screen draws the menu's layout unscaled
    // from its top-left corner, and centres the dialogs in the window.
    void clickWindow(const sWindowBox& box, int x, int y)
    {
        clickScreen(box, box.width, box.height, x, y, 200ms);
    }
}

TEST(MainMenuProgramOnX, OptionsOpenFromTheMenuAndCloseBackToIt)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "options", home));
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(1))) << run.text();
    xdotool({"type", "--delay", "100", "Bob"});
    // The form (520 x 340) is centred; OK (180 x 56 at 170, 250 in it) in its middle.
    clickWindow(run.box, run.box.width / 2, (run.box.height - 340) / 2 + 250 + 28);
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();

    // "btnoptions" (180 x 56 at 390, 556) opens the options over the menu.
    clickWindow(run.box, 390 + 90, std::min(556 + 28, run.box.height - 10));
    ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 5")) << run.text();
    ASSERT_TRUE(waitUntil([&] {
        const std::string text = run.text();
        const size_t opened = text.find(" --- Precaching resources for mode: 5");
        return text.find(" --- Requested resources has been loaded.", opened) != std::string::npos;
    }, 60s)) << run.text();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(run.text().find(" --- The options are closed"), std::string::npos) << run.text();

    // The close button "btnleft" (180 x 56 at 230, 404 in the 640 x 480 box centred in the
    // window) brings the menu back; the menu kept its resources and is not loaded again.
    clickWindow(run.box, (run.box.width - 640) / 2 + 230 + 90, (run.box.height - 480) / 2 + 404 + 28);
    ASSERT_TRUE(run.traced(" --- The options are closed, back to mode: 1")) << run.text();
    EXPECT_EQ(countOf(run.text(), " --- Precaching resources for mode: 1"), 1u) << run.text();

    // The menu answers again: Play on the first launch starts the first mission.
    clickWindow(run.box, 360 + 120, 330 + 34);
    ASSERT_TRUE(run.traced("cMainMenu: first mission, world index 0, mission 0")) << run.text();
    stop(run);
}
