// How a commander grows: experience and levels by thresholds, skill unlocks with their reports and
// message-centre event, the battle pay-out by medal and in a tournament, unlock and level prices,
// bot start values, and no change at all without thresholds.
#include "commanderstestkit.h"

#include "common/commandertables.h"
#include "events/eventsstore.h"
#include "events/friendseventinfo.h"

using commanderstest::CommandersTest;
using commanderstest::commanderOf;
using commanderstest::cReportsGuard;

namespace
{
    // Sets just the values that growth and unlocking need. The price lists of the skill levels are
    // left alone, and the price test fills them itself.
    sCommanderSkill skillOf(unsigned required, int unlockAmount)
    {
        sCommanderSkill skill;
        skill.m_required = required;
        skill.m_maxLevel = 3;
        skill.m_unlockPrice = sPrice(sPrice::kCoins, unlockAmount);
        return skill;
    }

    // Thresholds 0, 100 and 300; skills requiring 0, 1 and 2 (unlock amounts 5, 7, 11); the
    // experience constant 2, the tournament constant 3, medal factors bronze 1, silver 2, gold 4,
    // none 0.5.
    void smallTables()
    {
        sCommanderTables& tables = getCommanderTables();
        // The tables are shared by all commanders, so they are emptied first. Otherwise entries
        // from an earlier load or test, such as bot costs, would stay beside the small ones.
        tables = sCommanderTables();
        tables.m_levels = {0.0f, 100.0f, 300.0f};
        tables.m_skills = {skillOf(0, 5), skillOf(1, 7), skillOf(2, 11)};
        tables.m_experienceConst = 2.0f;
        tables.m_tournamentConst = 3.0f;
        tables.m_bronzeFactor = 1.0f;
        tables.m_silverFactor = 2.0f;
        tables.m_goldFactor = 4.0f;
        tables.m_noMedalFactor = 0.5f;
    }

    class CommanderGrowthTest : public CommandersTest
    {
    protected:
        // The small tables are set after the state is loaded, so each test starts from them
        // whatever the loading did to the tables.
        CommanderGrowthTest()
        {
            loadState();
            smallTables();
        }
    };
}

TEST_F(CommanderGrowthTest, ExperienceReachesLevelsUnlocksSkillsAndReportsThem)
{
    struct sCase
    {
        const char* name;
        unsigned level;
        float experience;
        float amount;
        bool training;
        unsigned endLevel;
        float endExperience;
        std::vector<int> endSkills;
        std::vector<std::string> reports;
    };
    // Levels count from 0 but are reported from 1. In the first row 50 + 300 = 350 is cut to the
    // last threshold, 300, and passes 100 and 300, so levels 1 and 2 are reported as 2 and 3. The
    // third row is cut from 310 to 300 but gains no level, so its skills stay locked although
    // level 2 would reach them. In the last, -50 + 10 = -40 lies below even the first threshold,
    // and the level does not fall.
    const sCase cases[] = {
        {"two unlocks in one call, capped", 0, 50.0f, 300.0f, false, 2, 300.0f, {0, 0, 0},
         {"commander_level level=2", "commander_level level=3"}},
        {"the same while training", 0, 50.0f, 300.0f, true, 2, 300.0f, {0, 0, 0},
         {"commander_level level=2", "commander_level level=3", "unlock_ability ability=1", "unlock_ability ability=2"}},
        {"no new threshold", 2, 300.0f, 10.0f, false, 2, 300.0f, {0, -1, -1}, {}},
        {"one level", 0, 0.0f, 150.0f, false, 1, 150.0f, {0, 0, -1}, {"commander_level level=2"}},
        {"below every threshold keeps the level", 1, -50.0f, 10.0f, false, 1, -40.0f, {0, -1, -1}, {}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The guard has to exist before the experience is added, since it collects the report
        // lines compared at the end of the pass.
        cReportsGuard reports;
        cCommander::setSkillTrainingReport(c.training);
        cCommander commander = commanderOf("1_ann", c.experience, c.level);
        const bool post = false;
        commander.addExperience(&c.amount, &post);
        // The training switch belongs to the class and not to one commander, so it is turned off
        // again before the next row.
        cCommander::setSkillTrainingReport(false);
        EXPECT_EQ(commander.m_level, c.endLevel);
        EXPECT_EQ(commander.m_experience, c.endExperience);
        // The tables know three skills, but the commander keeps its ten entries: unlocking changes
        // values and never the length of the list.
        EXPECT_EQ(commander.m_skillLevels.size(), 10u);
        for (size_t i = 0; i < c.endSkills.size(); ++i)
            EXPECT_EQ(commander.m_skillLevels[i], c.endSkills[i]) << "skill " << i;
        // Skill 1 needs the lowest level above 0, so it opens in each row that unlocks anything
        // and can stand for "something new was unlocked".
        EXPECT_EQ(commander.m_hasNewSkill, c.endSkills[1] == 0);
        EXPECT_EQ(reports.m_lines, c.reports);
    }

    // A skill requiring level 0 never unlocks through experience.
    cCommander locked = commanderOf("2_bob");
    // A new commander has this skill open already, so it is locked by hand here.
    locked.m_skillLevels[0] = -1;
    const float amount = 10.0f;
    const bool post = false;
    locked.addExperience(&amount, &post);
    EXPECT_EQ(locked.m_skillLevels[0], -1);
}

TEST_F(CommanderGrowthTest, WithoutThresholdsNothingChanges)
{
    // Without thresholds there is no last one to cap the experience at, so the call leaves before
    // adding anything: the 500 is dropped and the commander stays at 40.
    getCommanderTables().m_levels.clear();
    cCommander commander = commanderOf("1_ann", 40.0f, 2);
    const float amount = 500.0f;
    const bool post = true;
    commander.addExperience(&amount, &post);
    EXPECT_EQ(commander.m_experience, 40.0f);
    EXPECT_EQ(commander.m_level, 2u);
    EXPECT_FALSE(commander.m_hasNewSkill);
}

TEST_F(CommanderGrowthTest, BattlePayOutFollowsTheMedalOrTheTournament)
{
    struct sCase
    {
        int medal;
        bool tournament;
        float experience;
    };
    // 5 kills x constant 2 x factor.
    const sCase cases[] = {{2, false, 10.0f}, {3, false, 20.0f}, {4, false, 40.0f}, {5, false, 5.0f},
                           {1, false, 0.0f},  {6, false, 0.0f},  {1, true, 30.0f},  {4, true, 30.0f}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "medal " << c.medal << " tournament " << c.tournament);
        // The commander learns of the tournament from the game state, not from an argument, so the
        // flag must be set before the pay-out.
        m_state->setTournamentBattle(c.tournament);
        cCommander commander = commanderOf("1_ann");
        for (int i = 0; i < 5; ++i)
            commander.addKill();
        EXPECT_EQ(commander.m_kills, 5);
        commander.applyBattleExperience(c.medal);
        EXPECT_EQ(commander.m_experience, c.experience);
        EXPECT_EQ(commander.m_kills, 0) << "the counter is cleared whatever was paid";
    }
}

