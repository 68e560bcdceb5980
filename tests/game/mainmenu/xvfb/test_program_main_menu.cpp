// The game program on the X display of the test command, from the build tree on a fresh user
// folder: the first-profile form comes up over the main menu (Escape leaves it open), "Alice" on
// hard becomes the only profile, Play starts the first mission, SIGTERM ends the game with exit
// 0, and the next start's Play asks for the selection screen.
#include "../../../engine/engine/programrun.h"
#include "gamewindow.h"
#include "screenshot.h"

#include "file/crypt.h"
#include "file/ifile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>

using namespace enginetest;
using namespace std::chrono_literals;

namespace
{
    using windowtest::findGameWindow;
    using sWindowBox = windowtest::sGameWindow;

    void xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::string output;
        ASSERT_EQ(windowtest::runProgram(command, output), 0) << output;
    }

    // A click at a point of the 960 x 640 game screen, press and release in different frames.
    void clickGame(const sWindowBox& box, int x, int y)
    {
        const int sx = box.x + x * box.width / 960;
        const int sy = box.y + y * box.height / 640;
        xdotool({"mousemove", std::to_string(sx), std::to_string(sy), "mousedown", "1"});
        std::this_thread::sleep_for(200ms);
        xdotool({"mouseup", "1"});
        std::this_thread::sleep_for(200ms);
    }

    // One run of the program on the user folder; the trace goes to the file.
    struct sRun
    {
        std::string dir;
        std::string trace;
        std::unique_ptr<cChildProgram> game;
        sWindowBox box;

        std::string text() const { return qmtest::readFile(trace); }
        bool traced(const std::string& what, std::chrono::seconds limit = 60s) const
        {
            return waitUntil([&] { return text().find(what) != std::string::npos; }, limit);
        }
    };

    void start(sRun& run, const std::string& name, const std::string& home)
    {
        run.dir = qmtest::caseDir() + "/" + name;
        run.trace = run.dir + "/trace.txt";
        std::filesystem::create_directories(run.dir + "/run");
        run.game = std::make_unique<cChildProgram>(
            std::vector<std::string>{"timeout", "--preserve-status", "-k", "10", "180", qmtest::pathFromEnvironment("QM_GAME_PROGRAM")},
            std::map<std::string, std::optional<std::string>>{{"XDG_RUNTIME_DIR", run.dir + "/run"}, {"XDG_DATA_HOME", home}, {"QUILLMARCH_TRACE", "1"}},
            run.trace);
        ASSERT_TRUE(run.game->started());
        ASSERT_TRUE(waitUntil([&] { run.box = findGameWindow(run.dir); return run.box.id != 0; }, 60s)) << run.text();
        // Clicks hurry the splash pictures on until the menu's mode loads.
        for (int attempt = 0; attempt < 20 && run.text().find(" --- Precaching resources for mode: 1") == std::string::npos; ++attempt)
        {
            clickGame(run.box, 480, 320);
            waitUntil([&] { return run.text().find(" --- Precaching resources for mode: 1") != std::string::npos; }, 1s);
        }
        ASSERT_TRUE(run.traced(" --- Precaching resources for mode: 1")) << run.text();
        ASSERT_TRUE(run.traced("cMainMenu: the menu is built")) << run.text();
    }

    // A user file as the game reads it (unmasked); empty when it does not open.
    std::string readUserFile(const std::string& path)
    {
        Engine::cCryptFile file(path, Engine::kGenericRead, Engine::kOpenExisting);
        std::string out(file.getSize(), '\0');
        out.resize(file.read(out.data(), static_cast<uint32_t>(out.size())));
        return out;
    }

    void stop(sRun& run)
    {
        ASSERT_EQ(kill(run.game->pid(), SIGTERM), 0);
        EXPECT_EQ(run.game->waitFor(60s), std::optional<int>(0)) << run.text();
    }
}

TEST(MainMenuProgramOnX, FirstProfileFirstMissionAndTheNextStartsSelection)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string home = qmtest::caseDir() + "/home";
    std::filesystem::create_directories(home);

    sRun first;
    ASSERT_NO_FATAL_FAILURE(start(first, "first", home));
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form is open")) << first.text();
    xdotool({"key", "Escape"});
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(first.text().find("cMainMenu: the first-profile form closed"), std::string::npos) << first.text();
    xdotool({"type", "--delay", "100", "Alice"});
    std::this_thread::sleep_for(300ms);
    // The form (520 x 340) is centred: hard at (290, 150) inside it, OK in its middle.
    clickGame(first.box, 220 + 290 + 20, 150 + 150 + 20);
    clickGame(first.box, 480, 150 + 250 + 28);
    ASSERT_TRUE(first.traced("cMainMenu: the first-profile form closed")) << first.text();
    const std::string folder = home + "/quillmarch/profiles/";
    const std::string profiles = readUserFile(folder + "profiles.xml");
    EXPECT_NE(profiles.find("Alice"), std::string::npos) << profiles;
    EXPECT_EQ(profiles.find("default_user"), std::string::npos) << profiles;
    // Hard: the profile's "complexity" is 1.
    std::smatch id;
    ASSERT_TRUE(std::regex_search(profiles, id, std::regex("Name=\"Alice\"[^>]*ID=\"([0-9]+)\"|ID=\"([0-9]+)\"[^>]*Name=\"Alice\""))) << profiles;
    const std::string number = id[1].matched ? id[1].str() : id[2].str();
    const std::string properties = readUserFile(folder + std::string(8 - std::min<size_t>(8, number.size()), '0') + number + ".xml");
    EXPECT_TRUE(std::regex_search(properties, std::regex("n=\"complexity\" v=\"1\""))) << properties;

    // Play on the first launch: the first mission of world index 0.
    clickGame(first.box, 480, 364);
    ASSERT_TRUE(first.traced("cMainMenu: first mission, world index 0, mission 0")) << first.text();
    ASSERT_TRUE(first.traced(" --- Precaching resources for mode: 3")) << first.text();
    stop(first);

    sRun second;
    ASSERT_NO_FATAL_FAILURE(start(second, "second", home));
    EXPECT_EQ(second.text().find("cMainMenu: the first-profile form is open"), std::string::npos) << second.text();
    clickGame(second.box, 480, 364);
    ASSERT_TRUE(second.traced(" --- Precaching resources for mode: 2")) << second.text();
    stop(second);
}
