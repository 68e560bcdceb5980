// How HTTP transfers end: status pages and transport failures reported as failures, a stall cut
// by the low-speed limit, TLS verified against the test CA, the offline rule, and transports
// deleted with requests pending or from inside a completion.
#include "nettest.h"

#include "testsupport.h"
#include "net/transportsettings.h"

#include <curl/curl.h>

#include <thread>

using namespace Engine;
using nettest::sCompletion;

namespace
{
    // Sends real transfers to a local test server and checks the result that each completion is
    // handed. A test queues a request on m_transport, which answers true as soon as the request is
    // accepted, and then drives update(), directly or through pumpFor, until the completion has
    // run. nettest::keep makes a completion that records the call in an sCompletion, so that
    // record has to outlive the transfer. Tests that need other limits, another CA or no network
    // change m_settings before they make the request.
    class HttpOutcomeTest : public nettest::cTransportTest
    {
    protected:
        std::string httpsUrl(int port, const std::string& path) const
        {
            // The port alone decides which certificate the server shows; the host is the loopback
            // address either way.
            return "https://127.0.0.1:" + std::to_string(port) + path;
        }
    };
}

TEST_F(HttpOutcomeTest, StatusTellsFailedAnswersFromGoodOnes)
{
    struct sCase
    {
        const char* path;
        long status;
        bool succeeded;
        std::string bytes;
    };
    // The body of an error page still reaches the completion, so bytes are compared for the failed
    // rows too. The empty 200 row keeps an answer without bytes from being taken for a failure.
    const std::vector<sCase> cases = {
        {"/status/500", 500, false, "<html><body>Internal error</body></html>"},
        {"/missing", 404, false, "<html><body>Not found</body></html>"},
        {"/empty", 200, true, ""},
        {"/array", 200, true, "[1,2]"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        sCompletion done;
        ASSERT_TRUE(m_transport->download(url(c.path).c_str(), 1, nettest::keep(done), 0));
        ASSERT_TRUE(pumpFor(done));
        // Holds for 500 and 404 as well: the transfer itself went through, and only the status
        // makes it a failure.
        EXPECT_EQ(done.result.transportError, CURLE_OK);
        EXPECT_EQ(done.result.httpStatus, c.status);
        EXPECT_EQ(done.result.succeeded(), c.succeeded);
        // The error text is empty exactly when the request succeeded, so a 404 has to bring a text
        // although curl reports no error.
        EXPECT_EQ(done.result.errorText.empty(), c.succeeded);
        EXPECT_EQ(done.text(), c.bytes);
    }
}

TEST_F(HttpOutcomeTest, UnreachableHostCompletesLaterAsAFailure)
{
    sCompletion done;
    // The path does not matter here, because the connection is refused before a request can be
    // sent.
    const std::string address = "http://127.0.0.1:" + std::to_string(server().ports().closed) + "/echo";
    ASSERT_TRUE(m_transport->download(address.c_str(), 4, nettest::keep(done), 8));
    // Even a request bound to fail returns true first; its completion comes from a later update
    // and not from inside download.
    EXPECT_EQ(done.calls, 0);
    ASSERT_TRUE(pumpFor(done));
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.tag, 4);
    EXPECT_EQ(done.result.transportError, CURLE_COULDNT_CONNECT);
    // No answer arrived, so there is no status to report and the field stays 0.
    EXPECT_EQ(done.result.httpStatus, 0);
    EXPECT_FALSE(done.result.succeeded());
    EXPECT_FALSE(done.result.errorText.empty());
    EXPECT_TRUE(done.bytes.empty());
}

