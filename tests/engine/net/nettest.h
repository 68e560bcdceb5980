// Helpers of the HTTP transport tests: the loopback server of tests/servers/ in a child process,
// the settings the transport reads, completions kept for checking, and polling until done.
#pragma once

#include "../config/settings_fixture.h"

#include "config/settings.h"
#include "net/httptransport.h"
#include "net/json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nettest
{
    // The server's ports: plain HTTP, HTTPS with the test CA's certificate, HTTPS with a
    // self-signed certificate, and one where nobody listens.
    struct sPorts
    {
        int http = 0;
        int https = 0;
        int badTls = 0;
        int closed = 0;
    };

    // The loopback server in a child process, killed by the destructor.
    class cTestServer
    {
    public:
        // Starts the script (a server of tests/servers/ taking http_server.py's arguments) with
        // the certificates of the test run; check ok() afterwards.
        explicit cTestServer(const std::string& script = "servers/http_server.py");
        ~cTestServer();
        cTestServer(const cTestServer&) = delete;
        cTestServer& operator=(const cTestServer&) = delete;

        bool ok() const { return m_ports.http != 0 && m_ports.https != 0 && m_ports.badTls != 0; }
        const sPorts& ports() const { return m_ports; }
        // "http://127.0.0.1:<port>" + path on the plain port.
        std::string url(const std::string& path) const;

    private:
        int m_pid = -1;
        sPorts m_ports;
    };

    // The folder of this test run's certificates: the CTest run's own (made by the fixture with
    // --per-run for the run that started this process), else QM_NET_CERT_DIR itself (a set made
    // there by hand).
    std::string certificateDir();

    // File of the test CA made for this test run.
    std::string caFile();

    // The bytes the server's /large answer holds, of the given length.
    std::string pattern(size_t size);

    // One completion as it arrived.
    struct sCompletion
    {
        int calls = 0;
        int32_t tag = 0;
        intptr_t userData = 0;
        std::vector<uint8_t> bytes;
        Engine::sHttpResult result;

        std::string text() const { return std::string(bytes.begin(), bytes.end()); }
    };

    // A completion function that keeps what it is given in `into`.
    Engine::HttpCallback keep(sCompletion& into);

    // Updates the transport until done() holds; false when that took longer than the bound.
    // Transfers run in real time, so this waits a little between updates.
    bool pumpUntil(Engine::iHttpTransport& transport, const std::function<bool()>& done,
                   std::chrono::milliseconds bound = std::chrono::seconds(20));

    // The settings the transport reads, in a user folder of the case's own: network forced on,
    // time-outs far beyond what a loaded machine needs (a case that stalls on purpose cuts
    // stalls short).
    class cNetSettings
    {
    public:
        cNetSettings();
        // From now on a transfer below 1000 bytes per second for a second fails: for the cases
        // whose answer stalls on purpose, which end with that failure whatever the machine's speed.
        void cutStalls();
        Engine::cSettings& operator*() { return *m_settings; }
        Engine::cSettings* operator->() { return m_settings.get(); }

    private:
        configtest::cConfigFolder m_folder;
        std::unique_ptr<Engine::cSettings> m_settings;
    };

    // Reads an /echo answer; fails the test when it is not one (the document is then empty).
    rapidjson::Document echoOf(sCompletion& completion);

    // A string member of an object; "<missing>" when there is none.
    std::string stringOf(const rapidjson::Value& object, const char* name);

    // The strings of an array member of an object; empty when there is none.
    std::vector<std::string> stringsOf(const rapidjson::Value& object, const char* name);

    // Base of the transport suites: one loopback server per suite, the settings and a transport
    // per test.
    class cTransportTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { s_server = std::make_unique<cTestServer>(); }
        static void TearDownTestSuite() { s_server.reset(); }
        void SetUp() override { ASSERT_TRUE(s_server && s_server->ok()) << "the loopback server did not start"; }

        const cTestServer& server() const { return *s_server; }
        std::string url(const std::string& path) const { return s_server->url(path); }
        // Updates until the completion has arrived; false when it did not in time.
        bool pumpFor(const sCompletion& completion)
        {
            return pumpUntil(*m_transport, [&completion] { return completion.calls > 0; });
        }

        static inline std::unique_ptr<cTestServer> s_server;
        cNetSettings m_settings;
        std::unique_ptr<Engine::iHttpTransport> m_transport{Engine::createHttpTransport()};
    };
}
