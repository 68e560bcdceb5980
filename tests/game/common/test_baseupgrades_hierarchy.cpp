// The base-upgrades hierarchy: the tree and its values read from the file, the price sums and
// ancestor completion, the player's levels from the profile, the world map and the default
// content.
#include "baseupgradesfixture.h"

#include "common/profilekeys.h"
#include "common/readranges.h"
#include "xml/xml.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

using baseupgradestest::BaseUpgradesTest;

// Loads trees from small XML texts and checks the nodes, sums and levels that come out. A node is
// reached by its branch and a path of child indexes, so an empty path is the root and {0, 0} its
// first grandchild. A level of -1 is locked, 0 is open but not bought, and a node is complete one
// past its top sub-level. Levels are read from the profile when the trees are loaded, so the cases
// prepare file and profile first and load afterwards. Later cases swap the file for one without
// upgrades, the default content or extreme numbers.
TEST_F(BaseUpgradesTest, TheTreeAndItsValuesFollowTheFile)
{
    useTree();
    loadState();
    cBaseUpgradesHierarchy& tree = world0();
    EXPECT_EQ(tree.getRootCount(), 4) << "a fifth root is ignored";
    EXPECT_EQ(tree.getRoot(4), nullptr);
    EXPECT_EQ(tree.getRoot(-1), nullptr);
    cBaseUpgradeNode* c = node(2, {});
    EXPECT_NE(c->getChild(3), nullptr);
    EXPECT_EQ(c->getChild(4), nullptr) << "a fifth child is ignored";
    EXPECT_EQ(c->getChild(0)->getBranch(), 2);
    EXPECT_EQ(node(0, {0, 0})->getDepth(), 2);

    cBaseUpgradeNode* b2 = node(1, {0, 0});
    EXPECT_EQ((std::vector<unsigned>{b2->getReloadTimeout(0), b2->getReloadTimeout(1), b2->getReloadTimeout(2)}),
              (std::vector<unsigned>{5, 10, 10})) << "a short list keeps the defaults after it";
    cBaseUpgradeNode* a1 = node(0, {0});
    // The prices are 10, 20 and 30, so index 3 reads the 10 of index 0 again.
    EXPECT_EQ(a1->getPrice(3), a1->getPrice(0)) << "indexes wrap";
    EXPECT_EQ(a1->getPrice(2), 30);

    // Defaults of a bare node.
    cBaseUpgradeNode* bare = node(2, {1});
    EXPECT_EQ(bare->getAccelerationCoinCost(0), 10);
    EXPECT_EQ(bare->getReloadTimeout(1), 10u);
    EXPECT_EQ(bare->m_distance[2], 250);
    EXPECT_FLOAT_EQ(bare->getBonusDamagePercent(0), 0.05f) << "a fraction: five percent";
    EXPECT_FLOAT_EQ(bare->getBonusAspdPercent(2), 0.05f);
    EXPECT_EQ(bare->getMaxSubLevel(), 1);
    EXPECT_FLOAT_EQ(bare->getHitCoefficient(2, 10), 1.0f);

    struct sSlowCase
    {
        int kind, index;
        float slow, time, probability;
    };
    // Where no slow applies the answer is neutral: factor 1, no time, no probability. Kind 1 at
    // index 1 slows to 0.6 for a time of 3 with probability 1.
    for (const sSlowCase& s : {sSlowCase{0, 0, 1.0f, 0.0f, 0.0f}, sSlowCase{0, 2, 1.0f, 0.0f, 0.0f}, sSlowCase{1, 1, 0.6f, 3.0f, 1.0f},
                               sSlowCase{5, 2, 0.7f, 4.0f, 1.0f}})
    {
        // The outputs start at -1, which no case expects, so a value left unwritten fails the
        // comparison.
        float slow = -1, time = -1, probability = -1;
        c->getSlow(s.kind, s.index, slow, time, probability);
        EXPECT_EQ((std::vector<float>{slow, time, probability}), (std::vector<float>{s.slow, s.time, s.probability}))
            << "kind " << s.kind << " index " << s.index;
    }
    EXPECT_FLOAT_EQ(c->getHitCoefficient(1, 2), 3.0f);
    // Past the listed coefficients the answer is 1, the same neutral factor a bare node gives.
    EXPECT_FLOAT_EQ(c->getHitCoefficient(1, 3), 1.0f);
    EXPECT_FLOAT_EQ(node(0, {})->getExperienceForLevel(0), 0.0f) << "a root has no parent";
    EXPECT_FLOAT_EQ(a1->getExperienceForLevel(2), 6.0f);
    EXPECT_FLOAT_EQ(node(0, {0, 0})->getExperienceForLevel(0), 7.0f) << "the parent's at its top sub-level";

    // 101 × 1.5 is 151.5, and the price is rounded up.
    EXPECT_EQ(tree.getHeroBaseUpgradePrice(0), 152) << "ceil(101 × 1.5)";
    EXPECT_EQ(tree.getHeroBaseUpgradePrice(4), 0);
}

