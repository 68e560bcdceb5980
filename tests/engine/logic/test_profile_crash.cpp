// A crash never costs a profile: a helper process saves in a loop and is killed with SIGKILL at
// random moments; after each kill the profile loads whole, as one save, and no older than before.
#include "profilecrashvalues.h"
#include "profilefixture.h"

#include "logic/profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace Engine;
using namespace profiletest;

namespace
{
    // At least kMinKills kills, however slow the machine (a slow disk that syncs every
    // replacement, a sanitizer build, other builds); then more, up to kKills, while the time
    // budget lasts.
    constexpr int kMinKills = 30;
    constexpr int kKills = 200;
    constexpr auto kTimeBudget = std::chrono::seconds(20);

    // One running helper; killed and reaped at the latest when this goes.
    class cChild
    {
    public:
        explicit cChild(const std::string& app)
        {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0)
                return;
            m_output = fds[0];
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
            std::string program = qmtest::pathFromEnvironment("QM_PROFILE_CRASH_CHILD");
            std::string folder = app;
            char* argv[] = {program.data(), folder.data(), nullptr};
            if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
                m_pid = -1;
            posix_spawn_file_actions_destroy(&actions);
            close(fds[1]);
        }
        ~cChild()
        {
            kill();
            if (m_output >= 0)
                close(m_output);
        }
        cChild(const cChild&) = delete;
        cChild& operator=(const cChild&) = delete;

        bool started() const { return m_pid > 0; }
        // True once the helper has loaded the profile (it writes one byte then).
        bool waitLoaded()
        {
            pollfd ready{m_output, POLLIN, 0};
            char byte = 0;
            return poll(&ready, 1, 60000) == 1 && read(m_output, &byte, 1) == 1 && byte == 'r';
        }
        // Kills and reaps it; the exit status when it ended by itself first, else -1.
        int kill()
        {
            if (m_pid <= 0)
                return -1;
            ::kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }

    private:
        pid_t m_pid = -1;
        int m_output = -1;
    };

    unsigned crashSeed()
    {
        if (const char* fixed = std::getenv("QM_PROFILE_CRASH_SEED"))
            return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
        return std::random_device{}();
    }
}

TEST_F(ProfileTest, AKilledSaveLeavesOneWholeSaveAndLosesNothing)
{
    const unsigned seed = crashSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with QM_PROFILE_CRASH_SEED)");
    std::mt19937 random(seed);
    const std::string app = qmtest::caseDir() + "/app/";

    open(kCrashProfile);
    writeCounter(0);
    ASSERT_TRUE(m_profile->save());
    close();
    m_world.stop();

    const auto start = std::chrono::steady_clock::now();
    int64_t last = 0;
    int kills = 0;
    for (; kills < kKills && (kills < kMinKills || std::chrono::steady_clock::now() - start < kTimeBudget); ++kills)
    {
        SCOPED_TRACE("kill " + std::to_string(kills));
        {
            cChild child(app);
            ASSERT_TRUE(child.started());
            // Half the kills land anywhere from the start (while the helper loads and writes the
            // list), the others while it saves.
            const bool early = random() % 2 == 0;
            if (!early)
            {
                ASSERT_TRUE(child.waitLoaded()) << "the helper did not load the profile";
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (early ? 3000 : 15000)));
            const int status = child.kill();
            ASSERT_EQ(status, -1) << "the helper ended by itself with status " << status;
        }

        m_world.start();
        open(kCrashProfile);
        int64_t counter = -1;
        std::string why;
        EXPECT_TRUE(readCounter(counter, why)) << why;
        EXPECT_GE(counter, last) << "a save that was complete is lost";
        close(true);
        m_world.stop();
        ASSERT_FALSE(HasFailure());
        last = counter;
    }
    EXPECT_EQ(s_damagedCalls, 0);
    EXPECT_FALSE(m_world.exists("00000001.xml1.7")) << "a property file was found damaged";
    std::printf("profile crash check: seed %u, %d kills, %lld saves in %.1f s\n", seed, kills, static_cast<long long>(last),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
