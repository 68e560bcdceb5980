// The game program on a real X display (the test's own Xvfb): started from the build
// tree, its window appears; SIGTERM ends it in order, through the finish callback, with exit 0.
// Started with QUILLMARCH_CLOCK, it runs at that local date and time.
#include "../programrun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace enginetest;
using namespace std::chrono_literals;

namespace
{
    class GameProgramOnX : public ::testing::Test
    {
    protected:
        // Starts the game with its trace on and these variables changed, and waits until its
        // window shows.
        void startUntilShown(std::map<std::string, std::optional<std::string>> env)
        {
            ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
            std::filesystem::create_directories(m_dir + "/run");
            env["XDG_RUNTIME_DIR"] = m_dir + "/run";
            env["QUILLMARCH_TRACE"] = "1";
            // timeout stops a program that hangs on the way out; it hands the SIGTERM on and,
            // with --preserve-status, reports the program's own exit status.
            m_game = std::make_unique<cChildProgram>(
                underTimeout({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")}),
                env, m_traceFile);
            ASSERT_TRUE(m_game->started());
            // A game that ended early has nothing to show.
            ASSERT_TRUE(waitUntil([&] { return windowShown() || m_game->waitFor(0ms); }, 60s)) << trace();
            ASSERT_FALSE(m_game->waitFor(0ms)) << "the game ended by itself\n" << trace();
        }

        // Asks the game to end with SIGTERM once its run loop runs (before it, during the
        // engine's own start, the signal ends the program at once); it must end in order with
        // exit 0.
        void terminateInOrder()
        {
            ASSERT_TRUE(waitUntil([&] { return trace().find("The run loop starts") != std::string::npos; }, 60s)) << trace();
            ASSERT_EQ(kill(m_game->pid(), SIGTERM), 0);
            EXPECT_EQ(m_game->waitFor(60s), std::optional<int>(0)) << trace();
        }

        std::string trace() const { return qmtest::readFile(m_traceFile); }

        const std::string m_dir = qmtest::caseDir();
        const std::string m_traceFile = m_dir + "/trace.txt";
        std::unique_ptr<cChildProgram> m_game;

    private:
        // True when a window with the game's title is shown (mapped) on the display.
        bool windowShown() const
        {
            const std::string out = m_dir + "/xwininfo.txt";
            cChildProgram query({"xwininfo", "-name", "Quillmarch"}, {}, out);
            return query.waitFor(30s) == std::optional<int>(0)
                   && qmtest::readFile(out).find("Map State: IsViewable") != std::string::npos;
        }
    };
}

TEST_F(GameProgramOnX, ShowsItsWindowAndEndsInOrderOnSigterm)
{
    ASSERT_NO_FATAL_FAILURE(startUntilShown({}));
    ASSERT_NO_FATAL_FAILURE(terminateInOrder());
    const std::string text = trace();
    EXPECT_NE(text.find("The quit event was taken: the finish callback runs."), std::string::npos) << text;
    EXPECT_NE(text.find("The finish callback returned 1."), std::string::npos) << text;
}

TEST_F(GameProgramOnX, StartsAtTheLocalTimeATesterSets)
{
    ASSERT_NO_FATAL_FAILURE(startUntilShown({{"TZ", "UTC"}, {"QUILLMARCH_CLOCK", "2014-12-30 05:06:07"}}));
    const std::string text = trace();
    EXPECT_NE(text.find("The game starts at local time 2014-12-30 05:06:07."), std::string::npos) << text;
    ASSERT_NO_FATAL_FAILURE(terminateInOrder());
}
