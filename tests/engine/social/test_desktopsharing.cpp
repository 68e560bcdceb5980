// Sharing through the browser: the feed dialog's address, its callback online and offline, and
// the group page visited once per run.
#include "socialtest.h"

#include "social/desktopsharing.h"

#include <gtest/gtest.h>

using namespace socialtest;

namespace
{
    using DesktopSharing = cSocialTest;

    const std::string kDefaultFeedUrl =
        "https://www.social.example/dialog/feed?app_id=100000000000042"
        "&link=https%3A%2F%2Fdevelopers.social.example%2Fdocs%2Fdialogs%2F&picture=&name=Quillmarch&caption=Quillmarch"
        "&description=I%20play%20Quillmarch%21&redirect_uri=https%3A%2F%2Fwww.quillmarch.example%2Fsocial%2F";
}

TEST_F(DesktopSharing, FeedAddressIsEncodedAndTakenFromTheSettings)
{
    EXPECT_EQ(cDesktopSharing::feedUrl(), kDefaultFeedUrl);
    EXPECT_TRUE(Engine::platform::isBrowserUrl(kDefaultFeedUrl));

    // Values with blanks, separators and non-ASCII letters stay inside their own parameter.
    m_settings->setString("social", "feed_origin", "https://feed.example.invalid");
    m_settings->setString("social", "app_id", "123456789012345");
    m_settings->setString("social", "link", "https://a.example.invalid/x?y=1&z=2");
    m_settings->setString("social", "redirect_uri", "https://b.example.invalid/caf\xc3\xa9 #1");
    const std::string url = cDesktopSharing::feedUrl();
    EXPECT_EQ(url, "https://feed.example.invalid/dialog/feed?app_id=123456789012345"
                   "&link=https%3A%2F%2Fa.example.invalid%2Fx%3Fy%3D1%26z%3D2&picture=&name=Quillmarch&caption=Quillmarch"
                   "&description=I%20play%20Quillmarch%21&redirect_uri=https%3A%2F%2Fb.example.invalid%2Fcaf%C3%A9%20%231");
    EXPECT_TRUE(Engine::platform::isBrowserUrl(url));

    // An empty setting (as a first run stores it) falls back to the default.
    m_settings->setString("social", "feed_origin", "");
    m_settings->setString("social", "app_id", "");
    m_settings->setString("social", "link", "");
    m_settings->setString("social", "redirect_uri", "");
    EXPECT_EQ(cDesktopSharing::feedUrl(), kDefaultFeedUrl);
}

TEST_F(DesktopSharing, FeedDialogOpensOnlineAndRaisesTheSignalOffline)
{
    std::vector<int> results;
    auto record = [&results](int result) { results.push_back(result); };
    {
        cNoInternetCounter noInternet(*m_engine);
        shareFeed("title", "message", record);
        shareFeedSimple(5, record);
        openFeedDialog(nullptr);
        EXPECT_EQ(results, (std::vector<int>{1, 1}));
        EXPECT_EQ(m_desktop.opened, std::vector<std::string>(3, kDefaultFeedUrl));
        EXPECT_EQ(noInternet.calls, 0);

        setOnline(false);
        m_desktop.opened.clear();
        results.clear();
        shareFeed("title", "message", record);
        openFeedDialog(nullptr);
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(m_desktop.opened.empty());
        EXPECT_EQ(noInternet.calls, 2);
    }

    // Without an engine nothing can open or tell the player: nothing happens.
    setOnline(true);
    m_engine.reset();
    shareFeed("title", "message", record);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(m_desktop.opened.empty());
}

TEST_F(DesktopSharing, GroupPageOpensOncePerRun)
{
    cNoInternetCounter noInternet(*m_engine);
    int visits = 0;
    auto count = [&visits] { ++visits; };

    cDesktopSharing online;
    EXPECT_EQ(online.getGroupLikeState(), 1);
    EXPECT_EQ(online.getGroupLikeCount(), 100000);
    online.likeGroupPage(count);
    online.likeGroupPage(count);
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(online.getGroupLikeState(), 2);
    EXPECT_EQ(online.getGroupLikeCount(), 100001);
    EXPECT_EQ(m_desktop.opened, std::vector<std::string>{"https://www.social.example/quillmarch"});
    EXPECT_TRUE(Engine::platform::isBrowserUrl(m_desktop.opened[0]));

    // Offline the page still counts as liked and the callback runs; the player hears why no
    // page opened.
    setOnline(false);
    m_settings->setString("social", "group_page", "https://group.example.invalid/page");
    cDesktopSharing offline;
    offline.likeGroupPage(count);
    offline.likeGroupPage(nullptr);
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(offline.getGroupLikeState(), 2);
    EXPECT_EQ(offline.getGroupLikeCount(), 100001);
    EXPECT_EQ(noInternet.calls, 1);
    EXPECT_EQ(m_desktop.opened.size(), 1u);

}
