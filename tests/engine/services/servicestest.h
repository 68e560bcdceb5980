// Helpers of the services library's tests: the loopback services server, its control and log
// paths, the settings the transport reads (the test CA, network forced on, short time-outs), and
// pumping a service or transport until something has happened.
#pragma once

#include "net/nettest.h"

#include "services/transports/httptransport.h"

#include <functional>
#include <string>
#include <vector>

namespace zbk
{
    class iService;
}

namespace servicestest
{
    // The key the server checks "sig" against.
    inline const std::string kSigningKey = "test-signing-key";

    // One request as the server saw it.
    struct sLogged
    {
        std::string method;
        std::string path;
        std::string sig;
        // (name, value bytes) in wire order.
        std::vector<std::pair<std::string, std::string>> params;

        // The value of the first parameter of the name, or "<absent>".
        std::string value(const std::string& name) const;
        // The names in wire order.
        std::vector<std::string> names() const;
    };

    // One reply as a callback got it.
    struct sReply
    {
        int calls = 0;
        int type = -1;
        std::string body;
    };

    // A response callback that records into the sReply given as context.
    void recordReply(zbk::transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context);

    // A JSON text as the only scripted answer of a path (for cServicesTest::script).
    std::string answer(const std::string& body, int status = 200);

    // The requests a services server has seen since its last clear, from its log address.
    std::vector<sLogged> fetchServerLog(const std::string& logUrl);

    // Sends a JSON order to a services server's control address; fails the test when it is
    // refused.
    void sendControl(const std::string& controlUrl, const std::string& order);

    // Updates until done() holds, with a little real time between updates for the transfers;
    // false when it took longer than the bound.
    bool pumpUntil(const std::function<void()>& update, const std::function<bool()>& done,
                   std::chrono::milliseconds bound = std::chrono::seconds(20));

    class cServicesTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite();
        static void TearDownTestSuite();
        void SetUp() override;

        // "https://127.0.0.1:<port>" + path.
        static std::string httpsUrl(const std::string& path);
        // The same on the plain-HTTP port.
        static std::string httpUrl(const std::string& path);
        // An https address on a port where nobody listens, and one whose certificate no test trusts.
        static std::string closedUrl(const std::string& path);
        static std::string badTlsUrl(const std::string& path);
        // The services document's address.
        static std::string documentUrl() { return httpsUrl("/services.xml"); }
        // Sends a JSON order to the server's control path; fails the test when it is refused.
        void control(const std::string& order);
        // Queues the next answers of a path (a JSON array of answer objects).
        void script(const std::string& path, const std::string& answers);
        // The requests the server has seen since the last clear.
        std::vector<sLogged> serverLog();
        // Every "sig" the server has seen since the last clear (at least one is expected).
        std::vector<std::string> loggedSignatures();
        // Fails the test for every text found in the trace.
        static void expectNoneIn(const std::string& trace, const std::vector<std::string>& secrets);

        bool pumpService(zbk::iService& service, const std::function<bool()>& done,
                         std::chrono::milliseconds bound = std::chrono::seconds(20));
        bool pumpTransport(zbk::transports::iHttpTransport& transport, const std::function<bool()>& done,
                           std::chrono::milliseconds bound = std::chrono::seconds(20));

        nettest::cNetSettings m_settings;

    private:
        static inline std::unique_ptr<nettest::cTestServer> s_server;
    };
}
