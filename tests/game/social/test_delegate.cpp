// The game's social-network delegate and the social-network operations: answers routed by
// request id, the authorisation's steps, the retry of the player's record, the friends answers,
// the invitations recorded in the profile (also a long one beside a long list), the page-like
// answer and the received requests.
#include "socialkit.h"

#include "friends/facebookoperations.h"
#include "friends/friendsoperations.h"
#include "friends/requestcommands.h"
#include "recordingnotices.h"

#include "events/simplemessageeventinfo.h"

#include <string>

using socialtest::SocialTest;

namespace
{
    // Fixture for answers handed to the delegate by hand, the way the component would deliver
    // them. In these calls a first argument other than 0 is an error, and the request id says
    // which operation the answer is for.
    class DelegateTest : public SocialTest
    {
    protected:
        // The cast holds because startSocial() makes m_delegate as a cSurvivalFBDelegate; before
        // that call the pointer is null.
        cSurvivalFBDelegate& delegate() { return *static_cast<cSurvivalFBDelegate*>(m_delegate); }
    };

    TEST_F(DelegateTest, FriendsAnswersGoToTheirOperationOnceAndNeverToAGoneOne)
    {
        startSocial();
        const UserList two = {sUserData(2, "a", "", "", "", "", ""), sUserData(2, "b", "", "", "", "", "")};
        FacebookOperations::cGetFriendsListOperation operation;
        delegate().onFriends(0, two, 0);
        // Request id 0 belongs to no operation here, so the two users are dropped instead of
        // landing in the one that waits.
        EXPECT_TRUE(operation.getUsers().empty());
        delegate().onFriends(0, two, operation.getId());
        // A second answer to the same id: were it taken, the empty list would replace the two
        // users counted below.
        delegate().onFriends(0, {}, operation.getId());
        EXPECT_EQ(operation.update(0.0f), OPERATION_FINISHED);
        EXPECT_EQ(operation.getUsers().size(), 2u);

        int gone = 0;
        {
            FacebookOperations::cGetFriendsListOperation deleted;
            gone = deleted.getId();
        }
        // Only the number outlives the block. The delegate has to look the id up and find nothing,
        // not reach an operation that is already destroyed.
        delegate().onFriends(0, two, gone);
        // A login answer for an operation of another class is not taken.
        delegate().onLoginResult(0, 2, operation.getId());
        EXPECT_EQ(operation.getUsers().size(), 2u);
    }

    TEST_F(DelegateTest, TheUserRecordIsAskedAtOnceAndAfterAFailureOnlyAfterTwentySeconds)
    {
        startSocial();
        // Logged out, the desktop refuses the player's record.
        FacebookOperations::cFacebookAuthorizeOperation authorization;
        cFacebookComponent::logout(0, 0);
        FacebookOperations::cFacebookGetUserDataOperation& user = authorization.getUserData();
        EXPECT_EQ(user.update(0.0f), OPERATION_FAILED);
        // The failed attempt above ran with no frame time at all; it is the restart after a
        // failure that brings in the wait.
        user.restart();
        // Logged in now: the retry waits for 20 s of frame time.
        cFacebookComponent::login(0, 0);
        EXPECT_EQ(user.update(10.0f), OPERATION_RUNNING);
        // 10.0 + 9.9 makes 19.9 s, still short of the wait; the next 0.2 s brings it to 20.1 and
        // the record is asked and answered in that same update.
        EXPECT_EQ(user.update(9.9f), OPERATION_RUNNING);
        EXPECT_EQ(user.update(0.2f), OPERATION_FINISHED);
        EXPECT_EQ(user.getUser().id, "1");
    }

    TEST_F(DelegateTest, ALoginFailureFailsTheAuthorisationAndAFailedRecordKeepsItRunning)
    {
        startSocial();
        // Without the component the desktop answers nothing by itself, so each step moves only on
        // the answers given below. The service was built over this component and is not run again
        // in this test.
        m_component.reset();
        FacebookOperations::cFacebookAuthorizeOperation failing;
        EXPECT_EQ(failing.update(0.0f), OPERATION_RUNNING);
        {
            cSurvivalFBDelegate answers;
            answers.onLoginResult(1, 1, failing.getLogin().getId());
            EXPECT_EQ(failing.update(0.0f), OPERATION_FAILED);

            FacebookOperations::cFacebookAuthorizeOperation waiting;
            // The updates around the login answer take the authorisation from its login step to
            // the record step, which has to be waiting before its own answer comes.
            waiting.update(0.0f);
            answers.onLoginResult(0, 2, waiting.getLogin().getId());
            waiting.update(0.0f);
            answers.onUserInfo(1, sUserData(sUserData::kUnknownUser), waiting.getUserData().getId());
            EXPECT_EQ(waiting.update(0.0f), OPERATION_RUNNING);
            // 25 s is past the 20 s wait, yet nobody answers the new attempt, so the authorisation
            // keeps running until the good record arrives.
            EXPECT_EQ(waiting.update(25.0f), OPERATION_RUNNING);
            answers.onUserInfo(0, sUserData(2, "77", "Me", "", "", "", ""), waiting.getUserData().getId());
            EXPECT_EQ(waiting.update(0.0f), OPERATION_FINISHED);
            EXPECT_EQ(waiting.getUser().id, "77");
        }
    }

