// The socket connection manager against the frame server: the probe, answers and pushed
// messages, framing through the manager, time-outs on the manual clock, resets, close, and
// the proxy tunnel through the server's CONNECT mode.
#include "packetserver.h"

#include "../config/settings_fixture.h"

#include "clock.h"
#include "config/settings.h"
#include "net/socktransition.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace Engine;

namespace
{
    // Runs a cSockTransition against a real frame server while its time-outs follow a manual
    // clock. request() frames a text whose first byte tells the server how to behave, and queues
    // it with a callback that records the outcome in an sResult. pump() then calls update() until
    // a condition holds. Most tests start with openAndProbe(), since the first one-byte answer
    // completes the probe. Pushes and disconnects are collected in the fixture, and an sResult
    // must outlive its request because the callback keeps a pointer to it.
    struct sResult
    {
        // A count rather than a flag, so that a completion called twice shows up as well as one
        // never called.
        int calls = 0;
        int32_t code = 0;
        uint32_t tag = 0;
        std::string payload;
    };

    class cSockTransitionTest : public ::testing::Test
    {
    protected:
        // One server process serves all tests of a suite, while each test has its own manager. The
        // derived proxy fixture is a suite of its own and starts another server.
        static void SetUpTestSuite() { s_server = std::make_unique<socktest::cPacketServer>(); }
        static void TearDownTestSuite() { s_server.reset(); }

        void SetUp() override
        {
            ASSERT_TRUE(s_server && s_server->port() != 0) << "the frame server did not start";
            setClock(&m_clock);
            m_manager.onPush = [this](uint8_t kind, cSockRecvPacket& packet) {
                // getSize() is the read position, so the difference is the part not yet read.
                std::string rest(packet.getExpectedSize() - packet.getSize(), '\0');
                packet.serialize(rest.data(), uint32_t(rest.size()));
                m_pushes.push_back(std::to_string(kind) + ":" + rest);
            };
            m_manager.onDisconnected = [this](bool lost) { m_disconnects.push_back(lost); };
        }
        void TearDown() override
        {
            // The manager closes while the manual clock is still installed; the clock is then
            // taken out before the fixture destroys it.
            m_manager.close();
            setClock(nullptr);
        }

        // Queues a request whose first byte is the server's command.
        cSockTransition::sRequest& request(const std::string& bytes, sResult* into, uint32_t tag = 0)
        {
            cSockTransition::Callback callback;
            if (into)
                callback = [into](uint32_t, uint32_t t, cSockRecvPacket* packet, int32_t code) {
                    ++into->calls;
                    into->code = code;
                    into->tag = t;
                    // A completion may come without a packet; the payload then stays empty.
                    if (packet)
                    {
                        into->payload.assign(packet->getExpectedSize() - packet->getSize(), '\0');
                        packet->serialize(into->payload.data(), uint32_t(into->payload.size()));
                    }
                };
            cSockTransition::sRequest& r = m_manager.pushRequest(1, tag, false, callback);
            std::string framed = socktest::frame(bytes);
            // The frame is written after the request is queued, so no update() may run between the
            // two steps.
            r.packet.serialize(framed.data(), uint32_t(framed.size()));
            return r;
        }

        // Updates until done() holds, or false after a bound of real time far beyond a loaded
        // machine's need; the clock stands still, the sockets run in real time.
        bool pump(const std::function<bool()>& done)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (;;)
            {
                // Updating comes before the check, so at least one update runs even if the
                // condition already holds.
                m_manager.update();
                if (done())
                    return true;
                if (std::chrono::steady_clock::now() > end)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }

        // Opens the manager and passes the probe with a one-byte answer.
        void openAndProbe()
        {
            m_manager.open("127.0.0.1", s_server->port());
            sResult probe;
            request("O", &probe);
            ASSERT_TRUE(pump([&] { return probe.calls > 0; }));
            ASSERT_EQ(probe.code, 1);
            ASSERT_TRUE(m_manager.isProbeDone());
        }

        static inline std::unique_ptr<socktest::cPacketServer> s_server;
        // Declared before m_manager and therefore destroyed after it.
        cManualClock m_clock;
        cSockTransition m_manager;
        std::vector<std::string> m_pushes;
        std::vector<bool> m_disconnects;
    };
}

