// The progress model's values: the key table, currencies and prices, per-level arrays, medals,
// the towers hierarchy, hero tower records, the campaign configuration and world table, the
// application settings and the bot records.
#include "progressfixture.h"
#include "recordingnotices.h"

#include "common/achievementids.h"
#include "common/array.h"
#include "common/botlist.h"
#include "common/herotowerproperties.h"
#include "common/readranges.h"
#include "common/price.h"
#include "common/profilekeys.h"
#include "common/readranges.h"
#include "common/towershierarchy.h"

#include "bytefile.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

using progresstest::ProgressTest;

namespace
{
    // The caller owns the document and keeps it in a variable while it works on it:
    // findWorldElement hands back a raw element pointer, and the tests use that pointer only while
    // the document is still held.
    std::unique_ptr<Engine::cXML> parse(const std::string& text)
    {
        return std::make_unique<Engine::cXML>(text.data(), text.size());
    }

    // The example tree: a root priced 100, 150, 200 with one child priced 300, 400, 500.
    const char* const kHierarchy =
        "<towers_hierarchy><worlds><world world_number=\"0\">"
        "<towers sell_coefficient=\"0.5\" repair_coefficient=\"0.3\" hero_tower_price_coefficient=\"1.3\">"
        "<node tower_name=\"tower_a\" price=\"100,150,200\" experience=\"10 20 30\">"
        "<node tower_name=\"tower_a_1\" price=\"300,400,500\" sub_levels=\"3\" hit_coefficient_1=\"1 2 3 4 5 6 7 8 9 10 11\""
        " slow_unit_id=\"0 1\" slow=\"0.5,0.6,0.7\"/>"
        "<node tower_name=\"tower_a_2\"/><node tower_name=\"ignored\"/></node>"
        "<node price=\"120\"/><node/><node/><node/><node/></towers></world></worlds></towers_hierarchy>";
}

// Profile keys are pinned by table index, because a shifted table would silently send a value to
// another key. The formatted keys then show how the numbers fill the %d places in order.
TEST_F(ProgressTest, KeyTableEntriesAndTheirFormats)
{
    EXPECT_STREQ(getProfileKeyName(0), "not_first_time_game_started");
    EXPECT_STREQ(getProfileKeyName(88), "stars_to_open_mission_%d");
    EXPECT_STREQ(getProfileKeyName(135), "NEWYEAR_2015_REWARD_STAGE");
    EXPECT_STREQ(formatProfileKey3(kKeyTowerMaxSubLevel, 1, 2, 3), "world_1_tower_2_level_3_max_sublevel");
    // Both pointers are taken before either text is compared. With one buffer shared by all keys,
    // the second call would overwrite the first text and the first comparison would see
    // world_9_score.
    const char* first = formatProfileKey2(kKeyMissionState, 0, 4);
    const char* other = formatProfileKey1(kKeyWorldScore, 9);
    EXPECT_STREQ(first, "world_0_mission_4_state") << "another index keeps its own buffer";
    EXPECT_STREQ(other, "world_9_score");
    // The same key was formatted above with 1, 2 and 3, so the zeros also show that nothing of the
    // earlier numbers is left in the text.
    EXPECT_STREQ(formatProfileKey1(kKeyTowerMaxSubLevel, 7), "world_7_tower_0_level_0_max_sublevel") << "missing numbers are 0";
    registerAchievements();
    // The map is keyed by kind and has a gap: 43 names, yet kind 42 is absent and kind 43 is
    // present. The size is therefore not the highest kind plus one.
    ASSERT_EQ(getAchievementNames().size(), 43u);
    EXPECT_EQ(getAchievementNames().at(22), "BrothersInsArms");
    EXPECT_EQ(getAchievementNames().at(41), "NoStopTournament");
    EXPECT_EQ(getAchievementNames().count(42), 0u) << "the kind of a name the table does not know";
    EXPECT_EQ(getAchievementNames().at(43), "RescueTheDeer") << "the holiday world's prize boxes";
}

// The threshold is tested from both sides: 9999 raises nothing, 10000 raises the achievement, and
// every later set at or above it raises it again.
TEST_F(ProgressTest, ABattlePurseOfTenThousandRaisesItsAchievement)
{
    startServices();
    cGameState& state = loadState();
    progresstest::cRecordingNotices notices;
    state.setGameMoney(9999);
    EXPECT_TRUE(notices.m_notified.empty());
    state.setGameMoney(10000);
    state.setGameMoney(25000);
    // One pair for each of the two calls at 10000 and 25000; the state does not filter out the
    // repeat.
    const std::vector<std::pair<int, int>> raised = {{13, 0}, {13, 0}};
    EXPECT_EQ(notices.m_notified, raised) << "kind 13 (MoneyCant) while the purse holds 10000 or more";
    // A negative purse is below the threshold, so the count stays at the two notices already
    // recorded.
    state.setGameMoney(-1);
    EXPECT_EQ(notices.m_notified.size(), 2u);
}

