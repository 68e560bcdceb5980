// The commander record and the commander tables: the text form round trip (also under a
// comma-decimal locale), refused skill counts, equality by owner, the tables' edge cases and the
// default content of "game/commanders.xml".
#include "commanderstestkit.h"

#include "common/botlist.h"

#include <cstdint>
#include <sstream>

using commanderstest::CommandersTest;
using commanderstest::commanderOf;

namespace
{
    // Fills each field with a value other than its default, so a field lost in the text form shows
    // up in the comparison. The skill count is free because the record must carry its own count: 0
    // gives an empty list, 10 the usual length.
    cCommander fullCommander(size_t skills)
    {
        cCommander commander = commanderOf("7_friend", 12.5f, 3);
        // The semicolon is also what separates the text fields of the record, so the round trip
        // has to keep one that belongs to a value.
        commander.m_owner.m_pictureUrl = "pics/a;b.png";
        commander.m_startExperience = 0.25f;
        commander.m_kills = 4;
        commander.m_hasNewSkill = true;
        commander.m_skillLevels.assign(skills, -1);
        // Even skills get their own index as level and odd ones stay locked at -1, so 3 skills
        // give {0, -1, 2}. Entries that were swapped or shifted would then no longer compare
        // equal.
        for (size_t i = 0; i < skills; i += 2)
            commander.m_skillLevels[i] = static_cast<int>(i);
        return commander;
    }

    // Compares field by field because the commander's own equality looks at the owner's user id
    // alone and would accept a record with wrong numbers. The floats can be compared exactly: 12.5
    // and 0.25 have exact binary and decimal forms.
    void expectSameFields(const cCommander& read, const cCommander& written)
    {
        EXPECT_EQ(read.m_kind, written.m_kind);
        EXPECT_EQ(read.m_level, written.m_level);
        EXPECT_EQ(read.m_experience, written.m_experience);
        EXPECT_EQ(read.m_startExperience, written.m_startExperience);
        EXPECT_EQ(read.m_kills, written.m_kills);
        EXPECT_EQ(read.m_hasNewSkill, written.m_hasNewSkill);
        EXPECT_EQ(read.m_skillLevels, written.m_skillLevels);
        EXPECT_EQ(read.m_owner.m_fuid, written.m_owner.m_fuid);
        EXPECT_EQ(read.m_owner.m_name, written.m_owner.m_name);
        EXPECT_EQ(read.m_owner.m_email, written.m_owner.m_email);
        EXPECT_EQ(read.m_owner.m_pictureUrl, written.m_owner.m_pictureUrl);
    }

    // The tables of a hand-made file, read through the real resource manager.
    const char* const kEdgeTables = R"(<commanders>
  <skills>
    <skill name="A" required="0" max_level="2" start_value="1.5" per_level_bonus="0.5">
      <unlock price="5" type="3"/>
      <levels>
        <level><p0 price="0" type="3"/><p1 price="0" type="0"/></level>
        <level><p1 price="4" type="0"/></level>
        <level><p0 price="9" type="2"/><p1 price="6" type="0"/></level>
      </levels>
    </skill>
  </skills>
  <levels><level experience="0"/><level experience="100"/></levels>
  <sale_costs><cost cost="50"/><cost cost="75"/></sale_costs>
  <bots_costs>
    <bot id="7" price="10" type="2"><start_values experience="30"><levels><level start_level="2"/><level/></levels></start_values></bot>
    <bot id="7" price="99" type="3"/>
    <bot id="8" price="20" type="3"/>
  </bots_costs>
</commanders>)";
}

