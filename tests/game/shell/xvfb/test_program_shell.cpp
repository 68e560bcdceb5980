// The game program on the X display of its own, from the build tree on a fresh user
// folder: the splash pictures show, a click skips the first, the shell reaches the main-menu
// mode with every staged step done, and the window manager's close request (WM_DELETE_WINDOW)
// opens the exit confirmation, whose "yes" ends the game with exit 0 and its profile saved.
#include "../../../engine/engine/programrun.h"
#include "gamewindow.h"
#include "screenshot.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

using namespace enginetest;
using namespace std::chrono_literals;

namespace
{
    using windowtest::findGameWindow;
    using sWindowBox = windowtest::sGameWindow;

    // What a window manager sends when the player closes the window: a WM_PROTOCOLS client
    // message carrying WM_DELETE_WINDOW.
    bool sendDeleteWindow(unsigned long window)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
        XCloseDisplay(display);
        return sent != 0;
    }

    size_t count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // Presses the left button at a screen point and releases it once a frame has taken the press
    // ("input: pointer down" on the trace), so the game sees the two in different frames.
    void clickAt(const std::string& trace, int x, int y)
    {
        const size_t downs = count(qmtest::readFile(trace), "input: pointer down");
        std::string output;
        ASSERT_EQ(windowtest::runProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}, output), 0);
        EXPECT_TRUE(waitUntil([&] { return count(qmtest::readFile(trace), "input: pointer down") > downs; }, 60s)) << "no frame took the press";
        ASSERT_EQ(windowtest::runProgram({"xdotool", "mouseup", "1"}, output), 0);
    }

    // Channels within the tolerance of the colour.
    bool near(uint32_t pixel, uint32_t colour, int tolerance)
    {
        for (int shift : {0, 8, 16})
        {
            const int a = static_cast<int>((pixel >> shift) & 0xFF);
            const int b = static_cast<int>((colour >> shift) & 0xFF);
            if (std::abs(a - b) > tolerance)
                return false;
        }
        return true;
    }
}

TEST(GameShellOnX, SplashSkipMainMenuModeAndConfirmedExit)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    const std::string dir = qmtest::caseDir();
    const std::string trace = dir + "/trace.txt";
    const std::string home = dir + "/home";
    std::filesystem::create_directories(dir + "/run");
    std::filesystem::create_directories(home);
    auto readTrace = [&] { return qmtest::readFile(trace); };
    cChildProgram game(underTimeout({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")}),
                       {{"XDG_RUNTIME_DIR", dir + "/run"}, {"XDG_DATA_HOME", home}, {"QUILLMARCH_TRACE", "1"}}, trace);
    ASSERT_TRUE(game.started());

    // The first picture, the game's name, shows at once: its gold letters are on the screen
    // (on a slow machine the second one, the studio's card with its blue letters, may already
    // have come).
    sWindowBox box;
    ASSERT_TRUE(waitUntil([&] { box = findGameWindow(dir); return box.id != 0 || game.waitFor(0ms); }, 60s)) << readTrace();
    ASSERT_NE(box.id, 0u) << readTrace();
    ASSERT_TRUE(waitUntil([&] { return readTrace().find("Loaded texture 'splash/title.png'") != std::string::npos; }, 30s)) << readTrace();
    bool pictureSeen = false;
    ASSERT_TRUE(waitUntil([&] {
        windowtest::sPicture picture;
        if (!windowtest::takeScreenshot(dir + "/splash.ppm", picture))
            return false;
        for (int x = box.x; x < box.x + box.width && !pictureSeen; x += 2)
            pictureSeen = near(picture.at(x, box.y + box.height * 42 / 100), 0xF2B33D, 40)
                          || near(picture.at(x, box.y + box.height / 2), 0x3B82C4, 40);
        return pictureSeen;
    }, 20s)) << "no splash picture on the screen\n" << readTrace();

    // A click hurries the picture on show (again, should it have been fading out already); the
    // staged initialisation is then complete. The line comes in the frame that took the press,
    // which has surely ended once a later frame has taken the release.
    for (int attempt = 0; attempt < 10 && readTrace().find("The splash is skipped") == std::string::npos; ++attempt)
    {
        const size_t ups = count(readTrace(), "input: pointer up");
        ASSERT_NO_FATAL_FAILURE(clickAt(trace, box.x + box.width / 2, box.y + box.height / 2));
        ASSERT_TRUE(waitUntil([&] { return count(readTrace(), "input: pointer up") > ups; }, 60s)) << "no frame took the release";
    }
    ASSERT_TRUE(waitUntil([&] { return readTrace().find(" --- Precaching resources for mode: 1") != std::string::npos; }, 60s)) << readTrace();
    std::string text = readTrace();
    EXPECT_NE(text.find("The splash is skipped"), std::string::npos) << text;
    for (int step = 0; step <= 16; ++step)
        EXPECT_EQ(count(text, "initGameStep " + std::to_string(step) + "\n"), 1u) << "step " << step << "\n" << text;
    EXPECT_NE(text.find("initGameStep: the game is initialised"), std::string::npos) << text;
    EXPECT_NE(text.find("Loaded texture 'splash/studio.png'"), std::string::npos) << "the second picture" << text;
    ASSERT_TRUE(waitUntil([&] {
        const std::string now = readTrace();
        return now.find(" --- Requested resources has been loaded.", now.find(" --- Precaching resources for mode: 1")) != std::string::npos;
    }, 30s)) << readTrace();

    // The window manager's close button: one confirmation, even when pressed twice.
    ASSERT_TRUE(sendDeleteWindow(box.id));
    ASSERT_TRUE(waitUntil([&] { return readTrace().find("The exit confirmation is open") != std::string::npos; }, 30s)) << readTrace();
    ASSERT_TRUE(sendDeleteWindow(box.id));
    // The second request is taken, and opens nothing.
    ASSERT_TRUE(waitUntil([&] { return readTrace().find("A close request while the exit confirmation shows: nothing more opens") != std::string::npos; }, 30s))
        << readTrace();
    EXPECT_EQ(count(readTrace(), "The exit confirmation is open"), 1u) << readTrace();
    EXPECT_FALSE(game.waitFor(0ms)) << "the close request alone must not end the game\n" << readTrace();

    // "Yes" is the dialog's left button: 480 x 288 centred, the button 180 x 56 at (40, 212).
    ASSERT_TRUE(waitUntil([&] {
        const std::string now = readTrace();
        return now.find("cDialog: appeared, takes clicks", now.find("The exit confirmation is open")) != std::string::npos;
    }, 30s)) << readTrace();
    clickAt(trace, box.x + box.width / 2 - 240 + 40 + 90, box.y + box.height / 2 - 144 + 212 + 28);
    EXPECT_EQ(game.waitFor(60s), std::optional<int>(0)) << readTrace();
    text = readTrace();
    EXPECT_NE(text.find("The finish callback returned 1."), std::string::npos) << text;

    // The game state was saved after the answer, and the profile written.
    const size_t answered = text.find("The exit confirmation is open");
    EXPECT_NE(text.find("--- SaveGame ---", answered), std::string::npos) << text;
    EXPECT_NE(text.find(" --- Profile has been stored.", answered), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(home + "/quillmarch/profiles/profiles.xml")) << text;
}