TEST_F(ProgressTest, CountersClampAndPricesSpendAsTheRulesSay)
{
    startServices();
    // Services run but no state exists yet, so these two calls must come before loadState;
    // afterwards the same calls would find a balance to work on.
    EXPECT_FALSE(cGameState::addCoins(5)) << "no game state";
    EXPECT_FALSE(spendPrice(sPrice(sPrice::kCoins, 1)));
    cGameState& state = loadState();

    EXPECT_TRUE(state.setCoins(0));
    // A negative value is answered with false and the balance is held at 0, whereas setting 0
    // itself is accepted.
    EXPECT_FALSE(state.setCoins(-5));
    EXPECT_EQ(state.getCoins(), 0);
    EXPECT_TRUE(state.setGameMoney(10000));
    EXPECT_TRUE(state.setLives(-0));
    state.setStars(5);
    EXPECT_TRUE(cGameState::addStars(-1000));
    EXPECT_EQ(state.getStars(), 0);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(state.getInt("stars", -1), 0) << "addStars saves";
    // Of the currency numbers used here 1 is stars and 2 is coins; 3 is neither, so nothing is
    // added and the call fails.
    EXPECT_FALSE(state.addCurrency(3, 100));
    // Coins are 0 at this point, so the first call reaches INT_MAX exactly and only the second one
    // would pass it. Both return true, since the cap is not a failure.
    EXPECT_TRUE(state.addCurrency(2, INT_MAX));
    EXPECT_TRUE(state.addCurrency(2, INT_MAX));
    EXPECT_EQ(state.getCoins(), INT_MAX) << "capped at the int maximum";
    EXPECT_FALSE(state.addCurrency(1, -1));
    // INT_MAX + INT_MIN is -1, one below the lowest balance: the call reports false and the coins
    // end at 0.
    EXPECT_FALSE(state.changeCoins(INT_MIN));
    EXPECT_EQ(state.getCoins(), 0);

    // Each case gives both balances before and after, so a price taken from the wrong currency
    // shows up as well as a wrong amount.
    struct sCase
    {
        sPrice price;
        int coins, stars;
        bool paid;
        int coinsAfter, starsAfter;
    };
    // The pairs sit on the edge of what can be paid: 30 of 30 coins is paid and leaves 0, while 31
    // of 30 is refused and leaves all 30. A price without a currency, of 0 or below 0 returns
    // false and touches neither balance, so false does not always mean that the player had too
    // little.
    const sCase cases[] = {
        {sPrice(sPrice::kCoins, 30), 30, 0, true, 0, 0},
        {sPrice(sPrice::kCoins, 31), 30, 0, false, 30, 0},
        {sPrice(sPrice::kStars, 5), 0, 7, true, 0, 2},
        {sPrice(sPrice::kStars, 8), 0, 7, false, 0, 7},
        {sPrice(0, 10), 50, 50, false, 50, 50},
        {sPrice(sPrice::kCoins, 0), 50, 50, false, 50, 50},
        // A negative price is free, never a payment to the player.
        {sPrice(sPrice::kStars, -20), 50, 50, false, 50, 50},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.price.getAmount());
        // Both balances are set anew in each round, so no case depends on what the one before it
        // spent.
        state.setCoins(c.coins);
        state.setStars(c.stars);
        EXPECT_EQ(spendPrice(c.price), c.paid);
        EXPECT_EQ(state.getCoins(), c.coinsAfter);
        EXPECT_EQ(state.getStars(), c.starsAfter);
    }

    // A default price counts as coins, but loading an element without a type turns the type into
    // 0. The two starting points must not be mixed up.
    sPrice price;
    EXPECT_TRUE(price.isCoins());
    auto element = parse("<buy price=\"10\"/>");
    price.load(element.get());
    EXPECT_EQ(price.getType(), 0) << "no type is no currency";
    std::wstring text;
    // formatText replaces the string it is given: the second call below writes into the same text
    // and only the stars price remains. Type 0 gets its sign and amount as well.
    price.formatText(text);
    EXPECT_EQ(text, std::wstring(L"\u00AE 10"));
    sPrice(sPrice::kStars, 25).formatText(text);
    EXPECT_EQ(text, std::wstring(L"\u00A9 25"));
}

// Rewards, purchases and the cheats add through addCoins and addStars: a sum past the int range
// stops at its end (never wraps to a negative balance that the clamp turns into 0), and the
// balance the profile saves is the capped one.
TEST_F(ProgressTest, BalanceAdditionsNearTheIntMaximumStopAtIt)
{
    startServices();
    cGameState& state = loadState();
    // The flag chooses the currency, so one table covers addCoins and addStars. Around the cap,
    // INT_MAX - 5 plus 10 is cut to INT_MAX, plus 5 lands on it exactly, and plus 4 gives INT_MAX
    // - 1 untouched.
    struct sCase
    {
        bool coins;
        int start, delta, after;
    } cases[] = {
        {true, INT_MAX - 5, 10, INT_MAX},
        {true, INT_MAX - 5, 5, INT_MAX},
        {true, INT_MAX - 5, 4, INT_MAX - 1},
        {true, INT_MAX, INT_MAX, INT_MAX},
        {true, INT_MAX, INT_MIN, 0},
        {false, INT_MAX - 1, 2, INT_MAX},
        {false, 1000, INT_MAX, INT_MAX},
        {false, INT_MAX, -INT_MAX, 0},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.coins ? "coins " : "stars ") << c.start << " + " << c.delta);
        // The currency not under test is set to 0 in each round.
        state.setCoins(c.coins ? c.start : 0);
        state.setStars(c.coins ? 0 : c.start);
        // Both functions report true even when the sum was cut at either end: INT_MAX plus INT_MIN
        // would be -1, is stored as 0 and still counts as done.
        EXPECT_TRUE(c.coins ? cGameState::addCoins(c.delta) : cGameState::addStars(c.delta));
        EXPECT_EQ(c.coins ? state.getCoins() : state.getStars(), c.after);
        EXPECT_EQ(state.getInt(c.coins ? "coins" : "stars", -1), c.after) << "saved as held";
    }
}