TEST(CommanderText, RoundTripsEveryFieldWhateverTheSkillCountAndLocale)
{
    for (const bool commaLocale : {false, true})
        for (const size_t skills : {size_t(0), size_t(3), size_t(10)})
        {
            SCOPED_TRACE(testing::Message() << skills << " skills, comma locale " << commaLocale);
            // The locale object lives until the end of the pass, so both the writing and the
            // reading below run under it.
            std::unique_ptr<qmtest::cCommaDecimalLocale> locale;
            if (commaLocale)
                locale = std::make_unique<qmtest::cCommaDecimalLocale>();
            const cCommander written = fullCommander(skills);
            const std::string text = written.toText();
            // The decimal sign must be a point under either locale. With a comma the saved text
            // would depend on the machine that wrote it.
            EXPECT_NE(text.find("12.5 "), std::string::npos) << text;
            cCommander read;
            ASSERT_TRUE(read.fromText(text.c_str()));
            expectSameFields(read, written);
            if (skills == 3)
            {
                // The skill count comes first, then the levels {0, -1, 2}. The locked -1 is
                // written as a 32-bit unsigned number, 4294967295, and fromText has to turn it
                // back into -1.
                EXPECT_NE(text.find(" 3 0 4294967295 2 "), std::string::npos) << "a locked skill as its unsigned value: " << text;
            }
        }
}

TEST(CommanderText, ADamagedSkillCountOrValueDropsTheRecord)
{
    // Four text fields, each closed by a semicolon, then kind 1, level 2, experience 3, start
    // experience 3, no kills and no new skill. Each tail goes on with the skill count and the
    // levels, so the head is valid and only the tail decides the result.
    const std::string head = "u;n;e;p;1 2 3 3 0 0 ";
    struct sCase
    {
        std::string tail;
        bool readable;
        size_t skills;
    };
    const sCase cases[] = {
        {"64 " + std::string(64 * 2, ' '), false, 0}, // 64 entries announced, none there
        {"70 1 1 1 ", false, 0},                      // above the limit: refused before any allocation
        {"4294967295 ", false, 0},
        {"-1 ", false, 0},                            // a negative count, as its unsigned wrap was
        {"2 5 4294967296 ", false, 0},                // a level past the 32-bit range
        {"2 5 ", false, 0},                           // the second entry is missing
        {"2 5 x ", false, 0},
        {"2 5 4294967295", true, 2},                  // no blank after the last value is fine
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.tail);
        cCommander commander;
        EXPECT_EQ(commander.fromText((head + c.tail).c_str()), c.readable);
        // The head carries kind 1, so a 0 here shows that a failed read does not leave the kind it
        // had already seen in the text.
        EXPECT_EQ(commander.m_kind, c.readable ? 1 : 0) << "callers drop an unreadable record by its kind";
        if (c.readable)
        {
            EXPECT_EQ(commander.m_skillLevels, (std::vector<int>{5, -1}));
        }
    }
    // The longest list that is still accepted: 64 announced and 64 present. Together with the
    // refused 70 above it pins the limit from both sides.
    std::string sixtyFour = head + "64 ";
    for (int i = 0; i < 64; ++i)
        sixtyFour += "1 ";
    cCommander largest;
    EXPECT_TRUE(largest.fromText(sixtyFour.c_str()));
    EXPECT_EQ(largest.m_skillLevels.size(), 64u);

    cCommander none;
    EXPECT_FALSE(none.fromText(nullptr));
    EXPECT_FALSE(none.fromText("garbage"));
    EXPECT_EQ(none.m_kind, 0);
}

// Unlike a damaged skill list, a number out of range does not fail the read. It is moved to the
// nearest end of its range and the record is kept.
TEST(CommanderText, NumbersPastTheirRangesAreHeldAtTheirEnds)
{
    // Kind, level, experience, start experience, kills, new-skill flag, then two skill levels.
    struct sCase
    {
        const char* numbers;
        int kind;
        unsigned level;
        float experience;
        int kills;
        bool newSkill;
        std::vector<int> skills;
    };
    // In the second row kind 7 becomes 1, flag 9 counts as set and skill level 500 is held at 100.
    // In the third, negative numbers end at 0 or false, while 4294967294 is held at 100: only
    // 4294967295, or -1 itself, means a locked skill.
    const sCase cases[] = {
        {"1 2 3.5 3 4 1 2 5 4294967295 ", 1, 2, 3.5f, 4, true, {5, -1}},
        {"7 4294967296 1e30 -2 99999999999 9 2 500 -1 ", 1, cCommander::kMostLevel, cCommander::kMostExperience, cCommander::kMostKills, true, {100, -1}},
        {"-3 -4 -1e30 -2 -5 -9 2 4294967294 0 ", 0, 0, 0.0f, 0, false, {100, 0}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.numbers);
        cCommander commander;
        ASSERT_TRUE(commander.fromText((std::string("u;n;e;p;") + c.numbers).c_str()));
        EXPECT_EQ(commander.m_kind, c.kind);
        EXPECT_EQ(commander.m_level, c.level);
        EXPECT_EQ(commander.m_experience, c.experience);
        // The table has no expected start experience, so just the lower end is checked; two of the
        // rows feed it -2.
        EXPECT_GE(commander.m_startExperience, 0.0f);
        EXPECT_EQ(commander.m_kills, c.kills);
        EXPECT_EQ(commander.m_hasNewSkill, c.newSkill);
        EXPECT_EQ(commander.m_skillLevels, c.skills);
    }
}

