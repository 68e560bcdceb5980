// The social request commands: their texts, the gift amounts, a sender through the escaping,
// and the training-points answers once a day for each responder, also across the new year.
#include "socialkit.h"

#include "common/friendinfo.h"
#include "friends/requestcommands.h"

#include <memory>

using socialtest::SocialTest;

namespace
{
    TEST(RequestCommands, GiftTextsAndAmounts)
    {
        EXPECT_EQ(cTournamentSendGiftCommand(25u).serialize(), "send_gift;25S");
        // The closing S is required, so 25 without it counts as 0. Digits are read up to the first
        // other character, so 7xS gives 7. 4294967295, the largest 32-bit value, is capped at
        // 1000000, while one more gives 0 instead of wrapping round.
        const std::pair<const char*, unsigned> amounts[] = {
            {"send_gift;25S", 25}, {"send_gift;25", 0}, {"send_gift;S", 0}, {"send_gift;-3S", 0},
            {"send_gift;99999999999S", 0}, {"send_gift", 0}, {"send_gift;7xS", 7},
            {"send_gift;4294967295S", 1000000}, {"send_gift;4294967296S", 0}, {"send_gift; -3S", 0}};
        for (const auto& [text, amount] : amounts)
            EXPECT_EQ(getGiftAmount(cTournamentSendGiftCommand(text)), amount) << text;
    }

    TEST(RequestCommands, CreatedByTheTypeWordAloneWithThePayloadAfterTheFirstSeparator)
    {
        std::unique_ptr<cRequestCommand> ask(createRequestCommand("ask_for_training_points;a;b;c"));
        auto* asked = dynamic_cast<cFriendsAskForTrainingPointsCommand*>(ask.get());
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->m_data, "a;b;c");
        // The type word alone: no payload.
        std::unique_ptr<cRequestCommand> bare(createRequestCommand("response_on_ask_for_training_points"));
        auto* response = dynamic_cast<cFriendsResponseOnAskForTrainingPointsCommand*>(bare.get());
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->m_data, "");
        EXPECT_EQ(parseSender(*response), sUserData(sUserData::kUnknownUser));
        // The whole word before the first separator has to match: send_gifts is not send_gift, and
        // a leading separator leaves the word empty.
        for (const char* text : {"", "send_gifts;1S", "unknown;x", ";send_gift"})
            EXPECT_EQ(std::unique_ptr<cRequestCommand>(createRequestCommand(text)), nullptr) << text;
    }

    TEST(RequestCommands, ASenderTravelsEscapedAndAnEmptyFieldEndsTheReading)
    {
        // An escaped ampersand ends in a semicolon, which also separates the fields, so the round
        // trip holds only if the reader does not split the name there.
        const sUserData sender(2, "42", "Tom & Jerry <3", "t@x", "https://pics/42?a=1&b=2", "", "");
        const cFriendsAskForTrainingPointsCommand command(sender);
        const std::string text = command.serialize();
        EXPECT_NE(text.find("Tom &amp; Jerry &lt;3"), std::string::npos) << text;
        std::unique_ptr<cRequestCommand> received(createRequestCommand(text));
        auto* ask = dynamic_cast<cFriendsAskForTrainingPointsCommand*>(received.get());
        ASSERT_NE(ask, nullptr);
        const sUserData parsed = parseSender(*ask);
        EXPECT_EQ(parsed.kind, sUserData::kUnknownUser);
        EXPECT_EQ(parsed.id, "42");
        EXPECT_EQ(parsed.name, "Tom & Jerry <3");
        EXPECT_EQ(parsed.avatar, "https://pics/42?a=1&b=2");

        // The empty name after 7 stops the reading: mail and pic are in the text, yet email and
        // avatar stay empty.
        const sUserData gap = parseSender(cFriendsAskForTrainingPointsCommand("ask_for_training_points;7;;mail;pic;"));
        EXPECT_EQ(gap.id, "7");
        EXPECT_EQ(gap.email, "");
        EXPECT_EQ(gap.avatar, "");
    }

    TEST(RequestCommands, JoiningIds)
    {
        cFriendInfo a, empty, b;
        a.m_fuid = "1_a";
        empty.m_fuid = "";
        b.m_fuid = "1_b";
        EXPECT_EQ(joinFriendUids({a, b}), "1_a,1_b");
        // A friend without an id is left out together with its comma, so the list gets no empty
        // entry.
        EXPECT_EQ(joinFriendUids({a, empty, b}), "1_a,1_b");
        EXPECT_EQ(joinFriendUids({}), "");
        EXPECT_EQ(joinUserIds({sUserData(2, "x", "", "", "", "", ""), sUserData(2, "y", "", "", "", "", "")}), "x,y");
    }

    class RequestCommandsTest : public SocialTest
    {
    protected:
        // Creates the command from its text and lets it act. The ASSERT returns from this helper
        // only; the calling test goes on to its event counts.
        void receive(const std::string& text)
        {
            std::unique_ptr<cRequestCommand> command(createRequestCommand(text));
            ASSERT_NE(command, nullptr);
            command->onReceived();
        }
    };

    TEST_F(RequestCommandsTest, AnAskPostsItsSenderAndAResponderCountsOnceADay)
    {
        // 2026-12-31 12:00 UTC, then the next day, the first of the year.
        m_clock.setWallSeconds(1798718400);
        startSocial();
        const sUserData friendOne(2, "5", "Five", "", "", "", "");
        receive(cFriendsAskForTrainingPointsCommand(friendOne).serialize());
        EXPECT_EQ(eventsNamed("friends_ask_for"), 1u);

        const std::string response = cFriendsResponseOnAskForTrainingPointsCommand(friendOne).serialize();
        // The same answer twice at one clock time: the first is posted and leaves a nonzero value
        // under the responder's key, the second posts nothing.
        receive(response);
        receive(response);
        EXPECT_EQ(eventsNamed("friends_response_ask_for"), 1u);
        EXPECT_NE(m_state->getLong("tplr_1_5", 0), 0);

        // The first day of the year is a day like any other.
        m_clock.setWallSeconds(1798804800);
        // The clock has moved by 86400 seconds, one full day, so responder 5 counts again and the
        // total goes from 1 to 2.
        receive(response);
        EXPECT_EQ(eventsNamed("friends_response_ask_for"), 2u);
        receive(response);
        EXPECT_EQ(eventsNamed("friends_response_ask_for"), 2u);
        // Another responder the same day.
        receive(cFriendsResponseOnAskForTrainingPointsCommand(sUserData(2, "6", "Six", "", "", "", "")).serialize());
        // The limit is kept per responder: 6 is posted though 5 has already answered today, 2 + 1
        // = 3.
        EXPECT_EQ(eventsNamed("friends_response_ask_for"), 3u);
    }

    // The state starts with no record of responder 9. A day of the year counted from zero would be
    // 0 on this date, just like an unset number, and must not pass for an answer already given.
    TEST_F(RequestCommandsTest, OnTheFirstOfJanuaryAnUnansweredResponderIsPosted)
    {
        m_clock.setWallSeconds(1798804800);
        startSocial();
        receive(cFriendsResponseOnAskForTrainingPointsCommand(sUserData(2, "9", "Nine", "", "", "", "")).serialize());
        EXPECT_EQ(eventsNamed("friends_response_ask_for"), 1u);
    }
}
