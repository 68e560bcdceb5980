// The single-instance rule: the lock itself (held, free again after the holder crashed, no
// folder), and the game program started twice under SDL's offscreen driver; the program's
// start without a display and its start that fails.
#include "enginetestkit.h"
#include "programrun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>

using namespace Engine;
using namespace enginetest;
using namespace std::chrono_literals;

namespace
{
    // Takes the lock in a child process which then dies without releasing anything.
    void lockAndCrash(const std::string& path)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            cInstanceLock lock;
            if (lock.acquire(path) != cInstanceLock::eResult::kAcquired)
                _exit(3);
            raise(SIGKILL);
            _exit(4);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not take the lock";
    }

    std::string trace(const std::string& file)
    {
        return qmtest::readFile(file);
    }

    // The environment of one start of the game: its own user and runtime folders, tracing on.
    std::map<std::string, std::optional<std::string>> gameEnvironment(const std::string& userFolder, const std::string& runtime)
    {
        return {{"XDG_DATA_HOME", userFolder}, {"XDG_RUNTIME_DIR", runtime}, {"QUILLMARCH_TRACE", "1"}};
    }
}

TEST(InstanceLock, IsHeldOnceAndFreedWithItsHolder)
{
    const std::string dir = qmtest::caseDir();
    const std::string path = dir + "/vornlake_test.lock";
    std::filesystem::create_directories(dir);
    {
        cInstanceLock first;
        ASSERT_EQ(first.acquire(path), cInstanceLock::eResult::kAcquired);
        EXPECT_EQ(std::stol(qmtest::readFile(path)), static_cast<long>(getpid())) << "the holder's id is in the file";
        cInstanceLock second;
        EXPECT_EQ(second.acquire(path), cInstanceLock::eResult::kHeld);
    }
    lockAndCrash(path);
    cInstanceLock afterCrash;
    EXPECT_EQ(afterCrash.acquire(path), cInstanceLock::eResult::kAcquired) << "a crashed holder leaves no stale lock";

    cInstanceLock nowhere;
    EXPECT_EQ(nowhere.acquire(dir + "/missing/folder.lock"), cInstanceLock::eResult::kNoLock);
}

TEST(InstanceLock, LivesInTheRuntimeFolderOrElseTheUserFolder)
{
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(cInstanceLock::pathFor(L"vornlake_quillmarch"), "/run/user/4242/vornlake_quillmarch.lock");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(cInstanceLock::pathFor(L"vornlake_quillmarch"),
              std::string(std::getenv("XDG_DATA_HOME")) + "/vornlake_quillmarch.lock");
    if (old)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

// The second start ends with 0 before it has built anything (its own user folder stays
// unmade) and the first brings its window forward; the first then ends in order on SIGTERM.
TEST(GameProgram, ASecondStartExitsAtOnceAndTheFirstComesForward)
{
    const std::string dir = qmtest::caseDir();
    const std::string runtime = dir + "/run";
    std::filesystem::create_directories(runtime);
    const std::string firstTrace = dir + "/first.txt";
    const std::string secondTrace = dir + "/second.txt";

    cChildProgram first({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")}, gameEnvironment(dir + "/first-user", runtime), firstTrace);
    ASSERT_TRUE(first.started());
    const std::string lockFile = runtime + "/vornlake_quillmarch.lock";
    ASSERT_TRUE(waitUntil([&] { return trace(firstTrace).find("Instance of type 'cDummyInAppPurchase' was created") != std::string::npos; }, 30s))
        << trace(firstTrace);
    EXPECT_EQ(qmtest::readFile(lockFile), std::to_string(first.pid()) + "\n");

    cChildProgram second({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")}, gameEnvironment(dir + "/second-user", runtime), secondTrace);
    EXPECT_EQ(second.waitFor(20s), std::optional<int>(0));
    // Only the start time traced before it.
    const std::string secondText = trace(secondTrace);
    const size_t startLineEnd = secondText.find('\n') + 1;
    EXPECT_EQ(secondText.rfind("The game starts at local time ", 0), 0u) << secondText;
    EXPECT_EQ(secondText.substr(startLineEnd), "(II) The game is running already; this start ends here.\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/second-user/quillmarch")) << "the second start built a file manager";

    EXPECT_TRUE(waitUntil([&] { return trace(firstTrace).find("A second start asked for the window") != std::string::npos; }, 20s));
    ASSERT_EQ(kill(first.pid(), SIGTERM), 0);
    EXPECT_EQ(first.waitFor(20s), std::optional<int>(0));
    EXPECT_NE(trace(firstTrace).find("The finish callback returned 1."), std::string::npos) << trace(firstTrace);
}

TEST(GameProgram, WithoutADisplaySaysSoAndFails)
{
    const std::string dir = qmtest::caseDir();
    cChildProgram game({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")},
                       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
                        {"XDG_RUNTIME_DIR", dir}},
                       dir + "/out.txt");
    EXPECT_EQ(game.waitFor(20s), std::optional<int>(1));
    EXPECT_NE(trace(dir + "/out.txt").find("No display"), std::string::npos) << trace(dir + "/out.txt");
}

TEST(GameProgram, AStartThatFailsEndsWithItsMessage)
{
    const std::string dir = qmtest::caseDir();
    const std::string user = dir + "/user";
    // A pack in the user folder that is no zip file: the file manager cannot start.
    qmtest::writeFile(user + "/quillmarch/broken.pack", "this is not a pack");
    cChildProgram game({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")}, {{"XDG_DATA_HOME", user}, {"XDG_RUNTIME_DIR", dir}}, dir + "/out.txt");
    EXPECT_EQ(game.waitFor(20s), std::optional<int>(1));
    // The file manager shows its own message first (a line on standard error here).
    const std::string out = trace(dir + "/out.txt");
    EXPECT_NE(out.find("quillmarch could not start: " + user + "/quillmarch/broken.pack is cannot be opened.\n"),
              std::string::npos)
        << out;
}