TEST_F(ProgressTest, PerLevelArraysReadSeparatedNumbers)
{
    // The locale object has a name so that it lives to the end of the test. Under a comma decimal
    // locale, a reader that followed the program's locale would stop at the point in 1.5.
    qmtest::cCommaDecimalLocale comma;
    cArray<int, 3> ints;
    EXPECT_EQ(ints[1], 0);
    // The text has two numbers for three elements; the third keeps the 0 it was created with.
    ints.load(L"5;6", 0, 100);
    EXPECT_EQ((std::vector<int>{ints[0], ints[1], ints[2]}), (std::vector<int>{5, 6, 0}));
    cArray<float, 3> floats;
    floats.load(L"1.5 2.5 3.5 4.5", 0.0f, 100.0f);
    EXPECT_FLOAT_EQ(floats[2], 3.5f) << "the \"C\" locale whatever the program's";
    // The array still holds the numbers of the load before, which is why the third element reads
    // 3.5 and not 0.
    floats.load(L"7, 8", 0.0f, 100.0f);
    EXPECT_FLOAT_EQ(floats[1], 8.0f) << "a two-character separator still reads";
    EXPECT_FLOAT_EQ(floats[2], 3.5f) << "an element without a number keeps its value";
    cArray<int, 3> fresh;
    fresh.load(L"", 0, 100);
    EXPECT_EQ(fresh[0], 0);
    cArray<int, 3> scaled;
    // load returns the array, so scale can be chained. Scaling an int array cuts the fraction
    // towards zero: 15 × 1.5 = 22.5 becomes 22, and -7 × 1.5 = -10.5 becomes -10, where rounding
    // down would give -11.
    scaled.load(L"10,15,-7", -100, 100).scale(1.5f);
    EXPECT_EQ((std::vector<int>{scaled[0], scaled[1], scaled[2]}), (std::vector<int>{15, 22, -10}));
    // Addresses are compared, so this shows the same element and not just an equal value. Index 4
    // of 3 is 1, and -1 is the last element, which a plain % would not give, as it leaves -1.
    EXPECT_EQ(&scaled[4], &scaled[1]) << "indexes wrap";
    EXPECT_EQ(&scaled[-1], &scaled[2]);
    cArray<unsigned int, 11> kinds;
    // The x cannot be read as a number and ends the read, so the 1 behind it is never stored in
    // any element.
    kinds.load(L"x 1", 0u, 1u);
    EXPECT_EQ(kinds[0], 0u);
}

// Every number a list reads is held within the range its reader names: one past the range, or
// past the element type's own, is held at that end; a number that cannot be read keeps the
// element's value and ends the read; a list reads past its size up to the most it is given.
TEST_F(ProgressTest, PerLevelArraysHoldEveryNumberWithinTheirRange)
{
    // One text is read into three element types, each with its own range and preset. The preset
    // shows which elements the read left alone.
    struct sCase
    {
        const wchar_t* text;
        int most;
        std::vector<float> floats;     // within 0.5..10, preset 7
        std::vector<int> ints;         // within -5..5, preset 3
        std::vector<unsigned> flags;   // within 0..1, preset 1
    };
    // In the second case the int list takes 1e30 as 1 followed by a separator, so its third
    // element is 1 and not 5. In the fifth, narrowing to 32 bits would turn the two numbers into 1
    // and -1; held at the range they are -5 and 5. The cases with six numbers show the limit: a
    // most of 5 grows the array to five elements, while a most of 1 still fills the three it has.
    const sCase cases[] = {
        {L"0,2,10", 3, {0.5f, 2.0f, 10.0f}, {0, 2, 5}, {0u, 1u, 1u}},
        {L"-1,11,1e30", 3, {0.5f, 10.0f, 10.0f}, {-1, 5, 1}, {0u, 1u, 1u}},
        // An int list reads "1e400" as 1 and 400 (the letter a separator), as it always has.
        {L"0,1e400,-1e400", 3, {0.5f, 10.0f, 0.5f}, {0, 1, 5}, {0u, 1u, 1u}},
        {L"99999999999999999999,-99999999999999999999,4", 3, {10.0f, 0.5f, 4.0f}, {5, -5, 4}, {1u, 0u, 1u}},
        {L"-4294967295,4294967295", 3, {0.5f, 10.0f, 7.0f}, {-5, 5, 3}, {0u, 1u, 1u}},
        {L"2,x,4", 3, {2.0f, 7.0f, 7.0f}, {2, 3, 3}, {1u, 1u, 1u}},
        {L"nan,inf,2", 3, {7.0f, 7.0f, 7.0f}, {3, 3, 3}, {1u, 1u, 1u}},
        {L"", 3, {7.0f, 7.0f, 7.0f}, {3, 3, 3}, {1u, 1u, 1u}},
        {L"1,2,3,4,5,6", 5, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, {1, 2, 3, 4, 5}, {1u, 1u, 1u, 1u, 1u}},
        {L"1,2,3,4,5,6", 1, {1.0f, 2.0f, 3.0f}, {1, 2, 3}, {1u, 1u, 1u}},
        {L"1,2,3,-4,99", 100, {1.0f, 2.0f, 3.0f, 0.5f, 10.0f}, {1, 2, 3, -4, 5}, {1u, 1u, 1u, 0u, 1u}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "\"" << Engine::wideToUtf8(c.text) << "\", most " << c.most);
        cArray<float, 3> floats;
        // The presets 7, 3 and 1 lie within their ranges, so an element the read skips keeps its
        // preset unchanged.
        floats.fill(7.0f);
        floats.load(c.text, 0.5f, 10.0f, c.most);
        cArray<int, 3> ints;
        ints.fill(3);
        ints.load(c.text, -5, 5, c.most);
        cArray<unsigned int, 3> flags;
        flags.fill(1u);
        flags.load(c.text, 0u, 1u, c.most);
        std::vector<float> readFloats;
        // The loop asks for size() and does not assume 3, because load can make the array longer.
        for (int i = 0; i < floats.size(); ++i)
            readFloats.push_back(floats[i]);
        std::vector<int> readInts;
        for (int i = 0; i < ints.size(); ++i)
            readInts.push_back(ints[i]);
        std::vector<unsigned> readFlags;
        for (int i = 0; i < flags.size(); ++i)
            readFlags.push_back(flags[i]);
        EXPECT_EQ(readFloats, c.floats);
        EXPECT_EQ(readInts, c.ints);
        EXPECT_EQ(readFlags, c.flags);
    }
}

