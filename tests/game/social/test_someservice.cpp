// The social service: the user-id helpers, the queue and its refresh, the listeners, the whole
// road of the desktop friends into the stores (also for tens of thousands of friends), and the
// avatar cache.
#include "recordingnotices.h"
#include "socialkit.h"

#include "common/botlist.h"
#include "common/commandersstore.h"
#include "common/friendinfo.h"
#include "common/friendstores.h"
#include "friends/facebookoperations.h"
#include "friends/friendsoperations.h"

#include "social/desktopusers.h"

#include <algorithm>
#include <string>

using socialtest::SocialTest;

namespace
{
    TEST(SocialUids, KindsStrippingFilteringAndMaking)
    {
        const std::pair<const char*, int> kinds[] = {{"1_abc", 1}, {"0_7", 0}, {"abc", 2}, {"_x", 2}, {"12", 12}, {"", 2},
                                                    {"-1_x", -1}, {"99999999999_x", 2}, {"2147483647_x", 2147483647}};
        for (const auto& [uid, kind] : kinds)
            EXPECT_EQ(cSomeService::getUidKind(uid), kind) << uid;

        const std::pair<const char*, const char*> stripped[] = {
            {"1_a,1_b", "a,b"}, {"1_a,1_,1_b", "a,b"}, {"abc", ""}, {"abc,1_b", "b"}, {"", ""}};
        for (const auto& [uids, ids] : stripped)
            EXPECT_EQ(cSomeService::stripUidPrefixes(uids), ids) << uids;
        const std::pair<const char*, const char*> ids[] = {
            {"1_abc", "abc"}, {"abc", "abc"}, {"1_a b", "a"}, {"_abc", "abc"}, {"0_bot_1", "bot_1"}, {"", ""}};
        for (const auto& [uid, id] : ids)
            EXPECT_EQ(stripUidPrefix(uid), id) << uid;

        EXPECT_EQ(cSomeService::filterUidsByKind("1_a,0_b,1_c", 1), "1_a,1_c");
        EXPECT_EQ(cSomeService::filterUidsByKind("1_a,,1_c", 1), "1_a");
        EXPECT_EQ(cSomeService::filterUidsByKind("", 1), "");
        EXPECT_EQ(cSomeService::makeUid(1, "42"), "1_42");

        sBotInfo bot;
        bot.id = "bot_1";
        bot.name = "Ann";
        bot.picture = "bot_picture";
        const std::vector<cFriendInfo> bots = cSomeService::botsToFriends({bot});
        ASSERT_EQ(bots.size(), 1u);
        EXPECT_EQ(bots[0].m_fuid, "0_bot_1");
        EXPECT_EQ(bots[0].m_pictureUrl, "bot_picture");
        const std::vector<cFriendInfo> users =
            cSomeService::usersToFriends({sUserData(2, "7", "Bo", "bo@x", "https://pics/7", "", "")});
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0].m_fuid, "1_7");
        EXPECT_EQ(users[0].m_email, "bo@x");
        EXPECT_EQ(users[0].m_pictureUrl, "https://pics/7");
    }

    void countWake(void* object)
    {
        ++*static_cast<int*>(object);
    }

    TEST_F(SocialTest, WithoutRequestTimeEveryIdleFrameRefreshesAndADrainedQueueWakesOnce)
    {
        dataFile("common/app_settings.xml", "<app_settings><some_service_settings/></app_settings>");
        startSocial();
        EXPECT_EQ(m_service->getRefreshPeriod(), 0.0f);
        int woken = 0;
        m_service->addListener(&countWake, &woken);
        m_service->addListener(&countWake, nullptr);
        m_service->addListener(nullptr, &woken);

        // Idle: both lists are queued (logged out, so no authorisation yet).
        m_service->runOperations(0.0f);
        EXPECT_EQ(m_service->getQueueLength(), 2u);
        EXPECT_EQ(woken, 0);
        // Busy: logged out, the social steps fail; the game friends still finish with the bots.
        m_service->runOperations(0.0f);
        EXPECT_EQ(m_service->getQueueLength(), 0u);
        EXPECT_EQ(woken, 1);
        m_service->runOperations(0.0f);
        EXPECT_EQ(m_service->getQueueLength(), 2u);
        EXPECT_EQ(woken, 1);
        m_service->removeListener(&countWake);
        m_service->runOperations(0.0f);
        EXPECT_EQ(woken, 1);
    }

    TEST_F(SocialTest, TheRefreshWaitsForRequestTimeAndAuthorizeRestartsQueueAndCountdown)
    {
        startSocial();
        EXPECT_EQ(m_service->getRefreshPeriod(), 60.0f);
        m_service->runOperations(59.0f);
        EXPECT_EQ(m_service->getQueueLength(), 0u);
        m_service->runOperations(1.0f);
        EXPECT_EQ(m_service->getQueueLength(), 2u);
        EXPECT_EQ(m_service->getRefreshCountdown(), 60.0f);

        m_service->authorize();
        EXPECT_EQ(m_service->getQueueLength(), 1u);
        EXPECT_EQ(m_service->getRefreshCountdown(), 0.0f);
        drain();
        EXPECT_TRUE(m_service->isSocialLoggedIn());
        EXPECT_EQ(m_service->getUser().id, "1");
        // The first idle frame after it refreshes both lists.
        m_service->runOperations(0.0f);
        EXPECT_EQ(m_service->getQueueLength(), 2u);
    }

    TEST_F(SocialTest, AnAuthorisationHoldsLaterOperationsButNotTheBotsList)
    {
        startSocial();
        // Without the component nothing answers: the authorisation stays running.
        m_component.reset();
        m_service->authorize();
        auto bots = std::make_shared<Friends::cGetBotsListOperation>();
        bots->setDataProcessor(new Friends::cUpdateBotsListProcessor());
        m_service->queueOperation(bots);
        m_service->requestFriends();
        ASSERT_TRUE(relayBotsListResult(0, cBotList().getBots(), bots->getId()));
        m_service->runOperations(0.1f);
        // The bots list ran and left; the friends list waits behind the authorisation.
        EXPECT_EQ(m_service->getQueueLength(), 2u);
        std::vector<std::string> fuids;
        for (const cFriendInfo& info : m_state->getBotsStore().getBots())
            fuids.push_back(info.m_fuid);
        EXPECT_EQ(fuids, (std::vector<std::string>{"0_bot_1", "0_bot_2", "0_bot_3"}));
        // An answer for an operation that is gone, or for no operation, finds nothing.
        const int gone = bots->getId();
        bots.reset();
        EXPECT_FALSE(relayBotsListResult(0, cBotList().getBots(), gone));
        EXPECT_FALSE(relayBotsListResult(0, cBotList().getBots(), 0));
    }

    TEST_F(SocialTest, TheDesktopFriendsReachTheStoresTheWayTheGameExpects)
    {
        startSocial();
        logIn();
        m_service->requestGameFriends();
        m_service->requestFriends();
        drain();

        // The five who play (every fourth made-up friend) are the friends in the game, only
        // marked as seen on this first fetch; the twelve others are the friends to invite.
        const auto& playing = m_state->getFriendsInGameStore().getFriends();
        std::vector<std::string> fuids;
        for (const cFriendInfo& info : playing)
            fuids.push_back(info.m_fuid);
        EXPECT_EQ(fuids, (std::vector<std::string>{"1_2", "1_6", "1_10", "1_14", "1_18"}));
        EXPECT_EQ(m_state->getFriendsStore().getFriends().size(), 12u);
        for (const cFriendInfo& info : m_state->getFriendsStore().getFriends())
            EXPECT_EQ(std::find(playing.begin(), playing.end(), info), playing.end()) << info.m_fuid;
        EXPECT_EQ(m_state->getInt("need_recieve_bonus", 0), 1);
        EXPECT_EQ(m_state->getInt("nfrb_1_6", 0), 1);
        EXPECT_EQ(eventsNamed("friends_new_friend_appeared"), 0u);

        // A friend not seen before brings one event; the next fetch none.
        m_state->setInt("nfrb_1_10", 0);
        m_service->requestGameFriends();
        drain();
        EXPECT_EQ(eventsNamed("friends_new_friend_appeared"), 1u);
        EXPECT_EQ(m_state->getFriendsInGameStore().getFriends().size(), 5u);
        m_service->requestGameFriends();
        drain();
        EXPECT_EQ(eventsNamed("friends_new_friend_appeared"), 1u);
    }

    // A users file of 40,000 friends: the 10,000 who play become friends in the game, the others
    // friends to invite, and the invited-friends achievement counts the players among 100,000
    // invited ids, all in one refresh of the friends.
    TEST_F(SocialTest, FortyThousandFriendsReachTheStoresInOneRefresh)
    {
        constexpr int kFriends = 40000;
        std::string users = "<users me=\"list\"><list>";
        for (int i = 0; i < kFriends; ++i)
            users += "<user id=\"u" + std::to_string(i) + "\" name=\"F" + std::to_string(i) + "\"/>";
        users += "</list></users>";
        dataFile(desktopusers::kUsersFile, users);
        std::string invited;
        for (int i = 0; i < 100000; ++i)
            invited += "x" + std::to_string(i) + " ";
        // Three who play (every fourth friend) were invited, and one who does not.
        invited += "u8 u4000 u39996 u1 ";
        progresstest::cRecordingNotices notices;
        startSocial();
        m_state->setString("invited_friends", invited.c_str());
        logIn();
        m_service->requestGameFriends();
        m_service->requestFriends();
        drain();

        const cFriendsInGameStore& inGame = m_state->getFriendsInGameStore();
        const auto& playing = inGame.getFriends();
        ASSERT_EQ(playing.size(), static_cast<size_t>(kFriends / 4));
        EXPECT_EQ(playing[1234].m_fuid, "1_u4936");
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), static_cast<unsigned>(kFriends / 4));
        const auto& toInvite = m_state->getFriendsStore().getFriends();
        ASSERT_EQ(toInvite.size(), static_cast<size_t>(kFriends - kFriends / 4));
        EXPECT_EQ(toInvite[0].m_fuid, "1_u1");
        EXPECT_EQ(toInvite.back().m_fuid, "1_u39999");
        EXPECT_TRUE(std::none_of(toInvite.begin(), toInvite.end(), [&](const cFriendInfo& info) { return inGame.isListed(info); }));
        const std::pair<int, float> invitedPlayers(22, 300.0f);
        EXPECT_EQ(std::count(notices.m_reported.begin(), notices.m_reported.end(), invitedPlayers), 1);
    }

    TEST_F(SocialTest, AFailedSocialStepStillFinishesWithTheBots)
    {
        startSocial();
        ASSERT_TRUE(m_state->getBotsStore().useBot("bot_1"));
        // Logged out: the social network refuses the game friends.
        m_service->requestGameFriends();
        drain();
        const auto& playing = m_state->getFriendsInGameStore().getFriends();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0].m_fuid, "bot_1");
        EXPECT_EQ(m_state->getInt("need_recieve_bonus", 0), 0);
    }

    TEST(SocialBots, AFailedAnswerFailsAndASecondAnswerDoesNotReplaceTheFirst)
    {
        sBotInfo one;
        one.id = "x";
        Friends::cGetBotsListOperation operation;
        operation.onBotsList(true, {one});
        operation.onBotsList(true, {});
        EXPECT_EQ(operation.getBots().size(), 1u);
        EXPECT_EQ(operation.update(0.0f), OPERATION_FINISHED);
        Friends::cGetBotsListOperation failed;
        failed.onBotsList(false, {one});
        EXPECT_TRUE(failed.getBots().empty());
        EXPECT_EQ(failed.update(0.0f), OPERATION_FAILED);
    }

    TEST_F(SocialTest, AvatarsAreSharedPerAddress)
    {
        startSocial();
        gfxWebSprite* first = m_service->getAvatar("https://pics.invalid/1.png");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(m_service->getAvatar("https://pics.invalid/1.png"), first);
        EXPECT_NE(m_service->getAvatar("https://pics.invalid/2.png"), first);
        EXPECT_EQ(m_service->getAvatar(""), nullptr);
        cFriendInfo info;
        info.m_pictureUrl = "https://pics.invalid/1.png";
        EXPECT_EQ(info.getAvatarSprite(), first);
        stopSocial();
        EXPECT_EQ(info.getAvatarSprite(), nullptr);
    }
}