TEST_F(BaseUpgradesTest, PriceSumsAndAncestorCompletion)
{
    useTree();
    loadState();
    cBaseUpgradeNode* a1 = node(0, {0});
    cBaseUpgradeNode* a2 = node(0, {0, 0});
    struct sCoinCase
    {
        int a1Level, a2Level;
        bool fromCurrent;
        int total;
    };
    // The coin prices are 1, 2, 4 for a1 and 8, 16, 32 for a2. With fromCurrent the node's own
    // levels from its present one to the top are summed, otherwise just its first; the parent's
    // unbought levels are added in both cases. For a1 at 2 and a2 at 1 that is 16 + 32 + 4 = 52,
    // or 8 + 4 = 12 without fromCurrent. Level -1 counts from the first price, as 0 does, and a
    // complete a2 at 3 adds nothing of its own.
    for (const sCoinCase& s : {sCoinCase{2, 1, true, 16 + 32 + 4}, sCoinCase{2, 1, false, 8 + 4}, sCoinCase{2, -1, true, 8 + 16 + 32 + 4},
                               sCoinCase{0, 3, true, 1 + 2 + 4}, sCoinCase{-1, 0, false, 8 + 1 + 2 + 4}})
    {
        a1->setLevel(s.a1Level);
        a2->setLevel(s.a2Level);
        EXPECT_EQ(a2->getTotalCoinPrice(s.fromCurrent), s.total) << s.a1Level << " " << s.a2Level << " " << s.fromCurrent;
    }
    struct sPriceCase
    {
        cBaseUpgradeNode* node;
        int last, total;
    };
    // The sum runs from the first price up to and including index last, plus the full price of
    // every ancestor, whatever has been bought. A negative last counts as 0. For a1 with last 7,
    // eight prices are added: 60 + 60 + 10 + 20 = 150, then 101 for the root. For a2 the whole of
    // a1, 60, comes on top.
    for (const sPriceCase& s : {sPriceCase{a1, 0, 10 + 101}, sPriceCase{a1, -3, 10 + 101}, sPriceCase{a1, 1, 30 + 101},
                                sPriceCase{a1, 2, 60 + 101}, sPriceCase{a1, 7, 150 + 101} /* indexes wrap, as every level's price */,
                                sPriceCase{a2, 0, 100 + 60 + 101}})
        EXPECT_EQ(s.node->getTotalPrice(s.last), s.total) << s.last;

    // Buying D's single-level item completes the root, which opens the locked siblings.
    cBaseUpgradeNode* d = node(3, {});
    for (int i = 0; i < 4; ++i)
        d->getChild(i)->setLevel(-1);
    // The root is open but not bought, so completing it has to raise it from 0 to 1.
    d->setLevel(0);
    d->getChild(1)->completeAncestors(false);
    EXPECT_EQ(d->getLevel(), 1);
    EXPECT_EQ((std::vector<int>{d->getChild(0)->getLevel(), d->getChild(1)->getLevel(), d->getChild(2)->getLevel()}),
              (std::vector<int>{0, 0, 0}));
    a1->setLevel(-1);
    a2->setLevel(-1);
    // Both ancestors end one past their top sub-level: the root at 1, and a1 with its three levels
    // at 3. In this branch a2 goes from locked straight to 1, while the items of branch 3 above
    // opened at 0.
    a2->completeAncestors(false);
    EXPECT_EQ((std::vector<int>{node(0, {})->getLevel(), a1->getLevel(), a2->getLevel()}), (std::vector<int>{1, 3, 1}));
}