// Medal levels and sizes come from the score ranges file. The test runs through three sets of
// files, and each needs a full stop and a new load before it takes effect.
TEST_F(ProgressTest, MedalsFromFiveOrFewerScoreRanges)
{
    cGameState& state = loadState();
    for (const auto& [lives, level] : {std::pair{0, 0}, {5, 1}, {7, 2}, {20, 4}, {25, 4}})
        EXPECT_EQ(state.getMedalLevel(lives), level) << lives;
    int sizes[3] = {};
    state.getMedalSizes(sizes[0], sizes[1], sizes[2]);
    EXPECT_EQ((std::vector<int>(sizes, sizes + 3)), (std::vector<int>{5, 5, 6}));

    // The state goes first and the services after it, then the file is replaced and everything is
    // loaded again. The reference state is not used past this point; three refers to the newly
    // loaded state.
    stopState();
    stopServices();
    dataFile("game/mission_score_ranges.xml",
             "<r><a value_min=\"0\" value_max=\"0\"/><a value_min=\"1\" value_max=\"4\"/><a value_min=\"5\"/></r>");
    cGameState& three = loadState();
    // Levels are the index of the matching range: 3 lies in 1 to 4, which is range 1. The last
    // range has no value_max, which is stored as -1 and means no upper end, so 9 still falls into
    // it.
    EXPECT_EQ(three.getMedalLevel(3), 1);
    EXPECT_EQ(three.getMedalLevel(9), 2) << "the last range present";
    EXPECT_EQ(three.getScoreRanges().back().m_max, -1);
    three.getMedalSizes(sizes[0], sizes[1], sizes[2]);
    // The range 1 to 4 holds four values. The open last range, counted the same way with its
    // stored -1, gives -1 - 5 + 1 = -5, and a range that is not in the file gives 0.
    EXPECT_EQ((std::vector<int>(sizes, sizes + 3)), (std::vector<int>{4, -5, 0}));

    // The factor is set by hand before each adjustment, so the two directions do not depend on
    // each other: 0.95 goes up to 1.0, and 0.72 comes down to 0.7.
    three.getComplexity().m_autoHealth = 0.95f;
    three.adjustComplexityFactor(true);
    EXPECT_FLOAT_EQ(three.getComplexity().m_autoHealth, 1.0f);
    three.getComplexity().m_autoHealth = 0.72f;
    three.adjustComplexityFactor(false);
    EXPECT_FLOAT_EQ(three.getComplexity().m_autoHealth, 0.7f);
    EXPECT_FLOAT_EQ(three.getComplexityBlock(1).m_factorHealth, 1.4f);

    stopState();
    stopServices();
    // Only one attribute of the hard block is given. Block 1 takes the 2 from the file in place of
    // the 1.4 seen above and has 0.7 for the absent m_autoMin, while block 0, without an element,
    // has a health factor of 0.
    dataFile("game/complexity.xml", "<c><hard factor_health=\"2\"/></c>");
    dataFile("game/mission_score_ranges.xml", "");
    cGameState& partial = loadState();
    EXPECT_EQ(partial.getMedalLevel(3), 0) << "no ranges at all";
    EXPECT_FLOAT_EQ(partial.getComplexityBlock(1).m_factorHealth, 2.0f);
    EXPECT_FLOAT_EQ(partial.getComplexityBlock(1).m_autoMin, 0.7f);
    EXPECT_FLOAT_EQ(partial.getComplexityBlock(0).m_factorHealth, 0.0f);
}

