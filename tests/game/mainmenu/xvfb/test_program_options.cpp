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
        clickScreen(box, box.width, box.height, x, y);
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
    ASSERT_TRUE(run.traced(inputGoesTo(5))) << run.text();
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

// The window's real size rules the picture and the pointer. Full screen asked for under a display
// without a window manager leaves the window as it is: the game keeps drawing for it and a click
// still hits what it shows. The window resized by the X server (with the options open) makes the
// game fill it at one scale, widened to its shape, with the open dialog centred again: its close
// button is hit where it now shows. Back at 960 x 640 the game size is 960 x 640 again.
TEST(MainMenuProgramOnX, DrawingPointerAndLayoutFollowTheWindowsRealSize)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun run;
    ASSERT_NO_FATAL_FAILURE(start(run, "resize", home));
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form is open")) << run.text();
    xdotool({"type", "--delay", "100", "Bob"});
    clickWindow(run.box, run.box.width / 2, (run.box.height - 340) / 2 + 250 + 28);
    ASSERT_TRUE(run.traced("cMainMenu: the first-profile form closed")) << run.text();

    // Alt+Enter: full screen is asked for, the window stays 960 x 640 and so does the game.
    xdotool({"key", "alt+Return"});
    ASSERT_TRUE(run.traced("cGraphics: full screen, ")) << run.text();
    EXPECT_TRUE(run.traced("cGraphics: full screen, game 960x640 at scale 1.000, drawable 960x640")) << run.text();
    run.box = findGameWindow(run.dir);
    EXPECT_EQ(run.box.width, 960);
    EXPECT_EQ(run.box.height, 640);
    // The options button (180 x 56 at 390, 556) is hit where it shows.
    clickWindow(run.box, 390 + 90, 556 + 28);
    ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 5")) << run.text();
    ASSERT_TRUE(run.traced(inputGoesTo(5))) << run.text();

    // The X server resizes the window to 1100 x 700: game 1005 x 640 at 700 / 640.
    xdotool({"windowsize", std::to_string(run.box.id), "1100", "700"});
    ASSERT_TRUE(run.traced("cGraphics: the drawable is now 1100x700: game 1005x640 at scale 1.094")) << run.text();
    EXPECT_TRUE(waitUntil([&] { run.box = findGameWindow(run.dir); return run.box.width == 1100; }, 30s));
    ASSERT_EQ(run.box.width, 1100);
    // The options' close button (180 x 56 at 230, 404 of the 640 x 480 box centred on the game
    // screen), in window pixels.
    const float scale = 700.0f / 640.0f;
    const int closeX = static_cast<int>(((1005 - 640) / 2 + 230 + 90) * scale);
    const int closeY = static_cast<int>(((640 - 480) / 2 + 404 + 28) * scale);
    clickWindow(run.box, closeX, closeY);
    ASSERT_TRUE(run.traced(" --- The options are closed, back to mode: 1")) << run.text();

    // Back to 960 x 640: the game size of the window again, and the dialogs centred in it.
    xdotool({"windowsize", std::to_string(run.box.id), "960", "640"});
    ASSERT_TRUE(run.traced("cGraphics: the drawable is now 960x640: game 960x640 at scale 1.000")) << run.text();
    ASSERT_TRUE(waitUntil([&] { run.box = findGameWindow(run.dir); return run.box.width == 960; }, 30s));
    clickWindow(run.box, 390 + 90, 556 + 28);
    ASSERT_TRUE(run.tracedTimes(" --- Precaching resources for mode: 5", 2)) << run.text();
    ASSERT_TRUE(run.tracedTimes(inputGoesTo(5), 2)) << run.text();
    clickWindow(run.box, (960 - 640) / 2 + 230 + 90, (640 - 480) / 2 + 404 + 28);
    ASSERT_TRUE(run.tracedTimes(" --- The options are closed, back to mode: 1", 2)) << run.text();
    stop(run);
}