TEST_F(BaseUpgradesTest, LevelsComeFromTheProfileWithTheirCorrectionsWrittenBack)
{
    useTree();
    cGameState& state = loadState();
    // The number counts nodes within a branch: 2 is the grandchild {0, 0} in branches 0 and 1, but
    // the second child {1} in branch 3.
    auto key = [](int branch, int number) { return formatProfileKey3(kKeyBaseUpgradeLevel, 0, branch, number); };
    struct sCase
    {
        int branch, number;
        std::initializer_list<int> path;
        int level, stored;
    };
    // In a new profile every root is bought. The first child starts at 1 in branches 0 and 1 and
    // at 0 in branches 2 and 3, and the grandchildren stay locked.
    const sCase fresh[] = {
        {0, 0, {}, 1, 1},      {0, 1, {0}, 1, 1},       {0, 2, {0, 0}, -1, -1}, {1, 0, {}, 1, 1},
        {1, 1, {0}, 1, 1},     {1, 2, {0, 0}, -1, -1},  {2, 1, {0}, 0, 0},      {3, 1, {0}, 0, 0},
        {3, 2, {1}, 0, 0},     {2, 0, {}, 1, 1},
    };
    for (const sCase& s : fresh)
    {
        EXPECT_EQ(node(s.branch, s.path)->getLevel(), s.level) << "fresh: branch " << s.branch << " node " << s.number;
        // The profile is compared as well as the node, because a corrected level must be written
        // back under its key.
        EXPECT_EQ(state.getInt(key(s.branch, s.number), -1), s.stored) << "fresh: branch " << s.branch << " node " << s.number;
    }

    // The values 0, 0 and -5 are below what these nodes may have and are raised to 1, 1 and 0. The
    // 2 and the 3 are valid and must come through unchanged.
    for (const auto& [branch, number, level] : std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {0, 1, 0}, {0, 2, 2}, {1, 1, 3}, {3, 1, -5}})
        state.setInt(key(branch, number), level);
    // Changing the profile does not touch nodes already loaded, so the levels are read again here.
    world0().loadLevels(0);
    const sCase stored[] = {
        {0, 0, {}, 1, 1}, {0, 1, {0}, 1, 1}, {0, 2, {0, 0}, 2, 2}, {1, 1, {0}, 3, 3}, {3, 1, {0}, 0, 0},
    };
    for (const sCase& s : stored)
    {
        EXPECT_EQ(node(s.branch, s.path)->getLevel(), s.level) << "stored: branch " << s.branch << " node " << s.number;
        EXPECT_EQ(state.getInt(key(s.branch, s.number), -1), s.stored) << "stored: branch " << s.branch << " node " << s.number;
    }
}

