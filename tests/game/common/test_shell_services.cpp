// The shell services over a loaded game state: analytics events as a recording report system
// receives them, achievement counters and progress through recording notices, the play-day
// count on the manual clock, and rewards paid with their notices.
#include "progressfixture.h"
#include "recordingnotices.h"
#include "recordingreports.h"

#include "common/achievementmethods.h"
#include "common/analytics.h"
#include "common/price.h"
#include "common/profilekeys.h"
#include "common/reward.h"

#include "common/friendinfo.h"
#include "common/splitwords.h"

using progresstest::cRecordingNotices;
using progresstest::cScopedReports;
using progresstest::ProgressTest;
using progresstest::sReportedEvent;

namespace
{
    using Params = std::vector<std::string>;

    // Lets each test start from a known campaign and leaves the analytics place as it was found.
    // The tests call free functions that take no game state, so what they read and write is
    // checked through the loaded state and the recording helpers.
    class ShellServicesTest : public ProgressTest
    {
    protected:
        // The place is set through a free function and is not part of the fixture, so without this
        // reset a test that ends in the shop would hand that place on to the next test. The body
        // runs before the base destructor, while the base part of the fixture still exists.
        ~ShellServicesTest() override { setAnalyticsPlace(kPlaceNone); }

        // A campaign whose second world is number 3.
        cGameState& loadWorldThree()
        {
            // The numbers leave a gap on purpose: index 1 holds world number 3, so a text built
            // from the index would read 1 and fail. Both files are written before loadState() so
            // that the load can find them.
            dataFile("game/game_configs.xml", "<game_configs><worlds><world world_number=\"0\"><range first_mission=\"0\" last_mission=\"9\"/></world>"
                                              "<world world_number=\"3\"><range first_mission=\"0\" last_mission=\"9\"/></world></worlds></game_configs>");
            dataFile("game/worlds.xml", "<w><worlds><world world_number=\"0\" path=\"a\"/><world world_number=\"3\" path=\"b\"/></worlds></w>");
            cGameState& state = loadState();
            // This is an index into the world list, not a world number: 1 selects the entry
            // numbered 3. Mission 7 lies inside that world's range of 0 to 9.
            state.setCurrentWorld(1);
            state.setCurrentMission(7);
            state.setCurrentWave(12);
            return state;
        }
    };
}

TEST_F(ShellServicesTest, PlaceTextsAndNameBuilders)
{
    cGameState& state = loadWorldThree();
    // This count, not the mission number, is what ends the shop text: 15 gives "Shop_15".
    state.setInt("finish_missions_count", 15);
    struct sCase { int kind; const char* text; };
    for (const sCase& c : {sCase{kPlaceWave, "wave_3_7_12"}, sCase{kPlaceShop, "Shop_15"}, sCase{kPlaceShopAfterMission, "shop_after_3_7"},
                           sCase{kPlaceNone, "Unknown"}, sCase{9, "Unknown"}})
    {
        // The 99 must not turn up in any of these texts: the wave place takes its 12 from the game
        // state, and an unknown kind such as 9 falls back to "Unknown".
        setAnalyticsPlace(c.kind, 99);
        EXPECT_EQ(getWhereIs(), c.text) << c.kind;
    }
    // The builders do not keep the order of their arguments: the index comes first but is written
    // last, and in makePrefixedName() the second argument leads.
    EXPECT_EQ(makeIndexedName(12, "build_tower"), "build_tower_12");
    EXPECT_EQ(makePrefixedName("result_mission", "fb_post"), "fb_post_result_mission");
    EXPECT_EQ(makeSkillLevelName(2, 5), "skill_2_level_5");
    EXPECT_EQ(makeWorldMissionWaveId(), "3_7_12");
}