// Uses the small tree kHierarchy, whose numbers can be worked out by hand, and then reads the
// unlocked sub-levels from the profile.
TEST_F(ProgressTest, TowersHierarchyPricesLevelsAndLimits)
{
    startServices();
    makeState();
    auto document = parse(kHierarchy);
    Engine::iXML* world = findWorldElement(document.get(), 0);
    ASSERT_NE(world, nullptr);
    cTowersHierarchy hierarchy(world);
    // The elements are tower_a, the one priced 120 and four empty ones; those past the fourth are
    // dropped.
    EXPECT_EQ(hierarchy.getRootCount(), 4) << "six root elements give four roots";
    cNode* root = hierarchy.getRootNode(0);
    ASSERT_NE(root, nullptr);
    // Selling and repairing work on the total paid up to a level, not on that level's own price.
    // The totals are 100, 250 and 450; times 0.5 they give 50, 125 and 225, times 0.3 they give
    // 30, 75 and 135.
    EXPECT_EQ((std::vector<int>{root->m_sellPrice[0], root->m_sellPrice[1], root->m_sellPrice[2]}), (std::vector<int>{50, 125, 225}));
    EXPECT_EQ((std::vector<int>{root->m_repairPrice[0], root->m_repairPrice[1], root->m_repairPrice[2]}), (std::vector<int>{30, 75, 135}));
    cNode* child = root->getChild(0);
    ASSERT_NE(child, nullptr);
    // A child's total starts from what its parent costs at the parent's top level. The root's top
    // level is 1, so that is 100 + 150 = 250; adding 300, 700 and 1200 gives 550, 950 and 1450.
    EXPECT_EQ((std::vector<int>{child->getTotalPrice(0), child->getTotalPrice(1), child->getTotalPrice(2)}), (std::vector<int>{550, 950, 1450}));
    EXPECT_NE(root->getChild(1), nullptr);
    // A node keeps two children; the third element in the example, named ignored, is dropped.
    EXPECT_EQ(root->getChild(2), nullptr);
    EXPECT_EQ(root->getTopLevel(), 1);
    EXPECT_EQ(child->getTopLevel(), 2);
    // The element number is 1 × 11 + 3 = 14, and the fourth number of hit_coefficient_1 is 4. The
    // example gives no coefficients for 0, and there the result is the neutral 1.
    EXPECT_FLOAT_EQ(child->getHitCoefficient(1, 3), 4.0f) << "element 14";
    EXPECT_FLOAT_EQ(child->getHitCoefficient(0, 3), 1.0f);
    // Level 1 reads element 0 and level 2 reads element 1, so the root gives 20 at level 2. Level
    // 0 of a child falls back to its parent, and at level 2 the child has no experience of its own
    // and gives 0.
    EXPECT_FLOAT_EQ(child->getExperience(0), 10.0f) << "the parent's at its top level 1, element 0";
    EXPECT_FLOAT_EQ(child->getExperience(2), 0.0f);
    EXPECT_FLOAT_EQ(root->getExperience(2), 20.0f);
    float slow, time, probability;
    child->getSlowParameters(0, 1, slow, time, probability);
    EXPECT_EQ(slow, 1.0f) << "kind 0 is not slowed";
    // Kind 1 is listed in slow_unit_id, and level 1 picks the second of 0.5, 0.6 and 0.7.
    child->getSlowParameters(1, 1, slow, time, probability);
    EXPECT_FLOAT_EQ(slow, 0.6f);
    EXPECT_EQ(hierarchy.getHeroTowerPrice(1), 156) << "120 × 1.3, rounded up";
    EXPECT_EQ(hierarchy.getHeroTowerPrice(9), 0);

    // The level number in the key is the node's place in preorder: 0 is the root, 1 its first
    // child and 2 its second. The values must be in the profile before loadMaxSubLevels, which
    // copies them into the nodes.
    getGameState()->setInt("world_0_tower_0_level_2_max_sublevel", 2);
    getGameState()->setInt("world_0_tower_1_level_0_max_sublevel", 0);
    hierarchy.loadMaxSubLevels(0);
    EXPECT_EQ(root->getMaxSubLevel(), 1) << "a root without a value";
    // A child without a stored value gets -1, unlike a root, which gets 1.
    EXPECT_EQ(child->getMaxSubLevel(), -1);
    EXPECT_EQ(root->getChild(1)->getMaxSubLevel(), 2) << "preorder number 2";
    EXPECT_EQ(hierarchy.getRootNode(1)->getMaxSubLevel(), 0) << "a stored 0 stays";
}

// Level counts, prices and coefficients past the int range must neither run for billions of
// levels nor overflow: they are held at the range's ends, and a price is never below 0.
TEST_F(ProgressTest, TowersHierarchyHoldsOutOfRangeValues)
{
    auto document = parse("<t><worlds><world world_number=\"0\">"
                          "<towers sell_coefficient=\"1e30\" repair_coefficient=\"-1e30\" hero_tower_price_coefficient=\"-1e30\">"
                          "<node price=\"2147483647,2147483647,2147483647\" sub_levels=\"2147483647\">"
                          "<node price=\"5\" sub_levels=\"-2147483648\"/></node></towers></world></worlds></t>");
    // The hierarchy is built from the element alone; this test starts no services and loads no
    // state.
    cTowersHierarchy hierarchy(findWorldElement(document.get(), 0));
    cNode* root = hierarchy.getRootNode(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTopLevel(), 2) << "three levels at most";
    // The level asked for is held at the node's last one, so INT_MAX adds up three prices and no
    // more. Each price was already limited when read, which keeps the sum within int.
    EXPECT_EQ(root->getTotalPrice(INT_MAX), 3 * readRanges::kMostAmount) << "each price held at the most amount";
    // The total times 1e30 is far past the int range and is held at INT_MAX; converting it without
    // a check would be undefined behaviour.
    EXPECT_EQ(root->m_sellPrice[2], INT_MAX);
    EXPECT_EQ(root->m_repairPrice[0], 0) << "a negative coefficient counts as 0";
    cArray<unsigned int, 3> scaled;
    scaled.fill(5);
    // The 0 left by the NaN is an ordinary number again, so the second factor keeps it at 0.
    EXPECT_EQ(scaled.scale(std::nanf("")).scale(2.0f)[0], 0u) << "a NaN factor gives 0";
    scaled.fill(5);
    EXPECT_EQ(scaled.scale(-1.0f)[1], 0u) << "held at an unsigned range's end";
    EXPECT_EQ(hierarchy.getHeroTowerPrice(0), 0) << "a negative coefficient would pay for the tower";
    ASSERT_NE(root->getChild(0), nullptr);
    // A sub-level count below zero leaves the node without levels, and its top level is then -1.
    // The total at level 0 still adds the node's first price of 5 to all three of the parent's.
    EXPECT_EQ(root->getChild(0)->getTopLevel(), -1);
    EXPECT_EQ(root->getChild(0)->getTotalPrice(0), 3 * readRanges::kMostAmount + 5) << "with the parent's total";
}