TEST_F(BaseUpgradesTest, TheWorldMapFollowsTheFileAndSurvivesItsAbsence)
{
    useTree();
    std::string worlds = qmtest::readFile(qmtest::sourcePath("../data/game/worlds.xml"));
    const std::string second = "world_number=\"1\" holiday_world=\"0\" weather_name=\"\" shop_number=\"0\"";
    // Without a match the replace below would start at npos and throw, so a changed world file
    // stops the case here with a clear failure.
    ASSERT_NE(worlds.find(second), std::string::npos);
    // World 1 gets shop number 1 in place of 0; otherwise both worlds would lead to the same
    // hierarchy.
    worlds.replace(worlds.find(second), second.size(), "world_number=\"1\" holiday_world=\"0\" weather_name=\"\" shop_number=\"1\"");
    dataFile("game/worlds.xml", worlds);
    cGameState& state = loadState();
    ASSERT_NE(getBaseUpgradesHierarchy(1), nullptr);
    EXPECT_EQ(getCurrentBaseUpgradesHierarchy(), getBaseUpgradesHierarchy(0));
    state.setCurrentWorld(1);
    EXPECT_EQ(getCurrentBaseUpgradesHierarchy(), getBaseUpgradesHierarchy(1)) << "the current world's shop number";
    EXPECT_EQ(state.getInt("world_1_baseupgrade_3_level_0_max_sublevel", -1), 2) << "each world's levels under its number";
    EXPECT_EQ(getBaseUpgradesHierarchy(2), nullptr);

    // A profile change rebuilds the map with the new profile's levels.
    state.setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 0, 2), 3);
    // The stored 3 is not seen yet, since nodes keep the level they were loaded with.
    EXPECT_EQ(node(0, {0, 0})->getLevel(), -1);
    loadBaseUpgradesHierarchies(true);
    EXPECT_EQ(node(0, {0, 0})->getLevel(), 3);

    // Without "base_upgrades" every query answers as missing; without the file there is no map.
    stopState();
    stopServices();
    useTree("<h><worlds><world world_number=\"0\"><other/></world></worlds></h>");
    loadState();
    cBaseUpgradesHierarchy& empty = world0();
    // A query that finds no item must leave the caller's variable alone; -7 is a value no query
    // would write.
    int64_t seconds = -7;
    EXPECT_EQ(empty.getRoot(0), nullptr);
    EXPECT_FALSE(empty.getReloadTimeLeftB(0, &seconds));
    EXPECT_FALSE(empty.getReloadTimeLeftD(0, &seconds));
    EXPECT_EQ(seconds, -7);
    // A missing item answers with a timeout of 1 and a cost of -1, so neither can be taken for a
    // free or instant reload.
    EXPECT_EQ(empty.getReloadTimeoutB(0), 1u);
    EXPECT_EQ(empty.getAccelerationCostD(0), -1);
    EXPECT_FALSE(empty.accelerateReloadB(0, false));
    EXPECT_EQ(cBaseUpgradesHierarchy::getLevelB(0), 0);
    EXPECT_EQ(cBaseUpgradesHierarchy::getBonusDamagePercentD(0), 0.0f);
    EXPECT_EQ(empty.getHeroBaseUpgradePrice(0), 0);
    stopState();
    stopServices();
    dataFile("game/base_upgrades_hierarchy.xml", "");
    loadState();
    EXPECT_EQ(getBaseUpgradesHierarchy(0), nullptr);
    // The static queries have no hierarchy to look at here and must still answer, with 0.
    EXPECT_EQ(cBaseUpgradesHierarchy::getUnitsCountB(0), 0u);
}

TEST_F(BaseUpgradesTest, TheDefaultContentGivesANewProfileItsFirstItems)
{
    useTree("");
    loadState();
    cBaseUpgradesHierarchy& tree = world0();
    ASSERT_EQ(tree.getRootCount(), 4);
    EXPECT_EQ(getCurrentBaseUpgradesHierarchy(), &tree);
    for (int branch = 0; branch < 4; ++branch)
        EXPECT_EQ(tree.getRoot(branch)->getLevel(), tree.getRoot(branch)->getMaxSubLevel() + 1) << "root " << branch << " bought";
    EXPECT_EQ(node(0, {0})->getLevel(), 1);
    EXPECT_EQ(node(1, {0})->getLevel(), 1);
    EXPECT_EQ(node(0, {0, 0, 0})->getDepth(), 3) << "mine, energy wire, dome";
    EXPECT_EQ(node(0, {0, 0, 0})->getChild(0), nullptr);
    EXPECT_EQ(node(1, {0, 0, 0})->getChild(0)->getChild(0), nullptr) << "four reinforcements";
    EXPECT_EQ(cBaseUpgradesHierarchy::getLevelB(0), 1);
    EXPECT_GT(cBaseUpgradesHierarchy::getUnitsCountB(0), 0u);
    EXPECT_EQ(tree.getRoot(2)->getChild(0), nullptr) << "branch C is a root only";
    // Branch D holds its four items side by side as children of the root, unlike the chains of A
    // and B.
    for (int slot = 0; slot < 4; ++slot)
    {
        const cBaseUpgradeNode* item = node(3, {slot});
        for (int index = 0; index < 3; ++index)
        {
            EXPECT_LE(item->getBonusDamagePercent(index), 1.0f) << "fractions, not percents";
            EXPECT_LE(item->getBonusAspdPercent(index), 1.0f);
            EXPECT_GT(item->getReloadTimeout(index), 0u);
        }
        EXPECT_FALSE(item->getIconName().empty());
    }
}