TEST_F(CommanderGrowthTest, ANewSkillPostsAFriendsEventWithTheLevelReached)
{
    // 50 + 100 = 150 passes the threshold of 100, so the commander reaches level 1 and skill 1
    // opens.
    cCommander commander = commanderOf("1_ann", 50.0f, 0);
    const float amount = 100.0f;
    const bool post = true;
    commander.addExperience(&amount, &post);
    EXPECT_TRUE(commander.m_hasNewSkill) << "without an events store nothing is posted, the skill still unlocks";

    cEventsStore store;
    setEventsStore(&store);
    cCommander again = commanderOf("1_ann", 50.0f, 0);
    again.addExperience(&amount, &post);
    auto* event = dynamic_cast<cFriendsEventInfo*>(store.findEventByName("watch_new_skill_event"));
    // The global pointer is cleared before the first ASSERT, which could leave the test early and
    // keep it pointing at a destroyed local store. The event is still read below, as the store
    // itself lives to the end of the test.
    setEventsStore(nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(store.getPendingState(event), 0);
    EXPECT_EQ(event->getData().m_sender.m_fuid, "1_ann");
    ASSERT_EQ(event->getData().m_friends.size(), 1u);
    EXPECT_EQ(event->getData().m_friends[0].m_fuid, "2") << "the level reached, shown from 1";
    EXPECT_EQ(event->getData().m_friends[0].m_name, "Friend 1_ann");

    // The same growth with the post flag off: a store is present, yet no event may reach it.
    const bool quiet = false;
    cEventsStore silent;
    setEventsStore(&silent);
    cCommander bot = commanderOf("bot_1", 50.0f, 0);
    bot.addExperience(&amount, &quiet);
    setEventsStore(nullptr);
    EXPECT_EQ(silent.findEventByName("watch_new_skill_event"), nullptr);
}

TEST_F(CommanderGrowthTest, PricesOfUnlockingAndOfSkillLevels)
{
    sCommanderTables& tables = getCommanderTables();
    tables.m_skills = {skillOf(0, 5), skillOf(1, 7), skillOf(3, 11)};
    // A price is given as type, then amount. The p0 entries have different types on purpose, and
    // the p1 list ends one level earlier than the p0 list.
    tables.m_skills[1].m_p0Prices = {sPrice(3, 0), sPrice(2, 30), sPrice(0, 40)};
    tables.m_skills[1].m_p1Prices = {sPrice(0, 0), sPrice(0, 3)};
    const cCommander commander = commanderOf("1_ann", 0.0f, 0);

    const unsigned skills[] = {0, 1, 2, 3};
    EXPECT_EQ(commander.getUnlockPrice(&skills[2]), 18.0f) << "7 + 11: the first skill is already reachable";
    EXPECT_EQ(commander.getUnlockPrice(&skills[0]), 0.0f);
    EXPECT_EQ(commander.getUnlockPrice(&skills[3]), 0.0f) << "beyond the skills";
    EXPECT_TRUE(commander.isSkillReachable(&skills[0]));
    EXPECT_FALSE(commander.isSkillReachable(&skills[1]));
    EXPECT_FALSE(commander.isSkillReachable(&skills[3]));

    struct sCase
    {
        unsigned level;
        int type;
        float price;
    };
    // Type 0 reads the p1 list; types 1, 2 and 3 read the p0 list whatever type its entry has, so
    // level 1 costs 30 for all three. Other types, and levels past the end of the list, give 0:
    // level 2 has a p0 price of 40 but no p1 price.
    const sCase cases[] = {{0, 0, 0.0f}, {0, 2, 0.0f}, {1, 2, 30.0f}, {1, 3, 30.0f}, {1, 1, 30.0f}, {1, 0, 3.0f},
                           {1, 4, 0.0f}, {1, -1, 0.0f}, {2, 0, 0.0f}, {2, 2, 40.0f}, {3, 2, 0.0f}};
    for (const sCase& c : cases)
        EXPECT_EQ(cCommander::getSkillLevelPrice(&skills[1], &c.level, &c.type), c.price) << c.level << "/" << c.type;
    const unsigned levels[] = {1, 2, 3};
    // The type comes from the p0 entry of that level: 2 for level 1 and 0 for level 2.
    EXPECT_EQ(cCommander::getSkillLevelPriceType(&skills[1], &levels[0]), 2);
    EXPECT_EQ(cCommander::getSkillLevelPriceType(&skills[1], &levels[1]), 0) << "charged with its p1 amount";
    EXPECT_EQ(cCommander::getSkillLevelPriceType(&skills[1], &levels[2]), 3) << "coins beyond the list";
}

TEST_F(CommanderGrowthTest, BotStartValuesTakeExperienceAndLevelsThatFit)
{
    sCommanderTables& tables = getCommanderTables();
    sBotCost fits;
    fits.m_id = "1";
    fits.setHasStartValues();
    fits.m_experience = 120.0f;
    fits.m_startLevels = {2, 1};
    sBotCost tooLong = fits;
    tooLong.m_id = "2";
    // Eleven entries are one more than the ten skills a commander has.
    tooLong.m_startLevels.assign(11, 1);
    sBotCost none;
    none.m_id = "3";
    tables.m_botCosts = {fits, tooLong, none};

    cCommander bot = commanderOf("bot_1");
    // The experience goes in first: 120 passes 100, which gives level 1 and opens skill 1 as news.
    // The start levels {2, 1} are then copied over the first two skills and the news flag is
    // cleared, while skill 2 keeps its -1.
    bot.applyBotStartValues("1");
    EXPECT_EQ(bot.m_experience, 120.0f);
    EXPECT_EQ(bot.m_startExperience, 120.0f);
    EXPECT_EQ(bot.m_level, 1u);
    EXPECT_EQ(bot.m_skillLevels[0], 2);
    EXPECT_EQ(bot.m_skillLevels[1], 1);
    EXPECT_EQ(bot.m_skillLevels[2], -1);
    EXPECT_FALSE(bot.m_hasNewSkill) << "the start levels replace the unlock's news";

    cCommander longer = commanderOf("bot_2");
    // The oversized list stops just the copying of levels. The experience still counts, with the
    // level, the unlock and the news it brings.
    longer.applyBotStartValues("2");
    EXPECT_EQ(longer.m_experience, 120.0f);
    EXPECT_EQ(longer.m_startExperience, 120.0f);
    EXPECT_EQ(longer.m_skillLevels[0], 0) << "a start list longer than the skills is not copied";
    EXPECT_EQ(longer.m_skillLevels[1], 0) << "the unlock of level 1 stays";
    EXPECT_TRUE(longer.m_hasNewSkill);

    // Bot 3 has an entry without start values and bot 4 has no entry at all; both leave the
    // commander as it was.
    for (const char* id : {"3", "4"})
    {
        cCommander plain = commanderOf("bot_3");
        plain.applyBotStartValues(id);
        EXPECT_EQ(plain.m_experience, 0.0f) << id;
    }
}