TEST(CommanderText, EqualityIsTheOwnersUserIdOnly)
{
    cCommander a = commanderOf("1_ann", 5.0f, 1);
    cCommander b = commanderOf("1_ann", 80.0f, 4);
    // Kind, name, experience and level all differ now, and the two still count as the same
    // commander.
    b.m_kind = 0;
    b.m_owner.m_name = "Someone else";
    EXPECT_TRUE(a == b);
    // The whole id has to match: neither a shorter id nor one with a trailing blank is equal.
    EXPECT_FALSE(a == commanderOf("1_an"));
    EXPECT_FALSE(a == commanderOf("1_ann "));

    // A default commander is an empty record of kind 0 with all ten skills locked. One built from
    // a friend, even a null one, is a real commander of kind 1 whose first skill is open at level
    // 0.
    const cCommander empty;
    EXPECT_EQ(empty.m_kind, 0);
    EXPECT_EQ(empty.m_skillLevels, std::vector<int>(10, -1));
    const cCommander fresh(nullptr);
    EXPECT_EQ(fresh.m_kind, 1);
    EXPECT_EQ(fresh.m_owner.m_fuid, "");
    EXPECT_EQ(fresh.m_skillLevels[0], 0);
    EXPECT_EQ(fresh.m_skillLevels[1], -1);
}

TEST_F(CommandersTest, TablesAnswerDefaultsBeyondTheirEndsAndTakeTheFirstBotOfAnId)
{
    // The file has to be in place before loadConfig, which fills the tables that the static
    // getters below read.
    dataFile("game/commanders.xml", kEdgeTables);
    startServices();
    cCommander::loadConfig();

    // Indices count from 0, so index 1 is the second and last threshold in the file. Index 2 lies
    // past the end and answers 0 instead of failing.
    EXPECT_EQ(cCommander::getLevelExperience(1), 100.0f);
    EXPECT_EQ(cCommander::getLevelExperience(2), 0.0f);
    EXPECT_EQ(cCommander::getSaleCost(1), 75u);
    EXPECT_EQ(cCommander::getSaleCost(2), 0u);

    const sCommanderSkill skill = cCommander::getSkill(0);
    EXPECT_EQ(skill.m_name, L"A");
    EXPECT_EQ(skill.m_p1Prices.size(), 3u);
    ASSERT_EQ(skill.m_p0Prices.size(), 2u) << "a level without p0 shortens the p0 list";
    // The middle level has no p0, so the price 9 written for level 2 sits at index 1. A p0 list
    // matches the levels by index only if each level has its p0 element.
    EXPECT_EQ(skill.m_p0Prices[1].getAmount(), 9);
    const sCommanderSkill beyond = cCommander::getSkill(1);
    EXPECT_TRUE(beyond.m_name.empty());
    EXPECT_TRUE(beyond.m_unlockPrice.isCoins());
    EXPECT_EQ(beyond.m_unlockPrice.getAmount(), 0);
    EXPECT_TRUE(beyond.m_p0Prices.empty());

    EXPECT_EQ(cCommander::findBotCostIndex("7"), 0);
    EXPECT_EQ(cCommander::getBotCost("7").getAmount(), 10) << "the first of two entries of one id";
    EXPECT_EQ(cCommander::findBotCostIndex("9"), -1);
    EXPECT_EQ(cCommander::getBotCost("9").getAmount(), 0);
    EXPECT_TRUE(cCommander::getBotCost("9").isCoins());
    EXPECT_EQ(cCommander::findBotCostIndex("bot_7"), -1) << "ids compare exactly";

    const unsigned index = 0;
    const unsigned levelOne = 1;
    // The start value plus one bonus for each level: 1.5 + 1 x 0.5 = 2.0.
    EXPECT_EQ(cCommander::getSkillValue(&index, &levelOne), 2.0f);

    // Bot 8 has no start values in the file and receives them here. The table has no bot called
    // "unknown", and the call for it must leave the entry of bot 8 as it was just set.
    cCommander::setBotStartValues("8", 5.0f, {3});
    cCommander::setBotStartValues("unknown", 5.0f, {3});
    cCommander bot = commanderOf("bot_8");
    bot.applyBotStartValues("8");
    EXPECT_EQ(bot.m_experience, 5.0f) << "replaced start values take effect";
    EXPECT_EQ(bot.m_skillLevels[0], 3);
}