TEST_F(ShellServicesTest, EventsReachTheReportSystemWithTheirParameters)
{
    cGameState& state = loadWorldThree();
    state.setInt("finish_missions_count", 4);
    cScopedReports reports;
    // With four finished missions this place reads "Shop_4", the value expected below as "whereis"
    // in the spending and receiving events.
    setAnalyticsPlace(kPlaceShop);

    trackPlayMission();
    trackPlayMission("quit");
    trackLevelStart();
    trackSpendPrice(sPrice(sPrice::kCoins, 30), "build_tower_2");
    trackSpendPrice(sPrice(sPrice::kStars, 5), "buy_supply_1");
    // Kind 7 is neither coins nor stars, so no event may be sent, although the amount is positive.
    trackSpendPrice(sPrice(7, 5), "nothing");
    trackReceiveCoins(9, "mission_award_1");
    trackUseSupply("freeze");
    // A null supply name is dropped without an event.
    trackUseSupply(nullptr);
    trackSpendTrainingPoints(3, 6);
    trackVideoAdsPlayed("LevelEnd");
    trackNewYear2015Bonus(3);
    trackNewYear2015Bonus(2014);

    // Thirteen calls leave ten entries. The unknown price, the null supply and the years 3 and
    // 2014 send nothing, while the first three calls together make four entries. The order
    // matters, as the lists are compared by position.
    const std::vector<sReportedEvent> expected = {
        {"timed", "play_mission", Params{"world_mission_id", "3_7"}},
        {"timed", "play_mission", Params{"world_mission_id", "3_7", "reason", "quit"}},
        {"end", "play_mission", {}},
        {"event", "play_world_3_level_7", {}},
        {"params", "spend_coins", Params{"summ", "30", "target", "build_tower_2", "whereis", "Shop_4"}},
        {"params", "spend_stars", Params{"summ", "5", "target", "buy_supply_1", "whereis", "Shop_4"}},
        {"params", "receive_coins", Params{"summ", "9", "target", "mission_award_1", "whereis", "Shop_4"}},
        {"params", "use_supply_freeze", Params{"world_mission_wave_id", "3_7_12"}},
        {"params", "spend_training_points", Params{"amount", "3", "ability", "6"}},
        {"params", "video_ads_played", Params{"place", "LevelEnd"}},
    };
    // A mismatch must stop the test here, since the loop indexes the recorded events by the
    // expected count.
    ASSERT_EQ(reports.events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(reports.events()[i].call, expected[i].call) << i;
        EXPECT_EQ(reports.events()[i].name, expected[i].name) << i;
        EXPECT_EQ(reports.events()[i].params, expected[i].params) << i;
    }

    reports.events().clear();
    trackNewYear2015Bonus(2015);
    ASSERT_EQ(reports.events().size(), 1u);
    const Params& params = reports.events()[0].params;
    // Names and values alternate in the list, so the odd positions checked below are values. The
    // size is asserted first because those positions are read directly.
    ASSERT_EQ(params.size(), 8u);
    EXPECT_EQ(params[0], "device_id");
    EXPECT_EQ(params[3], "2026-3-1 ") << "the local date of the manual clock";
    EXPECT_EQ(params[5], "2015");
    EXPECT_EQ(params[7], "4");
}

TEST_F(ShellServicesTest, AchievementProgressSteps)
{
    loadState();
    cRecordingNotices notices;

    // One step adds 10 to the stored percentage, so 30 becomes 40, while 100 must not grow to 110.
    notices.m_progress[10] = 30;
    stepAchievement10();
    EXPECT_EQ(notices.getAchievementProgress(10), 40);
    notices.m_progress[10] = 100;
    stepAchievement10();
    EXPECT_EQ(notices.getAchievementProgress(10), 100) << "a complete kind stays";

    // Each count is worth 20 percent, so five complete the kind. Six reports 120: the value is not
    // capped before it reaches the notices.
    setAchievement33Count(6);
    EXPECT_EQ(notices.m_reported.back(), std::make_pair(33, 120.0f));
    EXPECT_TRUE(notices.isAchievementComplete(33));
    // This kind needs three, so one count is a third of 100.
    setAchievement32Count(1);
    EXPECT_NEAR(notices.m_reported.back().second, 33.33f, 0.01f);
    completeAchievement23();
    EXPECT_TRUE(notices.isAchievementComplete(23));

    // Kind 10 still stands at 100 from the steps above, and old notices would spoil the empty
    // check below, so both records are cleared.
    notices.m_progress.clear();
    notices.m_notified.clear();
    for (int kind : {24, 25, 26, 27})
        notices.m_progress[kind] = 100;
    // Each complete kind of the five adds 20 to kind 10: four give 80. Only the fifth brings the
    // notice.
    updateAchievementSet24To28();
    EXPECT_EQ(notices.getAchievementProgress(10), 80);
    EXPECT_TRUE(notices.m_notified.empty()) << "four of five: no notice 7";
    notices.m_progress[28] = 100;
    updateAchievementSet24To28();
    EXPECT_EQ(notices.m_notified.back(), std::make_pair(7, 0));

    notices.m_notified.clear();
    checkPlatformAchievements();
    EXPECT_TRUE(notices.m_notified.empty()) << "no platform condition holds here";
}