// The hierarchies are kept in maps by world number, and both maps answer with null for a world the
// content does not describe, so callers have to check.
TEST_F(ProgressTest, TheHierarchyMapsFollowTheFileAndSurviveItsAbsence)
{
    loadState();
    // A failed ASSERT leaves the test here, before the result is dereferenced below.
    ASSERT_NE(getTowersHierarchy(0), nullptr) << "the default content";
    EXPECT_EQ(getCurrentTowersHierarchy(), getTowersHierarchy(0));
    EXPECT_EQ(getTowersHierarchy(0)->getRootNode(2)->getTowerName(), "tower_c");
    EXPECT_EQ(getTowersHierarchy(1), nullptr);
    EXPECT_EQ(getBaseUpgradesHierarchy(0), nullptr);

    stopState();
    stopServices();
    dataFile("game/towers_hierarchy.xml", "");
    loadState();
    EXPECT_EQ(getTowersHierarchy(0), nullptr);
    // Asking for a forced load again changes nothing while there is no content: the current
    // hierarchy stays null and nothing from the first load comes back.
    loadTowersHierarchies(true);
    EXPECT_EQ(getCurrentTowersHierarchy(), nullptr);
}

// A hero tower record has a text form and a saved form that carries this text. The test covers
// round trips, texts that are only partly there, numbers past their range and damaged bytes.
TEST_F(ProgressTest, HeroTowerRecordsInTextAndSavedForm)
{
    startServices();
    loadState();
    cHeroTowerProperties tower(2, 0.0f, 1, 3, nullptr);
    tower.m_shopNumber = 1;
    tower.setSubLevel(0, 0);
    // The text holds kind, value, steps, rank, a flag, the shop number and the path, closed by a
    // semicolon. Only these 14 characters are compared, because the commander's text follows them.
    EXPECT_EQ(tower.toString().substr(0, 14), "2 0 1 3 0 1 0;");

    cHeroTowerProperties path;
    path.setSubLevel(2, 1);
    // The two levels before it have no choice and are written as a slash each, so that the 1 keeps
    // its position. Such levels read back as -1, and so does a level past the end.
    EXPECT_EQ(path.m_path, "//1");
    EXPECT_EQ((std::vector<int>{path.getSubLevel(0), path.getSubLevel(1), path.getSubLevel(2), path.getSubLevel(3)}),
              (std::vector<int>{-1, -1, 1, -1}));

    cHeroTowerProperties full(1, 2.75f, 2, 4, nullptr);
    full.m_path = "10";
    full.m_commander = cCommander(nullptr);
    full.m_commander.m_owner.m_fuid = "2_someone";
    full.m_commander.m_skillLevels = {3, -1, 0};
    cHeroTowerProperties copy;
    // The text form is also how whole records are compared throughout this test. The value 2.75 is
    // exact in binary, so it comes back unchanged.
    copy.fromString(full.toString().c_str());
    EXPECT_EQ(copy.toString(), full.toString());
    EXPECT_EQ(copy.m_commander.m_skillLevels, (std::vector<int>{3, -1, 0}));

    // fromString changes an existing record in place, so a copy with a known commander shows which
    // parts a shorter text leaves alone.
    cHeroTowerProperties keeps = full;
    keeps.fromString("0 1.5 0 0 0 0 01");
    EXPECT_EQ(keeps.m_path, "01");
    EXPECT_EQ(keeps.m_commander.m_owner.m_fuid, "2_someone") << "a text cut before ';' keeps the commander";
    keeps.fromString("0 1.5 0 0 0 0 ;;;;;1 0 0 0 0 0 0 ");
    EXPECT_EQ(keeps.m_commander.m_owner.m_fuid, "") << "an empty path still reads the commander";
    EXPECT_EQ(keeps.m_commander.m_kind, 1);
    keeps.fromString(nullptr);
    EXPECT_EQ(keeps.m_kind, 0);

    // Each number held within its range; a flag past 0..1 is damage and leaves the record.
    struct sHeld
    {
        const char* text;
        bool read;
        int kind;
        float value;
        int steps, rank;
        unsigned shop;
    };
    // The first text lies below every range: the kind stops at -1, which is allowed, and the
    // others at 0. The second lies above and gives the most of each. In the third only the flag is
    // bad, a 2, and nothing of the text is taken over.
    for (const sHeld& c : {sHeld{"-5 -1 -2 -3 0 -1 0;", true, -1, 0.0f, 0, 0, 0u},
                           sHeld{"99999 1e30 99999999999 2147483648 1 4294967296 0;", true, cHeroRecord::kMostRoot,
                                 cHeroRecord::kMostValue, cHeroRecord::kMostDepth, cHeroRecord::kMostLevels, readRanges::kMostWorldNumber},
                           sHeld{"1 2 3 4 2 5 0;", false, 7, 7.0f, 7, 7, 7u}})
    {
        // The record starts with 7 everywhere, a value none of the texts contains, so an untouched
        // field can be recognised.
        cHeroTowerProperties held(7, 7.0f, 7, 7, nullptr);
        held.m_shopNumber = 7;
        EXPECT_EQ(held.fromString(c.text), c.read) << c.text;
        // All five fields are compared at once as doubles, which hold 32-bit integers and floats
        // exactly.
        EXPECT_EQ((std::vector<double>{double(held.m_kind), held.m_value, double(held.m_steps), double(held.m_rank), double(held.m_shopNumber)}),
                  (std::vector<double>{double(c.kind), c.value, double(c.steps), double(c.rank), double(c.shop)}))
            << c.text;
    }

    EXPECT_EQ(cHeroTowerProperties(1, 0, 0, 4, nullptr).getTotalLevel(), 4) << "steps 0: the rank";
    cHeroTowerProperties levelled(0, 0, 2, 1, nullptr);
    levelled.m_path = "1";
    getGameState()->setInt("world_0_tower_0_level_2_max_sublevel", 2);
    // The profile value is set first and the forced load follows, since the hierarchy takes over
    // the sub-levels while loading. Path 1 leads from the root to its second child, number 2 in
    // preorder, hence level_2 in the key.
    loadTowersHierarchies(true);
    EXPECT_EQ(levelled.getTotalLevel(), 1 + 1 + 2) << "rank, the root's 1 and child 1's 2";
    levelled.m_shopNumber = 5;
    // Without a hierarchy not even the rank counts, unlike the record with steps 0 above, which
    // needs none.
    EXPECT_EQ(levelled.getTotalLevel(), 0) << "no hierarchy for that shop number";

    qmtest::cByteFile file;
    full.save(&file);
    // Saving leaves the position behind the record, so the file is wound back before reading.
    file.seek(0, Engine::kSeekSet);
    cHeroTowerProperties loaded;
    EXPECT_TRUE(loaded.readRecord(&file));
    EXPECT_EQ(loaded.toString(), full.toString());

    // Too long, cut short, or a whole record whose text does not parse (never a hero of kind 0).
    for (const std::string& bytes : {std::string("\xff\xff\xff\xff", 4), std::string("\x10\x00\x00\x00" "2 0", 7),
                                     std::string("\x01\x10\x00\x00", 4), std::string("\x01", 1),
                                     std::string("\x03\x00\x00\x00" "abc", 7), std::string("\x05\x00\x00\x00" "2 0 1", 9)})
    {
        // The record starts with a four-byte length, lowest byte first: 10 00 00 00 announces 16
        // bytes but only 3 follow, and a single byte is not even a whole length. The strings are
        // given with explicit sizes because they contain zero bytes, and each literal is split
        // after its length so that the hex escape does not swallow the characters behind it.
        qmtest::cByteFile damaged(bytes);
        // readRecord must change nothing when it fails, so the copy has to equal full afterwards.
        cHeroTowerProperties untouched = full;
        EXPECT_FALSE(untouched.readRecord(&damaged));
        EXPECT_EQ(untouched.toString(), full.toString());
    }
}

