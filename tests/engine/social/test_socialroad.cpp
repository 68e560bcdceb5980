// The whole road as the game will take it: a facade with the game's delegate logs in, finds the
// player and the friends, posts to the feed and visits the group page; and, with the trace on,
// which start-up steps each constructor runs.
#include "socialtest.h"

#include "social/desktopsharing.h"
#include "social/facebookcomponent.h"

#include "debug.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace socialtest;

namespace
{
    using SocialRoad = cSocialTest;
}

TEST_F(SocialRoad, LoginPlayerFriendsFeedAndGroupPage)
{
    std::unique_ptr<cFacebookComponent> component(createFacebookComponent(new cRecordingDelegate(m_answers)));
    ASSERT_NE(component, nullptr);

    cFacebookComponent::login(1, 0);
    EXPECT_EQ(cFacebookComponent::getLoginState(), 2);
    cFacebookComponent::getUserInfo("me", 2, 0);
    ASSERT_EQ(m_answers.users.size(), 1u);
    component->setOwnUser(m_answers.users[0]);
    cFacebookComponent::getUserFriends("me", 3, 0);
    component->setUsers(m_answers.users);
    cFacebookComponent::getUserGameFriends("me", 4, 0);
    EXPECT_EQ(m_answers.take(), (std::vector<std::string>{
                                    "onLoginResult(0,2,1)",
                                    "onUserInfo(0,kind2:1,2)",
                                    "onFriends(0,[2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18],3)",
                                    "onFriends(0,[2,6,10,14,18],4)",
                                }));
    EXPECT_TRUE(component->isOwnUserFromNetwork());
    EXPECT_EQ(component->getUsers().size(), 17u);
    EXPECT_EQ(component->getUser("1").email, "email_00@example.invalid");
    EXPECT_EQ(component->getUser("18").email, "email_17@example.invalid");

    // The program's own sharing state: the group page has not been visited in this run.
    int posted = 0;
    shareFeed("Quillmarch", "A tournament won", [&posted](int result) { posted += result; });
    EXPECT_EQ(getGroupLikeState(), 1);
    likeGroupPage(nullptr);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(getGroupLikeState(), 2);
    EXPECT_EQ(getGroupLikeCount(), 100001);
    ASSERT_EQ(m_desktop.opened.size(), 2u);
    EXPECT_EQ(m_desktop.opened[0], cDesktopSharing::feedUrl());
    EXPECT_EQ(m_desktop.opened[1], "https://www.social.example/quillmarch");
    for (const std::string& url : m_desktop.opened)
        EXPECT_TRUE(Engine::platform::isBrowserUrl(url)) << url;
}

// Run with QUILLMARCH_TRACE set (its own CTest entry): the trace shows the desktop's steps.
TEST_F(SocialRoad, TraceShowsWhichConstructorLoads)
{
    if (!Engine::isTraceEnabled())
        GTEST_SKIP() << "needs QUILLMARCH_TRACE";
    auto traceOf = [](const std::function<void()>& work) {
        testing::internal::CaptureStderr();
        work();
        return testing::internal::GetCapturedStderr();
    };

    const std::string plain = traceOf([this] { cFacebookComponent component(new cRecordingDelegate(m_answers)); });
    EXPECT_EQ(plain, "cFacebookComponentImpl_Dummy::load\ncFacebookComponentImpl_Dummy::init\n");
    const std::string configured = traceOf([this] { cFacebookComponent component("config", new cRecordingDelegate(m_answers)); });
    EXPECT_EQ(configured, "cFacebookComponentImpl_Dummy::init\n");

    // Without a facade every request says so; with one, the desktop names each request it
    // takes, except the three it answers silently.
    const std::string orphan = traceOf([] { cFacebookComponent::login(1, 0); });
    EXPECT_NE(orphan.find("cFacebookComponent::login: no social-network component"), std::string::npos) << orphan;
    cFacebookComponent component(new cRecordingDelegate(m_answers));
    const std::string requests = traceOf([&component] {
        cFacebookComponent::login(1, 0);
        cFacebookComponent::getUsersInfo({"1"}, 2, 0);
        component.sendRequestData("a", "b", "c", 0, 0, 0);
        cFacebookComponent::extension19(0, 0);
        cFacebookComponent::logout(0, 0);
        component.getUser("nobody");
    });
    EXPECT_EQ(requests.substr(0, requests.find("Assert")),
              "cFacebookComponentImpl_Dummy::login\ncFacebookComponentImpl_Dummy::logout\n");
    EXPECT_NE(requests.find("Assert Message('wrong user')"), std::string::npos) << requests;
}
