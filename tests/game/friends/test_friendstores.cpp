// The friend stores over a real game state and profile: bots taken into use (achievement,
// report, profile values, listeners), the used bots read back, the bots file taken when there is
// no social service, the friends in the game replaced and removed, and both friend lists through
// a save and a fresh game state, a friend with ';' in the name keeping its commander; a friend
// listed twice, and tens of thousands of newcomers in one replacement.
#include "commanderstestkit.h"
#include "recordingnotices.h"
#include "recordingreports.h"

#include "common/commandersstore.h"
#include "common/friendstores.h"
#include "common/profilekeys.h"

#include <string>
#include <vector>

namespace
{
    using commanderstest::ownerOf;

    // A listener that keeps every record it is told of (context: the list).
    void keepRecord(const cFriendInfo& info, void* context)
    {
        static_cast<std::vector<cFriendInfo>*>(context)->push_back(info);
    }

    std::vector<std::string> fuidsOf(const std::vector<cFriendInfo>& list)
    {
        std::vector<std::string> fuids;
        for (const cFriendInfo& info : list)
            fuids.push_back(info.m_fuid);
        return fuids;
    }

    class FriendStoresTest : public commanderstest::CommandersTest
    {
    protected:
        FriendStoresTest() : m_gameState(&loadState()) {}

        cBotsStore& bots() { return m_state->getBotsStore(); }
        cFriendsInGameStore& friends() { return m_state->getFriendsInGameStore(); }

        cGameState* m_gameState;
    };

