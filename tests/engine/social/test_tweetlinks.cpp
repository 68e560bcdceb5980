// Tweet links: the page's address from the text, the hashtag and the link, the whole text encoded;
// opening online and the no-internet signal offline; the desktop's session operations.
#include "socialtest.h"

#include "social/tweetlinks.h"

#include <gtest/gtest.h>

using namespace socialtest;

namespace
{
    using TweetLinks = cSocialTest;

    const std::string kPrefix = "https://twitter.example/intent/tweet?text=";
}

TEST_F(TweetLinks, AddressCarriesTheTextTheHashtagAndTheLinkEncoded)
{
    setTweetSettings("https://q.example/x", "Quillmarch");
    struct sCase
    {
        const char* text;
        const char* query;
    };
    const sCase cases[] = {
        // No text: the hashtag and the link.
        {nullptr, "%20%23Quillmarch%20https%3A%2F%2Fq.example%2Fx"},
        // A text that holds the link gets only the hashtag.
        {"see https://q.example/x", "see%20https%3A%2F%2Fq.example%2Fx%20%23Quillmarch"},
        // A text with the hashtag and the link gets nothing; its own "#" are encoded.
        {"#1 in #Quillmarch https://q.example/x", "%231%20in%20%23Quillmarch%20https%3A%2F%2Fq.example%2Fx"},
        // A runner-up's name with "&", "?" and "=" stays inside the one query value.
        {"I beat Ann&text=x?y", "I%20beat%20Ann%26text%3Dx%3Fy%20%23Quillmarch%20https%3A%2F%2Fq.example%2Fx"},
        // Non-ASCII letters are written as their UTF-8 bytes.
        {"Jos\xc3\xa9", "Jos%C3%A9%20%23Quillmarch%20https%3A%2F%2Fq.example%2Fx"},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(makeTweetUrl(c.text), kPrefix + c.query) << (c.text ? c.text : "(null)");

    // Empty settings: a null text gives a space, "#" and a space.
    setTweetSettings("", "");
    EXPECT_EQ(makeTweetUrl(nullptr), kPrefix + "%20%23%20");

    // The defaults: the product's hashtag and the share link of the settings (a reserved address
    // when unset).
    setDefaultTweetSettings();
    EXPECT_EQ(makeTweetUrl(nullptr), kPrefix + "%20%23Quillmarch%20https%3A%2F%2Fwww.quillmarch.example%2F");
    m_settings->setString("social", "share_url", "https://share.example.invalid/q");
    setDefaultTweetSettings();
    EXPECT_EQ(makeTweetUrl("x"), kPrefix + "x%20%23Quillmarch%20https%3A%2F%2Fshare.example.invalid%2Fq");
    EXPECT_TRUE(Engine::platform::isBrowserUrl(makeTweetUrl("a b#c&d")));
}

TEST_F(TweetLinks, OpensOnlineAndRaisesTheSignalOffline)
{
    setTweetSettings("L", "H");
    cNoInternetCounter noInternet(*m_engine);
    std::vector<int> results;
    auto record = [&results](int result) { results.push_back(result); };

    openTweetIntent("t", record);
    shareTweet("u", record);
    shareTweet("title", "picture", "v", nullptr);
    shareDefaultTweet(record);
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(m_desktop.opened, (std::vector<std::string>{kPrefix + "t%20%23H%20L", kPrefix + "u%20%23H%20L",
                                                          kPrefix + "v%20%23H%20L", kPrefix + "%20%23H%20L"}));
    EXPECT_EQ(noInternet.calls, 0);

    setOnline(false);
    m_desktop.opened.clear();
    results.clear();
    openTweetIntent("t", record);
    shareDefaultTweet(record);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(m_desktop.opened.empty());
    EXPECT_EQ(noInternet.calls, 2);
}

TEST_F(TweetLinks, SessionOperationsAnswerAtOnce)
{
    initSocial();
    shutdownSocial();
    static int calls = 0;
    calls = 0;
    runSocialCallback([] { ++calls; });
    runSocialCallback(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(isSocialSessionActive(), 1);
    endSocialSession([] { calls += 10; });
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(isSocialSessionActive(), 0);
    endSocialSession(nullptr);
    EXPECT_EQ(isSocialSessionActive(), 0);
    EXPECT_EQ(getSocialNumber(), 100500);
}