TEST_F(HttpOutcomeTest, StalledAnswerFailsWithinTheLowSpeedTime)
{
    // The server sends 10 of 1000 announced bytes and then nothing for a minute; the settings
    // allow one second below 1000 bytes per second. The end comes long before the 30 seconds
    // the other cases allow (a loaded machine may take several times the second).
    m_settings.cutStalls();
    sCompletion done;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_transport->download(url("/stall").c_str(), 1, nettest::keep(done), 0));
    ASSERT_TRUE(pumpFor(done));
    // The bound lies between the one second allowed by the settings and the minute for which the
    // server stays silent, so only the low-speed limit can end the transfer in time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // curl reports a transfer cut by its low-speed limit with the same code as any other timeout.
    EXPECT_EQ(done.result.transportError, CURLE_OPERATION_TIMEDOUT);
    EXPECT_FALSE(done.result.succeeded());
}

TEST_F(HttpOutcomeTest, AnAnswerLargerThanTheCapFailsWithAClearError)
{
    // The cap is 64 MiB unless the settings say otherwise.
    m_settings->setInt("network", "max_answer_bytes", 0);
    // A setting of 0 means the default and not "no limit": 64 * 1024 * 1024 is 67108864 bytes.
    EXPECT_EQ(readTransportSettings().maxAnswerBytes, 64L * 1024 * 1024);

    // The fixture's transport exists already, so it has to take up a cap that is set after its
    // construction.
    m_settings->setInt("network", "max_answer_bytes", 100000);
    struct sCase
    {
        const char* path;
        bool succeeded;
    };
    // An announced length past the cap, an answer that never ends, and one within the cap.
    const sCase cases[] = {{"/large", false}, {"/endless", false}, {"/array", true}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        sCompletion done;
        ASSERT_TRUE(m_transport->download(url(c.path).c_str(), 1, nettest::keep(done), 0));
        ASSERT_TRUE(pumpFor(done));
        EXPECT_EQ(done.result.succeeded(), c.succeeded);
        if (c.succeeded)
            continue;
        EXPECT_NE(done.result.transportError, CURLE_OK);
        // The text names the cap in force, so the number here must match the setting made above.
        EXPECT_NE(done.result.errorText.find("larger than 100000 bytes"), std::string::npos) << done.result.errorText;
        // Unlike an error page, an answer over the cap hands over nothing, not even the part that
        // had arrived.
        EXPECT_TRUE(done.bytes.empty());
    }
}

TEST_F(HttpOutcomeTest, TlsIsVerifiedAgainstTheSystemAndTheConfiguredCa)
{
    struct sCase
    {
        const char* what;
        bool selfSigned;
        std::string caFile;
        int error;
    };
    // The last row shows that a configured CA file that cannot be read fails the request, with no
    // fallback to the system's certificates.
    const std::vector<sCase> cases = {
        {"the test CA's certificate, the CA configured", false, nettest::caFile(), CURLE_OK},
        {"the test CA's certificate, no CA configured", false, "", CURLE_PEER_FAILED_VERIFICATION},
        {"a self-signed certificate, the CA configured", true, nettest::caFile(), CURLE_PEER_FAILED_VERIFICATION},
        {"the test CA's certificate, a missing CA file", false, qmtest::caseDir() + "/none.pem", CURLE_SSL_CACERT_BADFILE},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Changed between requests on one transport, so each row also shows that the setting is
        // not fixed by the first request.
        m_settings->setString("network", "ca_file", c.caFile);
        sCompletion done;
        const int port = c.selfSigned ? server().ports().badTls : server().ports().https;
        ASSERT_TRUE(m_transport->download(httpsUrl(port, "/array").c_str(), 1, nettest::keep(done), 0));
        ASSERT_TRUE(pumpFor(done));
        EXPECT_EQ(done.result.transportError, c.error) << done.result.errorText;
        EXPECT_EQ(done.result.succeeded(), c.error == CURLE_OK);
        EXPECT_EQ(done.text(), c.error == CURLE_OK ? "[1,2]" : "");
    }
}

