// The game program against the loopback services server (SDL's offscreen driver): with a
// services address in its settings the first start fetches the document once and registers, the
// second logs in with the user id kept in the settings, and the profile holds that user id; with
// no address the program sends nothing. Each start ends in order on SIGTERM.
#include "engine/programrun.h"
#include "services/servicestest.h"

#include "config/constants.h"
#include "config/settings.h"
#include "file/filemanagerimpl.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

using namespace servicestest;
using namespace std::chrono_literals;

namespace
{
    // The program's data folder and a user folder under home (XDG_DATA_HOME + "quillmarch"),
    // opened in this process as the program opens them, with their settings.
    class cProgramFolders
    {
    public:
        explicit cProgramFolders(const std::string& home)
        {
            const char* old = std::getenv("XDG_DATA_HOME");
            m_oldHome = old ? old : "";
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            const std::filesystem::path program = qmtest::pathFromEnvironment("QM_GAME_PROGRAM");
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(program.parent_path().string() + "/"),
                                                             "pack", Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
            m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
            m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        }
        // Saves the settings.
        ~cProgramFolders()
        {
            m_settings.reset();
            m_constants.reset();
            m_resources.reset();
            m_files.reset();
            setenv("XDG_DATA_HOME", m_oldHome.c_str(), 1);
        }

        Engine::cSettings& settings() { return *m_settings; }

        // The test CA and the network forced on: a loopback-only machine has no network.
        void reachLoopback()
        {
            m_settings->setString("network", "ca_file", nettest::caFile());
            m_settings->setInt("network", "force_online", 1);
        }

        // An int of the current profile; -1 when absent.
        int profileInt(const char* name)
        {
            std::string user;
            Engine::cProfile::readCurrentUser(user, nullptr, nullptr, false);
            if (user.empty())
                return -1;
            Engine::cProfile profile(user.c_str());
            profile.setReadOnly(true);
            return Engine::cIntProperties::hasValue(name) ? Engine::cIntProperties::getValue(name) : -1;
        }

    private:
        std::string m_oldHome;
        std::unique_ptr<Engine::cFileManager> m_files;
        std::unique_ptr<Engine::cResourceManager> m_resources;
        std::unique_ptr<Engine::cConstants> m_constants;
        std::unique_ptr<Engine::cSettings> m_settings;
    };

    // Runs the program until its trace holds the line, then ends it with SIGTERM; the trace.
    std::string runUntil(const std::string& home, const std::string& line)
    {
        const std::string traceFile = home + "/trace.txt";
        enginetest::cChildProgram game({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")},
                                       {{"XDG_DATA_HOME", home}, {"XDG_RUNTIME_DIR", home}, {"QUILLMARCH_TRACE", "1"}},
                                       traceFile);
        EXPECT_TRUE(game.started());
        EXPECT_TRUE(enginetest::waitUntil([&] { return qmtest::readFile(traceFile).find(line) != std::string::npos; },
                                          60s))
            << line << " is not in " << qmtest::readFile(traceFile);
        kill(game.pid(), SIGTERM);
        EXPECT_EQ(game.waitFor(30s), std::optional<int>(0)) << qmtest::readFile(traceFile);
        return qmtest::readFile(traceFile);
    }

    // The server's log, read with settings of this process's own.
    std::vector<sLogged> serverLog(const std::string& home, const nettest::cTestServer& server)
    {
        cProgramFolders tester(home + "/tester");
        tester.reachLoopback();
        return fetchServerLog("https://127.0.0.1:" + std::to_string(server.ports().https) + "/log");
    }

    size_t countPath(const std::vector<sLogged>& log, const std::string& path)
    {
        size_t count = 0;
        for (const sLogged& entry : log)
            count += entry.path == path;
        return count;
    }
}

TEST(ServicesProgram, RegistersOnceThenLogsInWithTheKeptUserId)
{
    nettest::cTestServer server("servers/services_server.py");
    ASSERT_TRUE(server.ok());
    const std::string home = qmtest::caseDir() + "/home";
    const std::string documentUrl = "https://127.0.0.1:" + std::to_string(server.ports().https) + "/services.xml";
    {
        cProgramFolders program(home);
        program.reachLoopback();
        program.settings().setString("zbk", "services_url", documentUrl);
        program.settings().setString("zbk", "signing_key", kSigningKey);
    }

    std::string trace = runUntil(home, "cLoginClient::responseRecieved type 1");
    std::vector<sLogged> log = serverLog(home, server);
    EXPECT_EQ(countPath(log, "/services.xml"), 1u);
    EXPECT_EQ(countPath(log, "/login/quillmarch/register/simple"), 1u);
    EXPECT_EQ(countPath(log, "/login/quillmarch/login/simple"), 0u);
    int userId = 0;
    int kept = 0;
    {
        cProgramFolders program(home);
        ASSERT_TRUE(program.settings().getInt("zbk", "user_id", userId, 0, INT_MAX));
        EXPECT_GT(userId, 0);
        kept = program.profileInt("login_client_user_id");
    }
    EXPECT_EQ(kept, userId);
    // No secret reaches the trace.
    EXPECT_EQ(trace.find(kSigningKey), std::string::npos);
    for (const sLogged& entry : log)
        EXPECT_EQ(trace.find(entry.value("sig")), std::string::npos) << trace;

    trace = runUntil(home, "cLoginClient::responseRecieved type 0");
    log = serverLog(home, server);
    EXPECT_EQ(countPath(log, "/services.xml"), 2u);
    EXPECT_EQ(countPath(log, "/login/quillmarch/register/simple"), 1u);
    ASSERT_EQ(countPath(log, "/login/quillmarch/login/simple"), 1u);
    for (const sLogged& entry : log)
        if (entry.path == "/login/quillmarch/login/simple")
        {
            EXPECT_EQ(entry.value("user_id"), std::to_string(userId));
            EXPECT_EQ(entry.sig, "ok");
        }
    {
        cProgramFolders program(home);
        EXPECT_EQ(program.profileInt("login_client_user_id"), userId);
    }

    // Without an address nothing starts and nothing is sent.
    const std::string plain = qmtest::caseDir() + "/plain";
    {
        cProgramFolders program(plain);
        program.reachLoopback();
    }
    trace = runUntil(plain, "initGameStep: the game is initialised");
    EXPECT_EQ(serverLog(home, server).size(), log.size());
    EXPECT_EQ(trace.find("cLoginClient"), std::string::npos) << trace;
}