// The trace reads its switch once per process: the case runs in a fresh one with it on.
TEST(BaseUpgradesTrace, AFifthChildIsReportedToTheTrace)
{
    // The threadsafe style runs the test program anew for the child. A merely forked child would
    // inherit a switch that an earlier case had already caused to be read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the fourth child exists and the fifth does not, so one check
    // covers the tree and the other the message on the error stream.
    EXPECT_EXIT(
        {
            setenv("QUILLMARCH_TRACE", "1", 1);
            const std::string text = "<w><base_upgrades><a><n/><n/><n/><n/><n/></a></base_upgrades></w>";
            Engine::cXML document(text.data(), text.size());
            cBaseUpgradesHierarchy hierarchy(&document);
            std::exit(hierarchy.getRoot(0)->getChild(3) && !hierarchy.getRoot(0)->getChild(4) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), ::testing::HasSubstr("(WW) Too many nodes in base_upgrades_hierarchy.xml"));
}

// A node may have any number of sub-levels up to a bound, each sold at its own price; prices at
// the ends of the int range are held within 0 and the most amount, and never pay the player.
TEST_F(BaseUpgradesTest, LevelCountsAndPricesAreReadWhole)
{
    // Node a is well formed, with five prices for four levels. Below it, a1 to a3 carry numbers at
    // or beyond the limits, each of which must be held in range while reading.
    useTree("<base_upgrades_hierarchy><worlds><world world_number=\"0\"><base_upgrades>"
            "<a price=\"1,2,3,4,5\" price_shop=\"9,8,7,6\" sub_levels=\"4\">"
            "<a1 price=\"-2147483648,2147483647\" price_shop=\"-5,-2147483648\" coin_price=\"-3\" acceleration_coin_cost=\"-9\" sub_levels=\"2147483647\">"
            "<a2 sub_levels=\"-2147483648\"/><a3 sub_levels=\"65536\"/></a1></a>"
            "</base_upgrades></world></worlds></base_upgrades_hierarchy>");
    loadState();
    cBaseUpgradeNode* a = node(0, {});
    EXPECT_EQ(a->getMaxSubLevel(), 3) << "four levels";
    EXPECT_EQ((std::vector<int>{a->m_shopPrice[0], a->m_shopPrice[3]}), (std::vector<int>{9, 6})) << "the fourth level has its own price";
    EXPECT_EQ(a->getTotalPrice(3), 1 + 2 + 3 + 4);
    // The index is not held at the node's own top level: one past it still adds the fifth price,
    // 5, giving 15.
    EXPECT_EQ(a->getTotalPrice(a->getMaxSubLevel() + 1), 1 + 2 + 3 + 4 + 5);

    cBaseUpgradeNode* a1 = node(0, {0});
    EXPECT_EQ(a1->getMaxSubLevel(), cUpgradeNodeValues::kMostSubLevels - 1) << "held at the most levels a node has";
    EXPECT_EQ((std::vector<int>{a1->m_shopPrice[0], a1->m_shopPrice[1], a1->m_price[0]}), (std::vector<int>{0, 0, 0})) << "held at 0";
    EXPECT_EQ(a1->getTotalCoinPrice(false), 0);
    EXPECT_EQ(a1->getAccelerationCoinCost(0), 0);
    // The index is held at the last of a hundred levels, 99. In the repeating list 0, most, 0 the
    // middle value falls on 1, 4, up to 97, which is 33 times. The parent adds its own four
    // levels, 10, and not its fifth price.
    EXPECT_EQ(a1->getTotalPrice(INT_MAX), 33 * readRanges::kMostAmount + (1 + 2 + 3 + 4))
        << "a hundred levels over the wrapping list of 0, the most amount and 0, with the parent's";
    // A negative count is held at no levels, which makes the top index -1. Subtracting one from
    // the raw smallest int would overflow.
    EXPECT_EQ(node(0, {0, 0})->getMaxSubLevel(), -1);
    EXPECT_EQ(node(0, {0, 1})->getMaxSubLevel(), cUpgradeNodeValues::kMostSubLevels - 1);
}
