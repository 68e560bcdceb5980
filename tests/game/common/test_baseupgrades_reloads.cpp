// The timed base-upgrade items of branches B and D on the manual clock: remaining times, the
// acceleration for stars, the hint that gates branch D, slots outside the four, and reloads
// kept across a new run.
#include "baseupgradesfixture.h"

#include "common/bankrequests.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "common/tutorialmanager.h"

#include <limits>
#include <string>
#include <vector>

using baseupgradestest::BaseUpgradesTest;

namespace
{
    // Runs the reloads of branches B and D on a clock the cases move by hand. A reload is kept in
    // the profile as its start time in seconds, and the remaining time is worked out from that,
    // the present time and the timeout of the item's level. The fixture loads the tree and records
    // requests to the shop's bank, so each case begins with an empty list. Cases then set levels,
    // start reloads, move the clock and read a slot as a pair of ready flag and seconds.
    constexpr int64_t kMinute = 60;
    constexpr int kBranchDHint = 22;

    std::vector<std::string> s_bankRequests;
    // The handler is a plain function pointer and cannot carry an object, so the pages go to a
    // list shared by the file, which the fixture clears for each case.
    void recordBankRequest(const char* page, const char*) { s_bankRequests.emplace_back(page); }

    cTutorial* makeHint(Engine::iXML* config) { return new cTutorial(kBranchDHint, config); }

    class BaseUpgradeReloadsTest : public BaseUpgradesTest
    {
    protected:
        BaseUpgradeReloadsTest()
        {
            useTree();
            loadState();
            s_bankRequests.clear();
            setShopBankRequestHandler(&recordBankRequest);
        }
        ~BaseUpgradeReloadsTest() override
        {
            // Handler and tutorial makers are global, so they are taken back here to keep them out
            // of later cases.
            setShopBankRequestHandler(nullptr);
            clearTutorialMakers();
        }
        // Minutes become microseconds: one minute is 60 × 1000000. The argument must not be
        // negative, because the product is cast to unsigned.
        void advanceMinutes(int64_t minutes) { m_clock.advanceMicroseconds(static_cast<uint64_t>(minutes * kMinute) * 1000000u); }
        // [ready, seconds] of a slot.
        std::pair<bool, int64_t> leftB(int slot)
        {
            // Starting at -1 shows whether the query wrote anything: (false, -1) means there is no
            // item, while (false, 600) is a reload with ten minutes to go.
            int64_t seconds = -1;
            const bool ready = world0().getReloadTimeLeftB(slot, &seconds);
            return {ready, seconds};
        }
        std::pair<bool, int64_t> leftD(int slot)
        {
            int64_t seconds = -1;
            const bool ready = world0().getReloadTimeLeftD(slot, &seconds);
            return {ready, seconds};
        }
        using tLeft = std::pair<bool, int64_t>;
    };
}

TEST_F(BaseUpgradeReloadsTest, AReloadRunsOnTheWallClock)
{
    cBaseUpgradesHierarchy& tree = world0();
    // For a ready slot the seconds hold the full reload time, not 0, so the flag has to be read
    // along with them.
    EXPECT_EQ(leftB(0), tLeft(true, 10 * kMinute)) << "never started: ready";
    tree.startReloadB(0);
    EXPECT_EQ(leftB(0), tLeft(false, 10 * kMinute));
    advanceMinutes(9);
    EXPECT_EQ(leftB(0), tLeft(false, 60));
    advanceMinutes(1);
    EXPECT_EQ(leftB(0), tLeft(true, 10 * kMinute));
    // The clock now stands an hour before the start. Plain subtraction would give 70 minutes to
    // wait, but the wait is held at the item's full 10.
    m_clock.setWallSeconds(progresstest::kWallSeconds - 3600);
    EXPECT_EQ(leftB(0), tLeft(false, 10 * kMinute)) << "a clock set back waits the full time";

    // Raising the item from level 1 to 2 takes the timeout from 10 to 20 minutes and the cost from
    // 7 to 8.
    storeLevel(1, 1, 2);
    EXPECT_EQ(tree.getReloadTimeoutB(0), 20u) << "the timeout of the item's level";
    EXPECT_EQ(tree.getAccelerationCostB(0), 8);
    EXPECT_EQ(cBaseUpgradesHierarchy::getUnitsCountB(0), 4u);
}

