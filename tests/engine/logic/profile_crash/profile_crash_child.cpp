// Helper of the profile crash check: opens the crash profile and saves it in a loop, the counter
// one higher each time, until the test kills it. Writes "r" to standard output once it has loaded.
// Usage: profile_crash_child APP_FOLDER (XDG_DATA_HOME comes from the test).
#include "../profilecrashvalues.h"
#include "../profiletestkit.h"

#include "debug.h"
#include "logic/profile.h"

#include <chrono>
#include <cstdio>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s APP_FOLDER\n", argv[0]);
        return 2;
    }
    // Never outlive the test, even when it fails before it kills this process.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);

    profiletest::cProfileWorld world(argv[1]);
    Engine::cProfile profile(profiletest::kCrashProfile);
    int64_t counter = 0;
    std::string why;
    if (!profiletest::readCounter(counter, why))
    {
        std::fprintf(stderr, "profile_crash_child: the profile did not load whole: %s\n", why.c_str());
        return 4;
    }
    if (write(STDOUT_FILENO, "r", 1) != 1)
        return 5;

    while (std::chrono::steady_clock::now() < deadline)
    {
        profiletest::writeCounter(++counter);
        if (!profile.save())
        {
            std::fprintf(stderr, "profile_crash_child: save failed: %s\n", Engine::getErrorString().c_str());
            return 6;
        }
    }
    return 7;
}