TEST_F(CommandersTest, TheDefaultContentGivesEverySkillAReachableLevelAndEveryBotACost)
{
    startServices();
    cCommander::loadConfig();
    // Ten is also the length of a new commander's skill list, so each skill of the table has its
    // place in that list.
    ASSERT_EQ(cCommander::getSkillsCount(), 10u);
    ASSERT_GE(cCommander::getLevelsCount(), 10u);
    for (unsigned i = 0; i + 1 < cCommander::getLevelsCount(); ++i)
        EXPECT_LT(cCommander::getLevelExperience(i), cCommander::getLevelExperience(i + 1)) << "thresholds rise";
    for (unsigned i = 0; i < cCommander::getSkillsCount(); ++i)
    {
        SCOPED_TRACE(i);
        const sCommanderSkill skill = cCommander::getSkill(i);
        EXPECT_LT(skill.m_required, cCommander::getLevelsCount()) << "the required level has a threshold";
        EXPECT_FALSE(skill.m_name.empty());
        EXPECT_FALSE(skill.m_description.empty());
        EXPECT_FALSE(skill.m_unit.empty());
        EXPECT_GT(skill.m_maxLevel, 0u);
        // Prices are indexed by the skill level and include an entry for level 0, so a maximum
        // level of 3 needs four prices in each list.
        EXPECT_EQ(skill.m_p0Prices.size(), skill.m_maxLevel + 1);
        EXPECT_EQ(skill.m_p1Prices.size(), skill.m_maxLevel + 1);
        EXPECT_TRUE(skill.m_unlockPrice.isCoins());
        EXPECT_GT(skill.m_unlockPrice.getAmount(), 0);
        for (unsigned level = 1; level <= skill.m_maxLevel; ++level)
        {
            EXPECT_TRUE(skill.m_p0Prices[level].isCoins() || skill.m_p0Prices[level].isStars());
            EXPECT_EQ(skill.m_p1Prices[level].getType(), 0);
        }
    }
    const std::string strings = qmtest::readFile(qmtest::sourcePath("../data/sys/strings.xml"));
    // The name is searched together with its enclosing tags, so a name that is merely part of a
    // longer text does not count as found.
    for (unsigned i = 0; i < cCommander::getSkillsCount(); ++i)
        EXPECT_NE(strings.find("<text>" + Engine::wideToUtf8(cCommander::getSkill(i).m_name) + "</text>"), std::string::npos);

    const cBotList bots;
    ASSERT_FALSE(bots.getBots().empty());
    for (const sBotInfo& bot : bots.getBots())
    {
        SCOPED_TRACE(bot.id);
        // The cost table compares ids exactly and holds them without the prefix, so the prefix
        // comes off before the lookup.
        EXPECT_GE(cCommander::findBotCostIndex(stripUidPrefix(bot.id)), 0);
        EXPECT_GT(cCommander::getBotCost(stripUidPrefix(bot.id)).getAmount(), 0);
    }
    EXPECT_GT(cCommander::getSaleCost(0), 0u);
}