    TEST_F(DelegateTest, UsersDataWaitsForTheLogin)
    {
        startSocial();
        FacebookOperations::cGetUsersDataOperation operation;
        // Three ids give two records: the one without a user is left out rather than failing the
        // operation, and "3" moves up to index 1.
        operation.getIds() = {"me", "absent", "3"};
        EXPECT_EQ(operation.update(0.0f), OPERATION_RUNNING);
        cFacebookComponent::login(0, 0);
        EXPECT_EQ(operation.update(0.0f), OPERATION_FINISHED);
        ASSERT_EQ(operation.getUsers().size(), 2u);
        EXPECT_EQ(operation.getUsers()[1].id, "3");
    }

    TEST_F(DelegateTest, InvitationsAreRecordedOnceEachAndReported)
    {
        progresstest::cScopedReports reports;
        startSocial();
        logIn();
        m_state->setString("invited_friends", "B ");
        // The entry with prefix 0 is left out. A is appended after the stored B, and B is not
        // written twice, which gives "B A ".
        m_service->inviteFriends("1_A,0_bot,1_B");
        drain();
        EXPECT_EQ(std::string(m_state->getString("invited_friends", "")), "B A ");
        ASSERT_FALSE(reports.events().empty());
        EXPECT_EQ(reports.events().back().name, "invite_friends");
        // The report counts the friends invited, not the ids newly stored: A and B make 2 although
        // B was in the profile already.
        EXPECT_EQ(reports.events().back().params, (std::vector<std::string>{"friends_count", "2"}));

        // Nobody to invite: counted 0, the profile untouched; a refused answer records nothing.
        m_service->inviteFriends("0_bot");
        drain();
        EXPECT_EQ(reports.events().back().params, (std::vector<std::string>{"friends_count", "0"}));
        EXPECT_EQ(std::string(m_state->getString("invited_friends", "")), "B A ");
        cSurvivalFBDelegate answers;
        // With the component gone, the refusal below is the only answer the invitation gets.
        m_component.reset();
        Friends::cSendInviteToFriends refused("C", L"");
        answers.onRequestDelivered(1, "C", refused.getId());
        EXPECT_EQ(refused.update(0.0f), OPERATION_FAILED);
        EXPECT_EQ(std::string(m_state->getString("invited_friends", "")), "B A ");
    }

    // 50,000 invited at once beside 100,000 in the profile: each new id is appended once, in
    // order, after the stored ones.
    TEST_F(DelegateTest, ALongInvitationJoinsALongListOnceEach)
    {
        progresstest::cScopedReports reports;
        startSocial();
        logIn();
        std::string stored;
        for (int i = 0; i < 100000; ++i)
            stored += "x" + std::to_string(i) + " ";
        m_state->setString("invited_friends", stored.c_str());
        std::string recipients;
        std::string expected = stored;
        for (int i = 0; i < 50000; ++i)
        {
            recipients += "1_y" + std::to_string(i) + ",";
            expected += "y" + std::to_string(i) + " ";
        }
        // Two repeats: x7 is in the stored list and y3 came earlier in this same invitation.
        // Neither may be appended again, so expected stays as it is.
        recipients += "1_x7,1_y3";
        m_service->inviteFriends(recipients);
        drain();
        EXPECT_EQ(std::string(m_state->getString("invited_friends", "")), expected);
        ASSERT_FALSE(reports.events().empty());
        // 50,000 new ids plus the two repeats: duplicates are dropped from the profile but still
        // counted in the report.
        EXPECT_EQ(reports.events().back().params, (std::vector<std::string>{"friends_count", "50002"}));
    }

    TEST_F(DelegateTest, ReceivedRequestsRunTheirCommandOnlyWhenGood)
    {
        startSocial();
        const std::string ask = cFriendsAskForTrainingPointsCommand(sUserData(2, "5", "Five", "", "", "", "")).serialize();
        // A good payload with an error, then an unknown payload without one: either fault alone is
        // enough to refuse the request and post no event.
        EXPECT_FALSE(delegate().onRequestReceived(1, "", ask, 0));
        EXPECT_FALSE(delegate().onRequestReceived(0, "", "unknown;payload", 0));
        EXPECT_EQ(eventsNamed("friends_ask_for"), 0u);
        EXPECT_TRUE(delegate().onRequestReceived(0, "", ask, 0));
        EXPECT_EQ(eventsNamed("friends_ask_for"), 1u);
        // The player's own ask, sent: nothing is posted for it.
        logIn();
        m_service->askForTrainingPoints();
        EXPECT_EQ(eventsNamed("friends_ask_for"), 1u);
    }

    TEST_F(DelegateTest, ThePageLikeAnswerRaisesItsNoticeAndMarksTheEventOnlyWhenLiked)
    {
        progresstest::cRecordingNotices notices;
        startSocial();
        m_events->postEvent(new cSimpleMessageEventInfo("facebook"), 0);
        // Posted events wait in a queue; the flush puts this one in the store so that it can be
        // found by name.
        m_events->flushPending();
        cEventInfo* liked = m_events->findEventByName("facebook");
        ASSERT_NE(liked, nullptr);
        delegate().onUserLikedGroup(0, false, 0);
        // The notice goes out for a "no" as well; only the event's done mark depends on the like.
        EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{17, 0}}));
        EXPECT_FALSE(liked->isDone());
        // This time the answer comes from the desktop component itself, which reports the page as
        // liked and reaches the same delegate.
        cFacebookComponent::isUserLikedGroup("me", "page", 0, 0);
        EXPECT_EQ(notices.m_notified.size(), 2u);
        EXPECT_TRUE(liked->isDone());
    }
}
