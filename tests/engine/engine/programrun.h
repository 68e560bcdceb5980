// Starts the game program (or any other) as a child with changed environment variables and its
// standard error in a file, and waits for it with a limit; for the tests of the whole program.
#pragma once

#include "testsupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace enginetest
{
    class cChildProgram
    {
    public:
        // Starts the program with the arguments; env entries replace variables, an empty
        // optional removes one. Standard output and error go to errorFile.
        cChildProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::optional<std::string>>& env, const std::string& errorFile)
        {
            std::map<std::string, std::string> merged;
            for (char** e = environ; *e; ++e)
            {
                const std::string entry = *e;
                const size_t eq = entry.find('=');
                if (eq != std::string::npos)
                    merged[entry.substr(0, eq)] = entry.substr(eq + 1);
            }
            for (const auto& [name, value] : env)
            {
                if (value)
                    merged[name] = *value;
                else
                    merged.erase(name);
            }
            std::vector<std::string> envText;
            for (const auto& [name, value] : merged)
                envText.push_back(name + "=" + value);
            std::vector<std::string> args = arguments;
            std::vector<char*> argv, envp;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            for (std::string& e : envText)
                envp.push_back(e.data());
            envp.push_back(nullptr);

            qmtest::writeFile(errorFile, "");
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2(&actions, 2, 1);
            if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
                m_pid = -1;
            posix_spawn_file_actions_destroy(&actions);
        }

        // A child still running is asked to end (a timeout wrapper hands that on to its
        // program), then killed when it does not.
        ~cChildProgram()
        {
            if (m_pid <= 0 || m_status)
                return;
            kill(m_pid, SIGTERM);
            if (!waitFor(std::chrono::seconds(20)))
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }

        cChildProgram(const cChildProgram&) = delete;
        cChildProgram& operator=(const cChildProgram&) = delete;

        bool started() const { return m_pid > 0; }
        pid_t pid() const { return m_pid; }

        // The exit code once the child ended within the limit; -1 for a child that died of a
        // signal, nothing while it still runs.
        std::optional<int> waitFor(std::chrono::milliseconds limit)
        {
            if (m_status)
                return m_status;
            const auto end = std::chrono::steady_clock::now() + limit;
            for (;;)
            {
                int status = 0;
                const pid_t done = waitpid(m_pid, &status, WNOHANG);
                if (done == m_pid)
                {
                    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                    return m_status;
                }
                if (std::chrono::steady_clock::now() > end)
                    return std::nullopt;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }

    private:
        pid_t m_pid = -1;
        std::optional<int> m_status;
    };

    // The command run under timeout: a run past its 600 s is ended, and a program that hangs
    // on its way out is killed. A SIGTERM that timeout hands on starts its kill timer too, so
    // that timer outlasts every wait for an orderly end the tests make (60 s at most): a program
    // still saving and unloading on a loaded machine is never killed under a test that waits for
    // it. It still fires before a child's destructor gives up on timeout itself (20 s after its
    // second SIGTERM), so a hung program never outlives its test.
    inline std::vector<std::string> underTimeout(std::vector<std::string> command)
    {
        std::vector<std::string> wrapped{"timeout", "--preserve-status", "-k", "70", "600"};
        wrapped.insert(wrapped.end(), command.begin(), command.end());
        return wrapped;
    }

    // Polls until the condition holds or the limit passes; true when it held.
    template <class Condition>
    bool waitUntil(Condition condition, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
}