    TEST_F(FriendStoresTest, UsingBotsRaisesTheAchievementReportsStoresAndTellsTheListeners)
    {
        progresstest::cRecordingNotices notices;
        progresstest::cScopedReports reports;
        std::vector<cFriendInfo> told;
        bots().addListener(&keepRecord, &told);
        ASSERT_EQ(fuidsOf(bots().getBots()), (std::vector<std::string>{"bot_1", "bot_2", "bot_3"}));

        // Neither an unknown bot nor one in use changes or reports anything.
        EXPECT_FALSE(bots().useBot("bot_9"));
        ASSERT_TRUE(bots().useBot("bot_2"));
        const size_t reported = notices.m_reported.size();
        EXPECT_FALSE(bots().useBot("bot_2"));
        EXPECT_EQ(notices.m_reported.size(), reported);
        EXPECT_EQ(reports.events().size(), 1u);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(bots().getUsedBots().size(), 1u);

        // The listeners get the bot's whole record.
        const cFriendInfo second = bots().getBot("bot_2");
        EXPECT_EQ(told[0].m_name, "Captain Marrow");
        EXPECT_EQ(told[0].m_email, second.m_email);
        EXPECT_EQ(told[0].m_pictureUrl, second.m_pictureUrl);
        EXPECT_EQ(notices.m_reported.back(), (std::pair<int, float>(32, 100.0f / 3.0f))) << "a third of the achievement";
        EXPECT_EQ(reports.events()[0].name, "buy_bot");
        EXPECT_EQ(reports.events()[0].params, (std::vector<std::string>{"bot_number", "1"}));
        EXPECT_EQ(m_state->getInt("bots_count", 0), 1);

        // The first unused one, then the last: the third bot completes the achievement.
        EXPECT_EQ(bots().firstUnusedBotId(), "bot_1");
        ASSERT_TRUE(bots().useFirstUnusedBot());
        ASSERT_TRUE(bots().useFirstUnusedBot());
        EXPECT_EQ(notices.m_reported.back(), (std::pair<int, float>(32, 100.0f)));
        EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{32, 0}}));
        EXPECT_EQ(reports.events().back().params, (std::vector<std::string>{"bot_number", "3"}));
        EXPECT_EQ(m_state->getInt("bots_count", 0), 3);
        EXPECT_FALSE(bots().hasUnusedBots());
        EXPECT_EQ(bots().firstUnusedBotId(), "");
        EXPECT_FALSE(bots().useFirstUnusedBot());
        EXPECT_EQ(fuidsOf(told), (std::vector<std::string>{"bot_2", "bot_1", "bot_3"}));

        // Each bot in use joined the friends in the game and gave its commander.
        EXPECT_EQ(fuidsOf(friends().getFriends()), fuidsOf(told));
        EXPECT_EQ(m_state->getCommandersStore().getCommanderCount(), 3u);

        bots().saveUsedBots();
        EXPECT_STREQ(m_state->getString("used_bot_0", ""), "bot_2");
        EXPECT_STREQ(m_state->getString("used_bot_2", ""), "bot_3");

        bots().removeListener(&keepRecord);
        bots().refreshBots();
        ASSERT_TRUE(bots().useBot("bot_1"));
        EXPECT_EQ(told.size(), 3u);
    }

    TEST_F(FriendStoresTest, UsedBotsReadBackOnlyFromTheEntriesThatExist)
    {
        m_state->setInt("bots_count", 2);
        m_state->setString("used_bot_0", "bot_3");
        bots().loadUsedBots();
        EXPECT_EQ(fuidsOf(bots().getUsedBots()), (std::vector<std::string>{"bot_3"}));
    }

    TEST_F(FriendStoresTest, RefreshingWithoutTheSocialServiceTakesTheBotsFile)
    {
        std::vector<cFriendInfo> told;
        bots().addListener(&keepRecord, &told);
        bots().setAllBots({ownerOf("0_x")});
        ASSERT_TRUE(bots().useBot("0_x"));

        bots().refreshBots();
        EXPECT_EQ(fuidsOf(bots().getBots()), (std::vector<std::string>{"bot_1", "bot_2", "bot_3"}));
        EXPECT_EQ(bots().getBot("bot_3").m_name, "Major Tenby");
        EXPECT_TRUE(bots().getUsedBots().empty());
        EXPECT_EQ(bots().getListeners().size(), 0u);

        // Without the file there is no bot, and nothing else goes wrong.
        stopState();
        stopServices();
        dataFile("common/bots.xml", "");
        cGameState& state = loadState();
        state.getBotsStore().refreshBots();
        EXPECT_TRUE(state.getBotsStore().getBots().empty());
        EXPECT_FALSE(state.getBotsStore().useFirstUnusedBot());
    }

    TEST_F(FriendStoresTest, ReplacingTheFriendsTellsOnlyOfNewcomersAndRemovingTellsOfTheRecordGiven)
    {
        friends().addFriend(ownerOf("1_a"));
        friends().addFriend(ownerOf("1_b"));
        std::vector<cFriendInfo> added, removed;
        friends().addAddedListener(&keepRecord, &added);
        friends().addRemovedListener(&keepRecord, &removed);

        friends().setFriends({ownerOf("1_b"), ownerOf("1_c")});
        EXPECT_EQ(fuidsOf(friends().getFriends()), (std::vector<std::string>{"1_b", "1_c"}));
        EXPECT_EQ(fuidsOf(added), (std::vector<std::string>{"1_c"}));
        EXPECT_TRUE(removed.empty());

        EXPECT_FALSE(friends().removeFriend(ownerOf("1_z")));
        EXPECT_TRUE(removed.empty());
        cFriendInfo leaving;
        leaving.m_fuid = "1_b";
        leaving.m_name = "as given";
        EXPECT_TRUE(friends().removeFriend(leaving));
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(removed[0].m_name, "as given");
        EXPECT_EQ(fuidsOf(friends().getFriends()), (std::vector<std::string>{"1_c"}));
        // Removing by the listed record itself tells of that friend, not of the one moved into
        // its place.
        friends().addFriend(ownerOf("1_d"));
        EXPECT_TRUE(friends().removeFriend(friends().getFriends()[0]));
        EXPECT_EQ(removed.back().m_fuid, "1_c");
        EXPECT_EQ(fuidsOf(added), (std::vector<std::string>{"1_c", "1_d"}));

        friends().removeAddedListener(&keepRecord);
        friends().removeRemovedListener(&keepRecord);
        friends().addFriend(ownerOf("1_e"));
        friends().removeFriend(ownerOf("1_e"));
        EXPECT_EQ(added.size(), 2u);
        EXPECT_EQ(removed.size(), 2u);

        friends().clear();
        EXPECT_TRUE(friends().getFriends().empty());
        EXPECT_EQ(friends().getAddedListeners().size(), 0u);
        EXPECT_EQ(friends().getRemovedListeners().size(), 0u);
    }

    TEST_F(FriendStoresTest, AFriendListedTwiceStaysListedUntilBothEntriesAreRemoved)
    {
        std::vector<cFriendInfo> added;
        friends().addAddedListener(&keepRecord, &added);
        cFriendInfo twice = ownerOf("1_a");
        twice.m_name = "the second";
        friends().setFriends({ownerOf("1_a"), ownerOf("1_b"), twice});
        EXPECT_EQ(fuidsOf(added), (std::vector<std::string>{"1_a", "1_b"})) << "told once, of the first";
        ASSERT_EQ(fuidsOf(friends().getFriends()), (std::vector<std::string>{"1_a", "1_b", "1_a"}));

        // Removing takes the first entry; the second keeps the friend listed.
        EXPECT_TRUE(friends().removeFriend(ownerOf("1_a")));
        EXPECT_EQ(friends().getFriends()[1].m_name, "the second");
        EXPECT_TRUE(friends().isListed(ownerOf("1_a")));
        friends().addFriend(ownerOf("1_a"));
        EXPECT_EQ(friends().getFriends().size(), 2u);
        EXPECT_TRUE(friends().removeFriend(ownerOf("1_a")));
        EXPECT_FALSE(friends().isListed(ownerOf("1_a")));
        friends().addFriend(ownerOf("1_a"));
        EXPECT_EQ(fuidsOf(added), (std::vector<std::string>{"1_a", "1_b", "1_a"}));

        // The list read back from the profile is listed as it reads.
        friends().save();
        friends().clear();
        EXPECT_FALSE(friends().isListed(ownerOf("1_b")));
        friends().load();
        EXPECT_TRUE(friends().isListed(ownerOf("1_b")));
        EXPECT_FALSE(friends().isListed(ownerOf("1_z")));
    }

    // The social network may send tens of thousands of friends who play: each newcomer is told
    // once and gets its commander, in order, and the profile's values follow. Checking each
    // newcomer against the list, or writing the whole collection for each commander, would take
    // this case many minutes.
    TEST_F(FriendStoresTest, FortyThousandNewcomersEachGetTheirCommanderInOneReplacement)
    {
        constexpr int kNewcomers = 40000;
        cCommandersStore& commanders = m_state->getCommandersStore();
        friends().addFriend(ownerOf("1_old"));
        // A friend who left the list kept a commander: on coming back it keeps it, in its place.
        const unsigned front = 0;
        commanders.insertCommander(&front, commanderstest::commanderOf("1_back", 40.0f));
        std::vector<cFriendInfo> incoming{ownerOf("1_old")};
        for (int i = 0; i < kNewcomers; ++i)
            incoming.push_back(ownerOf("1_" + std::to_string(i)));
        incoming.push_back(ownerOf("1_77"));
        incoming.push_back(ownerOf("1_back"));
        std::vector<cFriendInfo> added;
        friends().addAddedListener(&keepRecord, &added);

        friends().setFriends(incoming);
        ASSERT_EQ(added.size(), static_cast<size_t>(kNewcomers + 1));
        EXPECT_EQ(added[12345].m_fuid, "1_12345");
        EXPECT_EQ(added.back().m_fuid, "1_back");
        EXPECT_EQ(friends().getFriends().size(), incoming.size());

        const std::vector<cCommander>& list = commanders.getCommanders();
        ASSERT_EQ(list.size(), static_cast<size_t>(kNewcomers + 2));
        EXPECT_EQ(list[0].m_owner.m_fuid, "1_back");
        EXPECT_EQ(list[0].m_experience, 40.0f) << "the returning friend's commander was made anew";
        const cFriendInfo sought = ownerOf("1_31337");
        EXPECT_EQ(commanders.findCommander(&sought), 31339u);
        ASSERT_EQ(m_state->getInt("commanders_count", -1), static_cast<int>(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(m_state->getString(formatProfileKey1(kKeyCommander, static_cast<int>(i)), ""), list[i].toText()) << i;
    }

    TEST_F(FriendStoresTest, BothFriendListsAndACommanderWhoseOwnerHasASemicolonSurviveARestart)
    {
        ASSERT_TRUE(bots().useBot("bot_1"));
        cFriendInfo ann;
        ann.m_fuid = "1_77";
        ann.m_name = "Ann; the elite 100%";
        ann.m_email = "ann;work@friends.invalid";
        ann.m_pictureUrl = "http://pics.invalid/ann.png;v=2";
        friends().addFriend(ann);
        ASSERT_EQ(m_state->getCommandersStore().getCommanderCount(), 2u);
        m_state->save();

        cGameState& state = restart();
        const std::vector<cFriendInfo>& reloaded = state.getFriendsInGameStore().getFriends();
        ASSERT_EQ(fuidsOf(reloaded), (std::vector<std::string>{"bot_1", "1_77"}));
        EXPECT_EQ(reloaded[1].m_name, ann.m_name);
        EXPECT_EQ(reloaded[1].m_email, ann.m_email);
        EXPECT_EQ(reloaded[1].m_pictureUrl, ann.m_pictureUrl);
        EXPECT_EQ(fuidsOf(state.getBotsStore().getUsedBots()), (std::vector<std::string>{"bot_1"}));

        const std::vector<cCommander>& commanders = state.getCommandersStore().getCommanders();
        ASSERT_EQ(commanders.size(), 2u);
        EXPECT_EQ(commanders[1].m_owner.m_fuid, "1_77");
        EXPECT_EQ(commanders[1].m_owner.m_name, ann.m_name);
        EXPECT_EQ(commanders[1].m_kind, 1);
        EXPECT_EQ(state.getInt("commanders_additional", 0), 2);
    }
}
