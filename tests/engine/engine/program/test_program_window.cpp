// The game program on a real X display (the Xvfb the test command starts): started from the build
// tree, its window appears; SIGTERM ends it in order, through the finish callback, with exit 0.
#include "../programrun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

using namespace enginetest;
using namespace std::chrono_literals;

namespace
{
    // True when a window with the game's title is shown (mapped) on the display.
    bool gameWindowShown(const std::string& dir)
    {
        const std::string out = dir + "/xwininfo.txt";
        cChildProgram query({"xwininfo", "-name", "Quillmarch"}, {}, out);
        return query.waitFor(10s) == std::optional<int>(0)
               && qmtest::readFile(out).find("Map State: IsViewable") != std::string::npos;
    }
}

TEST(GameProgramOnX, ShowsItsWindowAndEndsInOrderOnSigterm)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    const std::string dir = qmtest::caseDir();
    std::filesystem::create_directories(dir + "/run");
    const std::string traceFile = dir + "/trace.txt";
    // timeout stops a program that hangs on the way out; it hands the SIGTERM on and, with
    // --preserve-status, reports the program's own exit status.
    cChildProgram game({"timeout", "--preserve-status", "-k", "10", "120", qmtest::pathFromEnvironment("QM_GAME_PROGRAM")},
                       {{"XDG_RUNTIME_DIR", dir + "/run"}, {"QUILLMARCH_TRACE", "1"}}, traceFile);
    ASSERT_TRUE(game.started());
    // A game that ended early has nothing to show.
    ASSERT_TRUE(waitUntil([&] { return gameWindowShown(dir) || game.waitFor(0ms); }, 60s)) << qmtest::readFile(traceFile);
    ASSERT_FALSE(game.waitFor(0ms)) << "the game ended by itself\n" << qmtest::readFile(traceFile);

    ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
    EXPECT_EQ(game.waitFor(60s), std::optional<int>(0)) << qmtest::readFile(traceFile);
    const std::string trace = qmtest::readFile(traceFile);
    EXPECT_NE(trace.find("The quit event was taken: the finish callback runs."), std::string::npos) << trace;
    EXPECT_NE(trace.find("The finish callback returned 1."), std::string::npos) << trace;
}