// Two files work together: game_configs.xml sets which worlds exist and their order, and
// worlds.xml adds details to them by world number. They are listed in different orders here, so a
// match by position would fail.
TEST_F(ProgressTest, CampaignConfigurationAndWorldTableLookups)
{
    dataFile("game/game_configs.xml",
             "<g><worlds><w world_number=\"3\"><r first_mission=\"1\" last_mission=\"10\"/><r first_mission=\"11\" last_mission=\"20\" purchase_name=\"pack two\"/></w>"
             "<w world_number=\"8\" is_coming_soon=\"1\"><r first_mission=\"1\" last_mission=\"10\"/><r first_mission=\"5\" last_mission=\"15\"/></w>"
             "<w world_number=\"9\"/></worlds></g>");
    dataFile("game/worlds.xml",
             "<d><worlds><a world_number=\"9\" weather_name=\"rain heavy\" shop_number=\"2\"/>"
             "<b world_number=\"3\" holiday_world=\"4\" shop_number=\"1\"/><c world_number=\"77\"/></worlds></d>");
    cGameState& state = loadState();
    const cGameConfig& config = *state.getGameConfig();
    EXPECT_EQ(config.getWorldsCount(), 3);
    // World indexes follow the file: 3, 8 and 9. An index past the end gives the last world, and
    // so does -1, which becomes the largest unsigned number.
    EXPECT_EQ(config.getWorldNumber(7), 9u);
    EXPECT_EQ(config.getWorldNumber(static_cast<unsigned>(-1)), 9u);
    // Mission 11 is the first of the second range. Only the first word of purchase_name is kept.
    EXPECT_EQ(config.getMissionRange(0, 11).purchase_name, "pack");
    EXPECT_EQ(config.getMissionRange(0, 21).first_mission, 1);
    // A mission in no range gets a range ending at 1, not the first one listed, which ends at 10.
    EXPECT_EQ(config.getMissionRange(0, 0).last_mission, 1);
    EXPECT_EQ(config.getMissionRange(1, 7).last_mission, 10) << "overlaps: the first range";
    EXPECT_TRUE(state.isWorldComingSoon(1));
    EXPECT_EQ(config.getWorldLastMission(2), 0) << "a world without ranges";
    EXPECT_EQ(state.getWorldMissionsCount(0), 20);

    ASSERT_EQ(getWorldTableSize(), 3);
    EXPECT_EQ(getWorldIndex(8), 1);
    // World 77 has an element in worlds.xml, but the table has entries only for configured worlds.
    // The answer 0 is also a valid index, so it cannot be told apart from world 3.
    EXPECT_EQ(getWorldIndex(77), 0) << "not in the configuration";
    EXPECT_EQ(getWorldHolidayKind(0), 4);
    EXPECT_EQ(getWorldShopNumber(2), 2);
    EXPECT_EQ(getWorldWeatherName(1), "") << "world 8 has no element: its own entry stays empty";
    EXPECT_EQ(getWorldWeatherName(2), "rain");
    EXPECT_EQ(getWorldHolidayKind(12), 0) << "past the end: the last world";
    // Here an index past the end gives 0, whereas getWorldNumber of the configuration gives the
    // last world's number.
    EXPECT_EQ(getWorldNumber(5), 0);
    // The lookup goes through the current world: index 0 is world 3, whose shop number is 1, and
    // the element with world_number 1 is the one found.
    state.setCurrentWorld(0);
    auto document = parse("<x><worlds><w world_number=\"1\" tag=\"one\"/><w world_number=\"2\"/></worlds></x>");
    ASSERT_NE(findNodeForCurrentWorld(document.get()), nullptr) << "shop number 1 of world index 0";
    EXPECT_EQ(findNodeForCurrentWorld(document.get())->getAttribute("tag"), L"one");
    EXPECT_EQ(findWorldNode(document.get(), 3), nullptr);
    EXPECT_EQ(findWorldNodeByIndex(document.get(), 9), nullptr);
}

