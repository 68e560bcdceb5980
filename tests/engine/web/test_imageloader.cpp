// The image loader against the loopback server: failed transfers retried on a doubling pace of
// the replaceable clock and given up after the cap, nothing sent while offline, and a cancelled
// request's answer dropped.
#include "webtest.h"

#include "../net/nettest.h"

#include "clock.h"
#include "platform/netpresence.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using webtest::sAnswer;

namespace
{
    class ImageLoaderTest : public nettest::cTransportTest
    {
    protected:
        void SetUp() override
        {
            nettest::cTransportTest::SetUp();
            // The loader's retry waits run on this clock, so a test moves them forward by hand and
            // never sleeps through them.
            setClock(&m_clock);
        }
        // Takes the manual clock out before the fixture is destroyed, since the engine would
        // otherwise keep a pointer to a dead member.
        void TearDown() override { setClock(nullptr); }

        // The loader hands this number back to the callback, which writes through it. The answer
        // therefore has to outlive its request, or the request has to be cancelled.
        intptr_t user(sAnswer& answer) { return reinterpret_cast<intptr_t>(&answer); }

        cManualClock m_clock;
        // Owned by m_loader, which is built from it and so must be declared after it. This plain
        // pointer stays valid for reading the counters as long as the loader lives.
        webtest::cCountingTransport* m_counted = new webtest::cCountingTransport;
        cImageLoader m_loader{std::unique_ptr<iHttpTransport>(m_counted)};
    };
}

TEST_F(ImageLoaderTest, AFailingAddressIsRetriedOnADoublingPaceAndGivenUpAfterTheCap)
{
    struct sCase
    {
        const char* what;
        std::string url;
    };
    // An error status, a refused connection and an answer without content must all go through the
    // same retries.
    const sCase cases[] = {
        {"a 500 page", url("/status/500")},
        {"a closed port", "http://127.0.0.1:" + std::to_string(server().ports().closed) + "/image.png"},
        {"an empty answer", url("/empty")},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The loader and its transport are shared by the cases, so the counters start again for
        // each one.
        m_counted->m_sent = m_counted->m_finished = 0;
        sAnswer answer;
        m_loader.request(c.url, &webtest::keepAnswer, user(answer), true);
        m_loader.update(0.0f);
        ASSERT_EQ(m_counted->m_sent, 1);

        // The wait after attempt n is the first pace times 2 to the power n - 1: one, two, then
        // four times the first pace. The loop covers each attempt but the last, which has no retry
        // after it.
        uint64_t pace = kImageFirstRetryMicroseconds;
        for (int attempt = 1; attempt < kImageMaxAttempts; ++attempt, pace *= 2)
        {
            // Drives the loader until the transport has finished this attempt. The manual clock
            // stands still meanwhile, so the next retry cannot start and the count cannot run past
            // the value waited for.
            ASSERT_TRUE(webtest::runUntil(m_loader, [&] { return m_counted->m_finished == attempt; }));
            EXPECT_EQ(answer.calls, 0) << "a failure is no answer while retries remain";
            // Neither the next frames nor the sending timer bring the retry forward.
            m_loader.update(0.0f);
            m_loader.update(kImageSendInterval);
            // One microsecond short of the pace must send nothing, and the one added below must
            // send. Together they pin the wait exactly.
            m_clock.advanceMicroseconds(pace - 1);
            m_loader.update(0.0f);
            EXPECT_EQ(m_counted->m_sent, attempt) << "retry before its pace of " << pace << " us";
            m_clock.advanceMicroseconds(1);
            m_loader.update(0.0f);
            ASSERT_EQ(m_counted->m_sent, attempt + 1) << "no retry after its pace of " << pace << " us";
        }
        // Only the last failure reaches the callback: one call, marked as not received and without
        // bytes. The request then leaves the list.
        ASSERT_TRUE(webtest::runUntil(m_loader, [&] { return m_counted->m_finished == kImageMaxAttempts; }));
        EXPECT_EQ(answer.calls, 1);
        EXPECT_FALSE(answer.received);
        EXPECT_TRUE(answer.bytes.empty()) << "a failure hands over no page as if it were the picture";
        EXPECT_TRUE(m_loader.getRequests().empty());

        // One hour, far beyond the waits above, to show that nothing is left to retry. The ull
        // suffix matters: 3600 * 1000000 is 3,600,000,000, which does not fit a 32-bit int.
        m_clock.advanceMicroseconds(3600ull * 1000000);
        m_loader.update(kImageSendInterval);
        m_loader.update(0.0f);
        EXPECT_EQ(m_counted->m_sent, kImageMaxAttempts);
    }
}

TEST_F(ImageLoaderTest, OfflineNothingIsSentAndTheRequestGoesOutOnceOnline)
{
    m_settings->setInt(platform::kNetworkSection, platform::kForceOnlineKey, 0);
    sAnswer answer;
    m_loader.request(url("/image.png"), &webtest::keepAnswer, user(answer), true);
    // Four frames with a minute of clock and a full sending interval each, so being offline is the
    // one thing left that can hold the request back.
    for (int frame = 0; frame < 4; ++frame)
    {
        m_clock.advanceMicroseconds(60ull * 1000000);
        m_loader.update(kImageSendInterval);
    }
    EXPECT_EQ(m_counted->m_sent, 0);
    ASSERT_EQ(m_loader.getRequests().size(), 1u);
    // Still pending, so the time spent offline was not counted as failed attempts and the request
    // was not given up.
    EXPECT_TRUE(m_loader.getRequests()[0]->pending);

    m_settings->setInt(platform::kNetworkSection, platform::kForceOnlineKey, 1);
    m_loader.update(kImageSendInterval);
    EXPECT_EQ(m_counted->m_sent, 1);
    ASSERT_TRUE(webtest::runUntil(m_loader, [&] { return answer.calls > 0; }));
    EXPECT_TRUE(answer.received);
    // A PNG file begins with an eight-byte signature whose second to fourth bytes spell "PNG". The
    // size check comes first because the next line reads those bytes.
    ASSERT_GE(answer.bytes.size(), 8u);
    EXPECT_EQ(std::string(answer.bytes.begin() + 1, answer.bytes.begin() + 4), "PNG");
    EXPECT_TRUE(m_loader.getRequests().empty());
}

TEST_F(ImageLoaderTest, ACancelledRequestIsStillSentButItsAnswerIsDroppedAndNeverRetried)
{
    sAnswer kept;
    sAnswer dropped;
    m_loader.request(url("/status/500"), &webtest::keepAnswer, user(dropped), true);
    m_loader.request(url("/image.png"), &webtest::keepAnswer, user(kept), true);
    // Requests are matched by callback and user value together. Both use the same callback here,
    // so the user value alone keeps the second request from being cancelled.
    m_loader.cancel(&webtest::keepAnswer, user(dropped));
    m_loader.update(0.0f);
    EXPECT_EQ(m_counted->m_sent, 2);

    // Waits for both transfers, so that the cancelled one has really had its answer before its
    // callback count is checked.
    ASSERT_TRUE(webtest::runUntil(m_loader, [&] { return m_counted->m_finished == 2; }));
    EXPECT_EQ(dropped.calls, 0);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_TRUE(m_loader.getRequests().empty());
    // A status of 500 would normally be retried, so an hour is let pass to show that the cancelled
    // request left no retry behind.
    m_clock.advanceMicroseconds(3600ull * 1000000);
    m_loader.update(kImageSendInterval);
    EXPECT_EQ(m_counted->m_sent, 2);
}
