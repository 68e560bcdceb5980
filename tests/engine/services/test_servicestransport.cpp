// The services transport on the wire: query and form shapes as the server logs them, replies of
// complete and incomplete transfers, the offline flush, dropped requests, and JSON replies.
#include "servicestest.h"

#include "services/transports/curlhttptransport.h"

#include <rapidjson/document.h>

#include <memory>

using namespace servicestest;
using zbk::transports::addTextParam;
using zbk::transports::cCurlHttpTransport;
using zbk::transports::RequestParams;
using zbk::transports::sRequestParam;

namespace
{
    class ServicesTransport : public cServicesTest
    {
    protected:
        // Runs the request and waits for its one reply.
        sReply run(const std::function<bool(sReply&)>& start)
        {
            sReply reply;
            EXPECT_TRUE(start(reply));
            EXPECT_TRUE(pumpTransport(m_transport, [&reply] { return reply.calls > 0; }));
            return reply;
        }

        cCurlHttpTransport m_transport;
    };
}

TEST_F(ServicesTransport, QueryHoldsTextParametersInOrderEncoded)
{
    RequestParams params;
    params.emplace("blob", sRequestParam(std::vector<uint8_t>{1, 2}));
    addTextParam(params, "b", "2");
    addTextParam(params, "a", "1");
    addTextParam(params, "a", "0");
    addTextParam(params, "text", "x&admin=1 #frag");
    addTextParam(params, "url", "https%3A%2F%2Fexample.org%2F");
    sReply reply = run([&](sReply& r) { return m_transport.getWithParams(httpsUrl("/q"), 5, recordReply, &r, params); });
    EXPECT_EQ(reply.type, 5);
    EXPECT_FALSE(reply.body.empty());

    // A URL that already holds a query gets "&"; no parameters leave the URL as it is.
    run([&](sReply& r) { return m_transport.getWithParams(httpsUrl("/q2?x=1"), 0, recordReply, &r, params); });
    run([&](sReply& r) { return m_transport.getWithParams(httpsUrl("/q3"), 0, recordReply, &r, {}); });

    const std::vector<sLogged> log = serverLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].names(), (std::vector<std::string>{"a", "a", "b", "text", "url"}));
    EXPECT_EQ(log[0].params[0].second, "1");
    EXPECT_EQ(log[0].params[1].second, "0");
    EXPECT_EQ(log[0].value("text"), "x&admin=1 #frag");
    // Escaped before it reached the query, so it arrives escaped, as it would in a form.
    EXPECT_EQ(log[0].value("url"), "https%3A%2F%2Fexample.org%2F");
    EXPECT_EQ(log[1].names(), (std::vector<std::string>{"x", "a", "a", "b", "text", "url"}));
    EXPECT_TRUE(log[2].params.empty());
}

TEST_F(ServicesTransport, FormSendsBinaryPartsWholeAndTextUpToItsZero)
{
    RequestParams params;
    const std::vector<uint8_t> binary = {'a', 0, 'b', 0, 0, 0xFF};
    params.emplace("profile_data", sRequestParam(binary));
    addTextParam(params, "cut", std::string("before\0after", 12));
    addTextParam(params, "plain", "a&b c");
    sReply reply = run([&](sReply& r) { return m_transport.post(httpsUrl("/form"), 9, recordReply, &r, params); });
    EXPECT_EQ(reply.type, 9);

    const std::vector<sLogged> log = serverLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].value("profile_data"), std::string(binary.begin(), binary.end()));
    EXPECT_EQ(log[0].value("cut"), "before");
    EXPECT_EQ(log[0].value("plain"), "a&b c");
}

TEST_F(ServicesTransport, CompleteAnswersWholeIncompleteOnesEmpty)
{
    script("/page", R"([{"status": 500, "body": "<html>error</html>"}])");
    EXPECT_EQ(run([&](sReply& r) { return m_transport.get(httpsUrl("/page"), 1, recordReply, &r); }).body,
              "<html>error</html>");

    // A stall outlasts the low-speed time-out: what arrived before it is not handed on.
    m_settings.cutStalls();
    script("/stall", R"([{"stall": true}])");
    sReply stalled = run([&](sReply& r) { return m_transport.get(httpsUrl("/stall"), 2, recordReply, &r); });
    EXPECT_EQ(stalled.calls, 1);
    EXPECT_TRUE(stalled.body.empty());

    // A closed port and a certificate the test CA did not sign: nothing usable arrives.
    for (const std::string& url : {closedUrl("/"), badTlsUrl("/")})
    {
        sReply refused = run([&](sReply& r) { return m_transport.get(url, 3, recordReply, &r); });
        EXPECT_EQ(refused.calls, 1) << url;
        EXPECT_TRUE(refused.body.empty()) << url;
    }
}

TEST_F(ServicesTransport, OfflineFlushAnswersEachRunningRequestOnce)
{
    // The answers wait at the server until the run ends: both requests are surely running.
    script("/slow", R"([{"hold": "offline-flush"}, {"hold": "offline-flush"}])");
    sReply first;
    sReply second;
    ASSERT_TRUE(m_transport.get(httpsUrl("/slow"), 1, recordReply, &first));
    ASSERT_TRUE(m_transport.get(httpsUrl("/slow"), 2, recordReply, &second));
    m_transport.update();
    m_settings->setInt("network", "force_online", 0);
    m_transport.update();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.body.empty());
    EXPECT_EQ(m_transport.runningCount(), 0u);
    m_transport.update();
    EXPECT_EQ(first.calls + second.calls, 2);
}

TEST_F(ServicesTransport, DroppedRequestsAreNeverCalled)
{
    script("/slow", R"([{"delay": 0.3}, {"delay": 0.3}])");
    sReply kept;
    sReply dropped;
    ASSERT_TRUE(m_transport.get(httpsUrl("/slow"), 1, recordReply, &kept));
    ASSERT_TRUE(m_transport.get(httpsUrl("/slow"), 2, recordReply, &dropped));
    m_transport.forget(&dropped);
    EXPECT_TRUE(pumpTransport(m_transport, [&] { return kept.calls > 0; }));
    EXPECT_EQ(dropped.calls, 0);

    // Deleting the transport with a request running calls nothing.
    auto doomed = std::make_unique<cCurlHttpTransport>();
    sReply never;
    ASSERT_TRUE(doomed->get(httpsUrl("/slow"), 3, recordReply, &never));
    doomed->update();
    doomed.reset();
    EXPECT_EQ(never.calls, 0);
}

TEST(ServicesJson, ReplyRules)
{
    struct sCase
    {
        std::string body;
        bool parses;
    };
    const std::vector<sCase> cases = {
        {"[]", true},
        {"{}", true},
        {R"({"errorCode":106,"errorMessage":"x"})", true},
        {"  {\"a\":[1,2]}  ", true},
        {std::string("{}\0garbage", 10), true},
        {"12", false},
        {"\"text\"", false},
        {"", false},
        {"   ", false},
        {"{}x", false},
        {std::string(300, '[') + std::string(300, ']'), false},
    };
    for (const sCase& c : cases)
    {
        std::vector<uint8_t> body(c.body.begin(), c.body.end());
        rapidjson::Document document;
        EXPECT_EQ(zbk::transports::parseJsonReply(body, document), c.parses) << c.body;
        EXPECT_EQ(body.size(), c.body.size());
    }
}