TEST_F(ProgressTest, ASettingsFileKeepsTheDefaultsOfWhatItLacks)
{
    dataFile("common/app_settings.xml",
             "<s><common_settings start_coins=\"-7\" APP_SETTINGS_SAVE_VERSION_1=\"3\" supplies_4_available=\"1\""
             " APP_SETTINGS_GOD_HAND_POWER=\"\"/><worlds_settings APP_SETTINGS_HOLIDAY_4_WORLD=\"1\"/></s>");
    startServices();
    const sAppSettings& settings = getAppSettings();
    EXPECT_EQ(settings.startCoins, 0) << "a negative start is held at 0 where it is read";
    EXPECT_EQ(settings.saveVersionForWriting, 3u);
    EXPECT_EQ(settings.suppliesAvailable[4], 1u);
    EXPECT_EQ(settings.suppliesAvailable[3], 0u);
    // An attribute that is there but empty reads as 0, while one that is absent, such as the mute
    // level below, keeps its default of 1.
    EXPECT_FLOAT_EQ(settings.godHandPower, 0.0f);
    EXPECT_FLOAT_EQ(settings.musicMuteLevel, 1.0f);
    EXPECT_EQ(settings.newFriendBonus, 0u) << "a missing section";

    // The prize-box world is world 1 here: its words come from the profile.
    cGameState& state = makeState();
    state.load();
    // The value is written between two loads because the prize box words are filled from the
    // profile during load; setInt alone would not change them.
    state.setInt("prize_box_completed_in_world_1_state", 0b101101);
    state.load();
    EXPECT_EQ(*state.getPrizeBoxWord(2), 0b101101u);
    EXPECT_EQ(cGameState::countCollectedPrizeBoxes(state.getPrizeBoxWord(0)), 0) << "no prize box count set";
    EXPECT_EQ(state.getCoins(), 0) << "a negative start stores 0";

    stopState();
    stopServices();
    dataFile("common/app_settings.xml", "");
    resetAppSettings();
    startServices();
    EXPECT_EQ(getAppSettings().startCoins, 0);
}

TEST_F(ProgressTest, DefaultContentAndBotRecords)
{
    startServices();
    const sAppSettings& settings = getAppSettings();
    EXPECT_EQ(settings.achievementComplete, 100u);
    EXPECT_GT(settings.slotMovingSpeed, 0u);
    EXPECT_EQ(settings.missionSaveVersion, 3u);
    EXPECT_EQ(settings.holiday4PrizeBoxCount, 5u);
    // The five lowest bits are 10011, three of them set. The whole word has five set bits, so the
    // two above the prize box count of 5 must be left out.
    uint32_t word = 0b1110011;
    EXPECT_EQ(cGameState::countCollectedPrizeBoxes(&word), 3) << "the first five bits";

    cBotList defaults;
    EXPECT_EQ(defaults.getBots().size(), 3u);
    stopServices();
    // The list is read anew by the next cBotList. The id keeps only its first word while the name
    // keeps both, a bot without a picture has an empty one, and an empty element still counts as a
    // bot.
    dataFile("common/bots.xml", "<b><bot id=\"one two\" name=\"Two Words\"><picture_url texture=\"p.png\"/></bot>"
                                "<bot id=\"b\" email=\"e@x\"/><bot/></b>");
    startServices();
    cBotList bots;
    ASSERT_EQ(bots.getBots().size(), 3u);
    EXPECT_EQ(bots.getBots()[0].id, "one");
    EXPECT_EQ(bots.getBots()[0].name, "Two Words");
    EXPECT_EQ(bots.getBots()[0].picture, "p.png");
    EXPECT_EQ(bots.getBots()[1].picture, "");
    EXPECT_FALSE(relayBotsListResult(0, bots.getBots(), 1));
    stopServices();
    dataFile("common/bots.xml", "");
    startServices();
    EXPECT_TRUE(cBotList().getBots().empty());
}