TEST_F(cSockTransitionTest, DeliversAnswersOfEveryFrameShapeInQueueOrder)
{
    openAndProbe();
    sResult plain, split, large;
    request("Axy", &plain, 1);
    request("Zsplit", &split, 2); // an empty frame first, then the answer in pieces
    request("B", &large, 3);      // larger than the packet's first buffer
    // Answers come in queue order, so waiting for the last request covers the two before it.
    ASSERT_TRUE(pump([&] { return large.calls > 0; }));
    EXPECT_EQ(plain.payload, "xy");
    EXPECT_EQ(plain.tag, 1u);
    EXPECT_EQ(split.payload, "split");
    EXPECT_EQ(split.code, 1);
    ASSERT_EQ(large.payload.size(), 2999u);
    // The cast matters where char is signed: byte 250 would otherwise compare as -6.
    EXPECT_EQ(uint8_t(large.payload[250]), 250);
    EXPECT_TRUE(m_manager.requests().empty());
    EXPECT_TRUE(m_pushes.empty());
}

TEST_F(cSockTransitionTest, HandsAPushToItsHandlerWhileARequestWaitsForItsAnswer)
{
    openAndProbe();
    sResult answer;
    request("Pmine", &answer);
    ASSERT_TRUE(pump([&] { return answer.calls > 0; }));
    ASSERT_EQ(m_pushes.size(), 1u);
    // The fixture's handler writes the kind, a colon and the unread rest, so this is kind 3 with
    // the text "hey".
    EXPECT_EQ(m_pushes[0], "3:hey");
    EXPECT_EQ(answer.code, 1);
    EXPECT_EQ(answer.payload, "mine");
}

TEST_F(cSockTransitionTest, ARequestWithoutACompletionLeavesTheQueueWhenItsAnswerComes)
{
    openAndProbe();
    // A null result leaves the callback empty. The answer to the second request shows that the
    // first did not block the queue.
    request("Aquiet", nullptr);
    sResult after;
    request("Anext", &after);
    ASSERT_TRUE(pump([&] { return after.calls > 0; }));
    EXPECT_EQ(after.payload, "next");
    EXPECT_TRUE(m_manager.requests().empty());
}

TEST_F(cSockTransitionTest, TimesOutAnUnansweredRequestAfterFifteenSecondsAndStartsOver)
{
    openAndProbe();
    sResult stalled;
    cSockTransition::sRequest& r = request("S", &stalled);
    // The clock moves only once the request has gone out, so the full fifteen seconds count
    // against the answer.
    ASSERT_TRUE(pump([&] { return r.sent; }));
    // One microsecond short of 15,000,000: repeated updates must not complete the request, and the
    // single microsecond added below must.
    m_clock.advanceMicroseconds(14'999'999);
    for (int i = 0; i < 20; ++i)
        m_manager.update();
    EXPECT_EQ(stalled.calls, 0);
    m_clock.advanceMicroseconds(1);
    m_manager.update();
    EXPECT_EQ(stalled.calls, 1);
    EXPECT_EQ(stalled.code, -1);
    // The request has left the queue, so the reference r must not be used from here on.
    EXPECT_TRUE(m_manager.requests().empty());

    sResult next;
    request("Aagain", &next);
    ASSERT_TRUE(pump([&] { return next.calls > 0; }));
    EXPECT_EQ(next.payload, "again");
    // A time-out reaches the request's callback as -1 and is not reported as a disconnect.
    EXPECT_TRUE(m_disconnects.empty());
}

TEST_F(cSockTransitionTest, CloseDuringARequestCallsNoCompletion)
{
    openAndProbe();
    sResult stalled;
    cSockTransition::sRequest& r = request("S", &stalled);
    ASSERT_TRUE(pump([&] { return r.sent; }));
    m_manager.close();
    // Sixty seconds is well past the time-out, so a request that had survived close() would
    // complete with -1 here.
    m_clock.advanceMicroseconds(60'000'000);
    m_manager.update();
    EXPECT_EQ(stalled.calls, 0);
    EXPECT_FALSE(m_manager.isActive());
    EXPECT_TRUE(m_manager.requests().empty());
}

TEST_F(cSockTransitionTest, AnAnswerOrPushBrokenOffMidFrameIsALostConnection)
{
    openAndProbe();
    // Half an answer, then a reset or an orderly close: the queue is dropped without
    // completions, and the part that arrived is never taken for the answer.
    for (const char* command : {"R", "H"})
    {
        SCOPED_TRACE(command);
        // The count is taken anew in each round to recognise a new disconnect. No round calls
        // open() again, so the second one also shows that the manager reconnects by itself.
        const size_t before = m_disconnects.size();
        sResult broken, queued;
        request(command, &broken);
        request("Alater", &queued);
        ASSERT_TRUE(pump([&] { return m_disconnects.size() > before; }));
        EXPECT_TRUE(m_disconnects.back());
        EXPECT_EQ(broken.calls, 0) << "delivered: " << broken.payload;
        EXPECT_EQ(queued.calls, 0);
        EXPECT_TRUE(m_manager.requests().empty());
    }

    // A pushed message breaks off while the queue is idle: the manager does not freeze.
    sResult first;
    request("Qfirst", &first);
    ASSERT_TRUE(pump([&] { return first.calls > 0; }));
    // Two disconnects came from the loop above; the broken push makes the third.
    ASSERT_TRUE(pump([&] { return m_disconnects.size() == 3; }));
    EXPECT_TRUE(m_disconnects[2]);
    sResult recovered;
    request("Aback", &recovered);
    ASSERT_TRUE(pump([&] { return recovered.calls > 0; }));
    EXPECT_EQ(recovered.payload, "back");
    EXPECT_TRUE(m_pushes.empty());
}

