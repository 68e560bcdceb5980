// Times the real program building its main menu with the default content, headless (SDL's
// offscreen driver, a fresh user folder each run): from the main menu mode's start (its trace
// line "--- Precaching resources for mode: 1") to "cMainMenu: the menu is built", and from the
// program's start to that mode. Each trace line is timed as it arrives on the pipe; the program
// is stopped once the menu is built. Prints each run and the medians; with QM_BENCH_LINES set,
// also each trace line of the mode's start with its time. Runs the built program beside its
// bench/ folder, or the program its first argument names.
#include "benchdata.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace
{
    constexpr int kRuns = 5;
    const char* const kModeStart = "--- Precaching resources for mode: 1";
    const char* const kMenuBuilt = "cMainMenu: the menu is built";

    using Clock = std::chrono::steady_clock;

    double msBetween(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }

    struct sRun
    {
        double toMode = -1;  // program start to the mode's start
        double toMenu = -1;  // the mode's start to the built menu
    };

    // One run of the program in a fresh user folder; false when it ended or failed first.
    bool runOnce(const std::filesystem::path& program, const std::filesystem::path& userFolder, sRun& run)
    {
        std::filesystem::remove_all(userFolder);
        std::filesystem::create_directories(userFolder);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 1 /* O_WRONLY */, 0);
        posix_spawn_file_actions_addchdir_np(&actions, program.parent_path().c_str());

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "QUILLMARCH_TRACE=", 17) != 0 &&
                std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0)
                env.emplace_back(*e);
        env.push_back("XDG_DATA_HOME=" + userFolder.string());
        env.push_back("QUILLMARCH_TRACE=1");
        env.push_back("SDL_VIDEODRIVER=offscreen");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};

        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (spawned != 0)
        {
            close(pipeEnds[0]);
            return false;
        }

        Clock::time_point modeStart{};
        bool haveMode = false;
        bool built = false;
        std::string pending;
        char buffer[4096];
        while (!built)
        {
            const ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
            if (got <= 0)
                break;
            const Clock::time_point now = Clock::now();
            pending.append(buffer, size_t(got));
            for (size_t end; !built && (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            {
                const std::string line = pending.substr(0, end);
                if (haveMode && std::getenv("QM_BENCH_LINES"))
                    std::printf("  %7.1f ms  %s\n", msBetween(modeStart, now), line.c_str());
                if (!haveMode && line.find(kModeStart) != std::string::npos)
                {
                    modeStart = now;
                    haveMode = true;
                    run.toMode = msBetween(start, now);
                }
                else if (haveMode && line.find(kMenuBuilt) != std::string::npos)
                {
                    run.toMenu = msBetween(modeStart, now);
                    built = true;
                }
            }
        }
        kill(pid, SIGKILL);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        return built;
    }

    double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
}

int main(int argc, char** argv)
{
    const std::filesystem::path program = bench::gameProgram(argc, argv);
    if (!std::filesystem::exists(program))
    {
        std::fprintf(stderr, "no program at %s (build it first, or name it as the argument)\n", program.c_str());
        return 1;
    }
    char folderTemplate[] = "/tmp/qm-bench-menu-XXXXXX";
    if (!mkdtemp(folderTemplate))
    {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const std::filesystem::path folder = folderTemplate;
    std::vector<double> toMode;
    std::vector<double> toMenu;
    for (int i = 0; i < kRuns; ++i)
    {
        sRun run;
        if (!runOnce(program, folder / "user", run))
        {
            std::fprintf(stderr, "run %d: the program ended before its main menu was built\n", i + 1);
            std::filesystem::remove_all(folder);
            return 1;
        }
        std::printf("run %d: program start to the menu mode %7.1f ms, mode start to built menu %7.1f ms\n", i + 1,
                    run.toMode, run.toMenu);
        toMode.push_back(run.toMode);
        toMenu.push_back(run.toMenu);
    }
    std::filesystem::remove_all(folder);
    std::printf("median of %d: program start to the menu mode %.1f ms; mode start to built menu %.1f ms (goal 300)\n", kRuns,
                median(toMode), median(toMenu));
    return 0;
}
