// The loopback server's child process and the shared helpers of the HTTP transport tests.
#include "nettest.h"

#include "testsupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the server
// starts with this process's environment.
extern char** environ;

namespace nettest
{
    namespace
    {
        // The server's first line: its ports, or an empty text when none came in time.
        std::string readFirstLine(int fd)
        {
            std::string line;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end)
            {
                pollfd wait{fd, POLLIN, 0};
                // The short wait makes the loop look at the deadline again. A time-out gives 0 and
                // an interrupted poll gives -1; both try again until the 30 seconds are over.
                if (poll(&wait, 1, 200) <= 0)
                    continue;
                char buffer[256];
                const ssize_t n = read(fd, buffer, sizeof(buffer));
                // Zero bytes mean that the write end is closed, so a server that died at start
                // ends the wait at once.
                if (n <= 0)
                    break;
                line.append(buffer, static_cast<size_t>(n));
            }
            return line;
        }
    }

    std::string certificateDir()
    {
        const std::string base = qmtest::pathFromEnvironment("QM_NET_CERT_DIR");
        const std::string run = base + "/run-" + std::to_string(getppid());
        return std::filesystem::exists(run + "/ca.pem") ? run : base;
    }

    cTestServer::cTestServer(const std::string& script)
    {
        const std::string certs = certificateDir();
        std::vector<std::string> arguments = {qmtest::pathFromEnvironment("QM_PYTHON3"),
                                              qmtest::sourcePath(script),
                                              "--cert", certs + "/server.pem",
                                              "--key", certs + "/server.key",
                                              "--bad-cert", certs + "/bad.pem",
                                              "--bad-key", certs + "/bad.key",
                                              // Longer than any test entry may run: the server
                                              // also goes when this process does.
                                              "--lifetime", "3600"};
        // These pointers lead into the strings of arguments, which must stay unchanged and alive
        // until the spawn; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        int fds[2];
        // Both ends close in the child when the interpreter starts; the copy made on descriptor 1
        // does not carry the flag and stays open as its output. On failure the ports stay 0 and
        // ok() is false.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Has to precede the reading: while this process keeps a write end open, the pipe never
        // reports its end, and a dead server would be waited for the full 30 seconds.
        close(fds[1]);
        if (spawned == 0)
        {
            m_pid = pid;
            const std::string line = readFirstLine(fds[0]);
            // sscanf stops at the first number it cannot read and leaves the remaining ports at 0;
            // ok() is then false unless only the last one is missing.
            std::sscanf(line.c_str(), "%d %d %d %d", &m_ports.http, &m_ports.https, &m_ports.badTls,
                        &m_ports.closed);
        }
        close(fds[0]);
    }

    cTestServer::~cTestServer()
    {
        // A pid of -1 means nothing was started. Passing it to kill would signal every process
        // this one may signal.
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    std::string cTestServer::url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_ports.http) + path;
    }

    std::string caFile()
    {
        return certificateDir() + "/ca.pem";
    }

    std::string pattern(size_t size)
    {
        std::string bytes(size, '\0');
        // 31 and 251 have no common factor, so the values 7, 38, 69 and so on repeat only after
        // 251 bytes. That period does not divide a power-of-two buffer size, so swapped or lost
        // blocks change the text.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 31 + 7) % 251);
        return bytes;
    }

    Engine::HttpCallback keep(sCompletion& into)
    {
        // Holds a reference, so the completion must outlive the transfer. The bytes are moved out
        // of the transport's buffer, and a second call would show in the count.
        return [&into](int32_t tag, std::vector<uint8_t>& bytes, intptr_t userData, const Engine::sHttpResult& result)
        {
            ++into.calls;
            into.tag = tag;
            into.userData = userData;
            into.bytes = std::move(bytes);
            into.result = result;
        };
    }

    bool pumpUntil(Engine::iHttpTransport& transport, const std::function<bool()>& done,
                   std::chrono::milliseconds bound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        // The condition is asked before the clock, so one that already holds succeeds even with
        // the bound passed and without an update.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            transport.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    cNetSettings::cNetSettings()
    {
        m_folder.start();
        m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        m_settings->setInt("network", "force_online", 1);
        // Generous: on a loaded machine a TLS handshake or a server thread may wait its turn for
        // seconds, and a transfer cut by a short limit would fail a case that expects an answer.
        m_settings->setInt("network", "connect_timeout_ms", 30000);
        m_settings->setInt("network", "low_speed_time", 30);
        m_settings->setInt("network", "low_speed_limit", 1);
    }

    void cNetSettings::cutStalls()
    {
        // Loopback transfers run far above this; a stall falls below it at once.
        m_settings->setInt("network", "low_speed_time", 1);
        m_settings->setInt("network", "low_speed_limit", 1000);
    }

    rapidjson::Document echoOf(sCompletion& completion)
    {
        rapidjson::Document document;
        // The parser unescapes inside completion.bytes and the document's strings point there, so
        // the completion has to outlive the returned document and cannot be parsed a second time.
        const bool parsed = Engine::parseJsonResponse(completion.result, completion.bytes, document);
        EXPECT_TRUE(parsed) << completion.result.errorText << ": " << completion.text();
        if (!parsed || !document.HasMember("target"))
            document.SetObject();
        return document;
    }

    std::string stringOf(const rapidjson::Value& object, const char* name)
    {
        if (!object.IsObject())
            return "<missing>";
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd() || !found->value.IsString())
            return "<missing>";
        return std::string(found->value.GetString(), found->value.GetStringLength());
    }

    std::vector<std::string> stringsOf(const rapidjson::Value& object, const char* name)
    {
        std::vector<std::string> out;
        if (!object.IsObject())
            return out;
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd() || !found->value.IsArray())
            return out;
        for (const auto& item : found->value.GetArray())
            out.push_back(item.IsString() ? item.GetString() : "<not a string>");
        return out;
    }
}