TEST_F(BaseUpgradeReloadsTest, SlotsWithoutAnItemAnswerAsMissing)
{
    cBaseUpgradesHierarchy& tree = world0();
    int64_t seconds = -1;
    EXPECT_FALSE(tree.getReloadTimeLeftB(0, nullptr));
    // Slot 1 is locked, slot 3 lies past the end of the chain, -1 and 4 are no slots.
    struct sCase
    {
        int slot;
        bool ready;
        unsigned timeout;
        int cost, level;
        unsigned units;
        bool accelerated;
    };
    // Slot 3 differs from the others without an item: it answers ready, with 1 for timeout, cost,
    // level and units, and its acceleration succeeds. The locked slot 1 and the two numbers
    // outside the range give the same missing answers as each other.
    for (const sCase& s : {sCase{1, false, 1, -1, 0, 0, false}, sCase{3, true, 1, 1, 1, 1, true}, sCase{-1, false, 1, -1, 0, 0, false},
                           sCase{4, false, 1, -1, 0, 0, false}})
    {
        // With no stars at all, a true result from the acceleration shows that a ready slot asks
        // for no payment.
        getGameState()->setStars(0);
        EXPECT_EQ(tree.getReloadTimeLeftB(s.slot, &seconds), s.ready) << s.slot;
        EXPECT_EQ(tree.getReloadTimeoutB(s.slot), s.timeout) << s.slot;
        EXPECT_EQ(tree.getAccelerationCostB(s.slot), s.cost) << s.slot;
        EXPECT_EQ(cBaseUpgradesHierarchy::getLevelB(s.slot), s.level) << s.slot;
        EXPECT_EQ(cBaseUpgradesHierarchy::getUnitsCountB(s.slot), s.units) << s.slot;
        EXPECT_EQ(tree.accelerateReloadB(s.slot, true), s.accelerated) << s.slot;
        EXPECT_EQ(getGameState()->getStars(), 0) << "nothing is charged";
    }
    // None of the queries wrote the time, not even the one that answered ready for slot 3.
    EXPECT_EQ(seconds, -1);
    EXPECT_TRUE(s_bankRequests.empty());

    // Starting slots outside the four writes nowhere: every reload stays over.
    for (int slot : {-1, 4, 5, 100})
    {
        tree.startReloadB(slot);
        tree.startReloadD(slot);
    }
    // The first item of D has to be bought before its slot can answer ready.
    storeLevel(3, 1, 1);
    EXPECT_TRUE(leftB(0).first);
    EXPECT_TRUE(leftD(0).first);
    // The profile must not gain entries for slots that do not exist.
    EXPECT_FALSE(getGameState()->hasLongLong("baseupgrade_B_4_level_time"));
    EXPECT_FALSE(getGameState()->hasLongLong("baseupgrade_D_-1_level_time"));
}

TEST_F(BaseUpgradeReloadsTest, AccelerationPaysStarsAndIsSaved)
{
    cBaseUpgradesHierarchy& tree = world0();
    cGameState& state = *getGameState();
    tree.startReloadB(0);
    // The acceleration costs 7 stars. A refused one charges nothing and leaves the reload running.
    state.setStars(6);
    EXPECT_FALSE(tree.accelerateReloadB(0, true)) << "one star short";
    EXPECT_EQ(s_bankRequests, std::vector<std::string>{"buy_page"});
    EXPECT_EQ(state.getStars(), 6);
    EXPECT_FALSE(leftB(0).first);
    EXPECT_FALSE(tree.accelerateReloadB(0, false));
    EXPECT_EQ(s_bankRequests.size(), 1u) << "outside the shop the request goes to the bank itself";

    state.setStars(7);
    EXPECT_TRUE(tree.accelerateReloadB(0, true));
    EXPECT_EQ(state.getStars(), 0);
    EXPECT_EQ(leftB(0), tLeft(true, 10 * kMinute));
    // Acceleration does not clear the reload but moves its start back by the whole timeout, here
    // 600 seconds, so the normal time check finds it over.
    EXPECT_EQ(state.getLongLong("baseupgrade_B_0_level_time", -1), progresstest::kWallSeconds - 10 * kMinute);

    // At 100 seconds the start moved back by 600 would be -500, and the stored value is held at 0.
    m_clock.setWallSeconds(100);
    storeLevel(3, 1, 1);
    tree.startReloadD(0);
    state.setStars(10);
    EXPECT_EQ(tree.getAccelerationCostD(0), 4);
    EXPECT_TRUE(tree.accelerateReloadD(0, false));
    EXPECT_EQ(state.getLongLong("baseupgrade_D_0_level_time", -1), 0) << "a time below the timeout stores 0";

    // Of the 10 stars 4 were paid. The case never saves by itself, so the 6 found in the new run
    // were saved along with the acceleration.
    cGameState& again = restart();
    EXPECT_EQ(again.getStars(), 6) << "the payment was saved";
    EXPECT_EQ(again.getLongLong("baseupgrade_B_0_level_time", -1), progresstest::kWallSeconds - 10 * kMinute);
}