TEST_F(cSockTransitionTest, AHostThatIsNotDottedFailsTheConnectionWithoutThrowing)
{
    // cNetAddrIn throws a const char* for a host that is not dotted, so update() has to turn that
    // into a disconnect. The waiting request is dropped without a completion.
    m_manager.open("localhost", s_server->port());
    sResult never;
    request("A", &never);
    EXPECT_NO_THROW(m_manager.update());
    EXPECT_EQ(never.calls, 0);
    EXPECT_EQ(m_disconnects.size(), 1u);
    EXPECT_TRUE(m_manager.requests().empty());
}

TEST_F(cSockTransitionTest, AveragesLatencyOnTheEleventhSampleWithoutKeepingIt)
{
    // Samples 0.1 to 1.0 add up to 5.5, an average of 0.55. The eleventh only triggers the
    // averaging and empties the set; had its 100 been counted, the result would be about 9.59.
    for (int i = 0; i < 10; ++i)
        m_manager.addLatencySample(float(i + 1) / 10.0f);
    EXPECT_EQ(m_manager.sampleCount(), 10);
    m_manager.addLatencySample(100.0f);
    EXPECT_EQ(m_manager.sampleCount(), 0);
    EXPECT_NEAR(m_manager.averageLatency(), 0.55f, 1e-5);
}

// The proxy comes from the settings; the frame server doubles as the proxy.
class cSockProxyTest : public cSockTransitionTest
{
protected:
    // Call it before open(), as both tests do, so that the proxy settings exist when the manager
    // opens.
    void useProxy(bool enabled)
    {
        m_folder.start();
        m_settings = std::make_unique<cSettings>("sys/settings.xml");
        m_settings->setString("network", "proxy", "127.0.0.1:" + std::to_string(s_server->port()));
        m_settings->setBool("network", "proxy_enable", enabled);
    }
    void TearDown() override
    {
        // The base class closes the manager first, while the settings still exist.
        cSockTransitionTest::TearDown();
        m_settings.reset();
    }

    configtest::cConfigFolder m_folder;
    std::unique_ptr<cSettings> m_settings;
};

TEST_F(cSockProxyTest, TunnelsTheProbeAndAOneByteAnswerClearsTheProxyFlag)
{
    useProxy(true);
    m_manager.open("127.0.0.1", s_server->port());
    EXPECT_EQ(m_manager.proxyPort(), s_server->port());
    ASSERT_TRUE(m_manager.usesProxy());
    sResult probe;
    cSockTransition::sRequest& r = request("O", &probe);
    // A request takes the proxy flag as it stands when queued: true here, false for the one queued
    // after the probe has cleared it.
    EXPECT_TRUE(r.useProxy);
    ASSERT_TRUE(pump([&] { return probe.calls > 0; }));
    EXPECT_EQ(probe.code, 1);
    EXPECT_FALSE(m_manager.usesProxy());

    sResult after;
    cSockTransition::sRequest& next = request("Athrough", &after);
    EXPECT_FALSE(next.useProxy);
    ASSERT_TRUE(pump([&] { return after.calls > 0; }));
    EXPECT_EQ(after.payload, "through"); // still over the tunnelled connection
}

TEST_F(cSockProxyTest, AProxyThatRefusesOrAnswersEndlesslyFailsTheRequestAndStopsTheManager)
{
    useProxy(true);
    // The server's proxy refuses port 1 and never ends its answer for port 2.
    for (uint16_t port : {1, 2})
    {
        // This is the target's port, not the proxy's: the connection still goes to the frame
        // server, which chooses its behaviour by the port requested. The second round also shows
        // that a stopped manager can be opened again.
        m_manager.open("127.0.0.1", port);
        sResult refused;
        request("O", &refused);
        // The manual clock stands still, so the endless answer has to be given up without the
        // fifteen-second time-out.
        ASSERT_TRUE(pump([&] { return refused.calls > 0; })) << port;
        // Unlike a lost connection, a failed tunnel does call the completion, with -1, and leaves
        // the manager inactive.
        EXPECT_EQ(refused.code, -1) << port;
        EXPECT_FALSE(m_manager.isActive()) << port;
        EXPECT_TRUE(m_manager.requests().empty()) << port;
    }
}