TEST_F(ShellServicesTest, PlayDaysCountConsecutiveUnixDays)
{
    cGameState& state = loadState();
    cRecordingNotices notices;
    const char* lastKey = getProfileKeyName(kKeyLastPlayDay);
    const char* countKey = getProfileKeyName(kKeyDayPerDayPlayCount);
    const int32_t today = cGameState::getTodayNumber();
    // 2026-03-01: 56 years of 365 days plus 14 leap days make 20454 at the start of the year, and
    // January and February add 59.
    EXPECT_EQ(today, 20513) << "Unix days of the manual clock";

    struct sCase { int32_t last; int count; int32_t storedLast; int storedCount; float reported; };
    // The report is 20 percent for each day counted. On the next day the count is raised first, 3
    // to 4, giving 80. After a gap the stored count restarts at 1, yet the report uses the 3 that
    // was read, giving 60.
    for (const sCase& c : {sCase{today - 1, 3, today, 4, 80.0f},   // the next day
                           sCase{today - 5, 3, today, 1, 60.0f},   // a gap: the count read is still reported
                           sCase{today, 2, today, 2, 40.0f},       // the same day writes nothing
                           sCase{today + 2, 4, today, 1, 80.0f}})  // a clock moved back
    {
        // Both keys are set afresh for each case, so no case depends on what the one before it
        // stored.
        state.setLong(lastKey, c.last);
        state.setInt(countKey, c.count);
        updatePlayDaysAchievement();
        EXPECT_EQ(state.getLong(lastKey, 0), c.storedLast) << c.last;
        EXPECT_EQ(state.getInt(countKey, 0), c.storedCount) << c.last;
        EXPECT_EQ(notices.m_reported.back(), std::make_pair(15, c.reported)) << c.last;
    }
}

TEST_F(ShellServicesTest, CountersInvitedFriendsAndSettingsLookups)
{
    cGameState& state = loadState();
    incrementFacebookPostCount();
    incrementFacebookPostCount();
    incrementRepairTowerUsageCount();
    incrementGoblinsDiedFromFireCount();
    state.setInt("meteor_usage_count", 5);
    EXPECT_EQ(state.getInt("facebook_post_count", 0), 2);
    resetAchievementCounters();
    // The default of -1 tells a counter stored as 0 from one that is missing.
    for (const char* key : {"facebook_post_count", "meteor_usage_count", "enemy_goblins_died_from_fire"})
        EXPECT_EQ(state.getInt(key, -1), 0) << key;
    EXPECT_EQ(state.getInt("repair_tower_usage_count", 0), 1) << "not reset";

    {
        // Without notices nothing is raised and nothing breaks.
        stepAchievement10();
        updatePlayDaysAchievement();
    }
    cRecordingNotices notices;
    state.setString("invited_friends", "  fb1  77 fb3 ");
    // Friends match by the part of the id after "1_". Here 77 and fb3 are found, fb1 has no friend
    // in the list, and the middle friend keeps its default id. Two matches at 100 each give the
    // 200 reported.
    std::list<cFriendInfo> friends(3);
    friends.front().m_fuid = "1_77";
    friends.back().m_fuid = "1_fb3";
    updateInvitedFriendsAchievement(friends);
    EXPECT_EQ(notices.m_reported.back(), std::make_pair(22, 200.0f));

    std::vector<std::string> words{"kept"};
    // Words are appended to what the list already holds, and runs of spaces make no empty words. A
    // text of spaces alone therefore leaves the size at 4.
    EXPECT_EQ(splitWords(words, L"  move  the  tower "), (std::vector<std::string>{"kept", "move", "the", "tower"}));
    EXPECT_EQ(splitWords(words, L"   ").size(), 4u);

    // No kind is tied to an element of the settings file.
    dataFile("game/achievements.xml", "<a><HonorableDefender title=\"T\" key_value=\"5\" group_id=\"g\"/></a>");
    EXPECT_EQ(getAchievementKindByName("HonorableDefender"), 42);
    EXPECT_EQ(getAchievementElementName(0), "");
    EXPECT_EQ(getAchievementTitle(0), L"");
    EXPECT_EQ(getAchievementDescription(0), L"");
    EXPECT_EQ(getAchievementKeyValue(0), 0);
    std::string group;
    int priority = 0;
    EXPECT_FALSE(getAchievementGroup(0, group, priority));
}

TEST_F(ShellServicesTest, RewardsPayOnlyPositiveAmountsOfAKnownKind)
{
    cGameState& state = loadState();
    cRecordingNotices notices;
    // The starting coins are read rather than assumed, so the check below holds for any opening
    // balance.
    const int coins = state.getCoins();
    addReward(1, 7, true);
    addReward(2, 5, false);
    // Zero, a negative amount and an unknown kind. A notice is asked for each time, so a wrongly
    // accepted reward would show in the balances or in the list of notices.
    for (auto [kind, amount] : {std::pair{1, 0}, std::pair{2, -3}, std::pair{3, 10}})
        addReward(kind, amount, true);
    EXPECT_EQ(state.getStars(), 7);
    EXPECT_EQ(state.getCoins(), coins + 5);
    EXPECT_EQ(notices.m_notified, (std::vector<std::pair<int, int>>{{53, 7}})) << "coins were paid without their notice";
    // Only what reached the disk survives this. The state is fetched anew afterwards, and the
    // earlier reference is not used again.
    restart();
    EXPECT_EQ(getGameState()->getStars(), 7) << "saved at once";

    // Only the first placeholder is filled and a second stays as written. A text without any is
    // replaced by the bare number.
    EXPECT_EQ(formatRewardText(L"You got %d stars, %d", 25), L"You got 25 stars, %d");
    EXPECT_EQ(formatRewardText(L"You got stars", 25), L"25");
}