TEST_F(BaseUpgradeReloadsTest, AReloadGoesOnAcrossANewRun)
{
    storeLevel(3, 1, 2);
    getGameState()->save();
    world0().startReloadD(0);
    world0().startReloadB(0);
    // No save follows the two starts in this case, yet both times must be there in the new run.
    restart();
    advanceMinutes(5);
    EXPECT_EQ(leftD(0), tLeft(false, 15 * kMinute)) << "twenty minutes at level 2, five gone";
    EXPECT_EQ(leftB(0), tLeft(false, 5 * kMinute));

    // Damaged start times: one from the far past is over, one from the far future waits.
    getGameState()->setLongLong("baseupgrade_B_0_level_time", std::numeric_limits<int64_t>::min());
    getGameState()->setLongLong("baseupgrade_D_0_level_time", std::numeric_limits<int64_t>::max());
    getGameState()->save();
    restart();
    EXPECT_EQ(leftB(0), tLeft(true, 10 * kMinute));
    EXPECT_EQ(leftD(0), tLeft(false, 20 * kMinute));
}

TEST_F(BaseUpgradeReloadsTest, TheBranchDHintGatesItsItems)
{
    cBaseUpgradesHierarchy& tree = world0();
    cTutorialManager& tutorials = *getTutorialManager();
    // Node number 2 of branch 3 is the root's second child, which is slot 1.
    storeLevel(3, 2, 1);
    // d0 available (level 0), d1 bought (level 1).

    // Never shown: the reload follows the normal rule, the bonuses already the hint's.
    EXPECT_FALSE(tutorials.isShown(kBranchDHint));
    EXPECT_EQ(leftD(1), tLeft(true, 10 * kMinute));
    EXPECT_FALSE(tree.getReloadTimeLeftD(0, nullptr));
    EXPECT_EQ(leftD(0), tLeft(false, -1)) << "level 0 is no item";
    // Before the hint is done its rule lets only slot 0 give a bonus, so the bought item of slot 1
    // gives none and slot 0 answers with 0.1 although its level is 0.
    EXPECT_EQ(cBaseUpgradesHierarchy::getBonusDamagePercentD(1), 0.0f);
    EXPECT_FLOAT_EQ(cBaseUpgradesHierarchy::getBonusDamagePercentD(0), 0.1f) << "level 0 counts as the first";
    EXPECT_EQ(tree.getReloadTimeoutD(1), 1u);

    // Shown and not done: only slot 0, at its first level.
    setTutorialMaker(kBranchDHint, &makeHint);
    ASSERT_NE(tutorials.createTutorial(kBranchDHint), nullptr);
    // The two slots change places: the bought d1 now answers as missing, and d0 is ready with the
    // ten minutes of its first level.
    EXPECT_EQ(leftD(1), tLeft(false, -1));
    EXPECT_EQ(leftD(0), tLeft(true, 10 * kMinute));
    EXPECT_EQ(tree.getReloadTimeoutD(0), 10u);
    EXPECT_EQ(tree.getAccelerationCostD(0), -1) << "the acceleration keeps the normal rule";

    // Done: the normal rule everywhere.
    tutorials.setDone(kBranchDHint, true);
    // With the hint done the levels decide again: d1 gives its own 0.25, and d0 at level 0 gives
    // nothing.
    EXPECT_FLOAT_EQ(cBaseUpgradesHierarchy::getBonusDamagePercentD(1), 0.25f);
    EXPECT_FLOAT_EQ(cBaseUpgradesHierarchy::getBonusAspdPercentD(1), 0.5f);
    EXPECT_EQ(cBaseUpgradesHierarchy::getBonusDamagePercentD(0), 0.0f);
    EXPECT_EQ(leftD(0), tLeft(false, -1));

    // The statics read world 0 whatever the current world.
    ASSERT_NE(getBaseUpgradesHierarchy(1), nullptr);
    // Only world 1's item is raised and world 1 made current, so a bonus other than 0 would mean
    // the query had followed the current world.
    getBaseUpgradesHierarchy(1)->getRoot(3)->getChild(0)->setLevel(1);
    getGameState()->setCurrentWorld(1);
    EXPECT_EQ(cBaseUpgradesHierarchy::getBonusDamagePercentD(0), 0.0f);
    // Raising the same item in world 0 does change the answer, to the 0.3 of level 3.
    world0().getRoot(3)->getChild(0)->setLevel(3);
    EXPECT_FLOAT_EQ(cBaseUpgradesHierarchy::getBonusDamagePercentD(0), 0.3f);
}