TEST_F(HttpOutcomeTest, WithoutNetworkOneUpdateCompletesEveryPendingRequest)
{
    // With this at 0 the transport counts as offline, although the test server is up and could be
    // reached.
    m_settings->setInt("network", "force_online", 0);
    sCompletion first, second, queuedLater;
    const std::string later = url("/array");
    // The lambda below captures keepFirst, later and queuedLater by reference, so they have to
    // live until the last update.
    const HttpCallback keepFirst = nettest::keep(first);
    ASSERT_TRUE(m_transport->download(url("/echo").c_str(), 1,
        [&](int32_t tag, std::vector<uint8_t>& bytes, intptr_t user, const sHttpResult& result)
        {
            keepFirst(tag, bytes, user, result);
            // Adds to the queue while update() is working through it; the loop over pending
            // requests has to end without taking this one in.
            m_transport->download(later.c_str(), 3, nettest::keep(queuedLater), 0);
        }, 0));
    ASSERT_TRUE(m_transport->download(url("/large").c_str(), 2, nettest::keep(second), 0));

    m_transport->update();
    for (const sCompletion* done : {&first, &second})
    {
        EXPECT_EQ(done->calls, 1);
        EXPECT_TRUE(done->result.offline);
        EXPECT_FALSE(done->result.succeeded());
    }
    // A request made by one of those completions waits for the next update.
    EXPECT_EQ(queuedLater.calls, 0);
    m_transport->update();
    EXPECT_EQ(queuedLater.calls, 1);
    EXPECT_TRUE(queuedLater.result.offline);
    // One more update with nothing pending: the sum stays at 3, so no completion ran twice.
    m_transport->update();
    EXPECT_EQ(first.calls + second.calls + queuedLater.calls, 3);
}

TEST_F(HttpOutcomeTest, DeletingWithRequestsPendingCallsNoCompletion)
{
    int calls = 0;
    const HttpCallback count = [&calls](int32_t, std::vector<uint8_t>&, intptr_t, const sHttpResult&) { ++calls; };
    // Two transfers under way (the stall outlasts these updates), one never started.
    ASSERT_TRUE(m_transport->download(url("/stall").c_str(), 1, count, 0));
    ASSERT_TRUE(m_transport->postForm(url("/stall").c_str(), 2, count, 0, "a", "1", nullptr));
    // About 100 ms of updates, enough to get both stalled transfers going before the transport is
    // deleted.
    for (int i = 0; i < 20; ++i)
    {
        m_transport->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Queued after the last update, so this request is still waiting when the transport goes.
    ASSERT_TRUE(m_transport->post(url("/echo").c_str(), 3, {{"X-A", "1"}}, "body", count, 0));
    m_transport.reset();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpOutcomeTest, CompletionMayQueueOnOrDeleteItsTransport)
{
    sCompletion followUp;
    const std::string second = url("/empty");
    ASSERT_TRUE(m_transport->download(url("/array").c_str(), 1,
        [&](int32_t, std::vector<uint8_t>&, intptr_t, const sHttpResult&)
        { m_transport->download(second.c_str(), 2, nettest::keep(followUp), 0); }, 0));
    ASSERT_TRUE(pumpFor(followUp));
    EXPECT_TRUE(followUp.result.succeeded()) << followUp.result.errorText;

    // Both answers may arrive in one update; the one after the deletion must not be delivered.
    int calls = 0;
    // The transport is destroyed while its own update() is still on the stack, so update() must
    // not touch a member after a completion returns unless it knows the object is still there.
    const HttpCallback deleteTransport = [&](int32_t, std::vector<uint8_t>&, intptr_t, const sHttpResult&)
    {
        ++calls;
        m_transport.reset();
    };
    ASSERT_TRUE(m_transport->download(url("/array").c_str(), 3, deleteTransport, 0));
    ASSERT_TRUE(m_transport->download(url("/array").c_str(), 4, deleteTransport, 0));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The pointer is tested before each update because the completion empties it; the deadline
    // ends the loop if no answer comes.
    while (m_transport && std::chrono::steady_clock::now() < end)
    {
        m_transport->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(m_transport);
    // Holds whether the second answer was ready in the same update or its transfer was still under
    // way.
    EXPECT_EQ(calls, 1);
}
