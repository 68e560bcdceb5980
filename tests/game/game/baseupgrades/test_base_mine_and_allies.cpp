// The base mine's trigger and blasts, and the allied units against the enemies: tanks halting to
// shell them, allied gunners halting to fire (and holding it at a carrier's wreck), and the dome
// sparing the base an aircraft's hit.
#include "baseupgradeskit.h"

#include "game/constructions/basemine.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/tankbase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    using baseupgradestest::BaseUpgradesTest;

    // The mine's place on the road is shared state: layMine must run before enemyAt, since until
    // then m_mineIndex is 0 and units would be put at the road's start.
    class BaseMineTest : public BaseUpgradesTest
    {
    protected:
        // The mine of depth 1 placed and landed; its spline index on the main road.
        cBaseMine* layMine()
        {
            // Depth 1 buys the root and the mine node under it, so the mine is the construction
            // the manager holds after one frame.
            begin(1);
            battle();
            auto* mine = dynamic_cast<cBaseMine*>(m_upgrades->getConstruction());
            EXPECT_NE(mine, nullptr);
            // The 250 matches the distance of the mine's node in the tree, counted back from the
            // last point, whose index is the count minus 1.
            m_mineIndex = static_cast<float>(road()->getPointsCount() - 1 - 250);
            return mine;
        }
        cEnemyBase* enemyAt(int id, float indexOffset)
        {
            cEnemyBase* unit = enemies().spawnUnit(id, 0xFFFFFFFF, 0, m_mineIndex + indexOffset);
            EXPECT_NE(unit, nullptr);
            return unit;
        }
        // The log grows from the clear in begin, so this is a running total of blasts and not
        // those of the last frame.
        size_t blasts() const { return logOf("sound mine_sound").size(); }

        float m_mineIndex = 0.0f;
    };
}

TEST_F(BaseMineTest, ItWaitsItsReloadAndIgnoresTheAircraftKinds)
{
    cBaseMine* mine = layMine();
    ASSERT_NE(mine, nullptr);
    cEnemyBase* six = enemyAt(6, 0.0f);
    cEnemyBase* seven = enemyAt(7, 0.0f);
    cEnemyBase* soldier = enemyAt(0, 0.0f);
    // With the frame spent in layMine this makes 56 frames, short of the 60 that a reload of 1 s
    // takes; the next 10 pass that mark but end well before a second reload.
    battle(55);
    EXPECT_EQ(blasts(), 0u) << "not armed in its first second";
    battle(10);
    EXPECT_EQ(blasts(), 1u);
    EXPECT_FLOAT_EQ(soldier->getHealth(), 950.0f);
    // Both stand on the mine's very spot, so the soldier's trigger must not hurt them either. They
    // walk as infantry here, so it is the id that spares them, not the kind.
    EXPECT_FLOAT_EQ(six->getHealth(), 1000.0f);
    EXPECT_FLOAT_EQ(seven->getHealth(), 1000.0f);
    EXPECT_EQ(logOf("effect mine_blast").size(), 1u);
}

TEST_F(BaseMineTest, ThreeChargesGiveThreeBlastsAReloadApartThenItIsUsedUp)
{
    cBaseMine* mine = layMine();
    ASSERT_NE(mine, nullptr);
    cEnemyBase* soldier = enemyAt(0, 0.0f);
    std::vector<int> frames;
    // Three blasts at least 60 frames apart fit well within 300 frames, and the time left over
    // would show a fourth.
    for (int i = 0; i < 60 * 5; ++i)
    {
        const size_t before = blasts();
        battle();
        if (blasts() > before)
            frames.push_back(i);
        if (blasts() == 1 && frames.size() == 1)
        {
            constructions().draw(0);
            EXPECT_TRUE(mine->isChargeBarShown()) << "2 of 3 charges left";
        }
    }
    ASSERT_EQ(frames.size(), 3u);
    // Only a lower bound: the reload sets the shortest gap between blasts.
    EXPECT_GE(frames[1] - frames[0], 60);
    EXPECT_GE(frames[2] - frames[1], 60);
    EXPECT_TRUE(mine->isDestroyed());
    EXPECT_TRUE(constructions().holdsBaseConstruction(mine)) << "a used-up mine stays listed until the clear";
    // Three blasts of 50 each: 1000 - 150 = 850.
    EXPECT_FLOAT_EQ(soldier->getHealth(), 850.0f);
}

TEST_F(BaseMineTest, UnitsInTheDamageRadiusAreHitWhenAnotherTriggersIt)
{
    cBaseMine* mine = layMine();
    ASSERT_NE(mine, nullptr);
    constructions().draw(0);
    EXPECT_FALSE(mine->isChargeBarShown()) << "full charges show no bar";
    // 60 points along the road is within the blast's reach but well beyond the trigger of 10.
    cEnemyBase* near = enemyAt(0, 60.0f);
    // Two seconds outlast the reload, so the mine is armed and silent only for want of a trigger;
    // that is why a single frame is enough once the second soldier stands on it.
    battle(120);
    EXPECT_EQ(blasts(), 0u) << "outside the trigger circle";
    cEnemyBase* over = enemyAt(0, 0.0f);
    battle();
    EXPECT_EQ(blasts(), 1u);
    EXPECT_FLOAT_EQ(near->getHealth(), 950.0f);
    EXPECT_FLOAT_EQ(over->getHealth(), 950.0f);
}

TEST_F(BaseUpgradesTest, AnEnemyTankHaltsToShellAnAlliedUnitInRangeAndDrivesOnAfterIt)
{
    begin(0);
    m_upgrades->enqueueUnits(0, 1, 1);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);
    cBU_Trooper* ally = m_upgrades->getUnits().front();
    // Less health shortens the wait: 30 is three shells at their power of 10, where 100 would be
    // ten.
    ally->setHealth(30.0f);
    const float last = static_cast<float>(road()->getPointsCount() - 1);
    auto* tank = dynamic_cast<cTankBase*>(enemies().spawnUnit(2, 0xFFFFFFFF, 0, last - 500.0f));
    ASSERT_NE(tank, nullptr);
    // No offset on the road is negative, so the first pass can't be taken for a halt; from then on
    // a halt is a whole frame in which the offset did not change.
    float offset = -1.0f;
    ASSERT_TRUE(stepUntil([&] {
        const float now = tank->getPathOffset();
        const bool still = now == offset;
        offset = now;
        battle();
        return still;
    }, 60 * 10)) << "the tank halts";
    // The reach counts to the target's edge, hence its radius on top of the cannon's 150.
    EXPECT_LE((tank->getPosition() - ally->getPosition()).length(), 150.0f + ally->getRadius());
    ASSERT_TRUE(stepUntil([&] { battle(); return m_upgrades->getUnits().empty(); }, 60 * 10))
        << "its shells (aimed at allied units) kill the ally";
    const float stopped = tank->getPathOffset();
    battle(3);
    EXPECT_GT(tank->getPathOffset(), stopped) << "it drives on";
}

TEST_F(BaseUpgradesTest, AnAlliedGunnerHaltsAndFiresAtAnEnemyInRange)
{
    begin(0);
    // The enemy doesn't move, so the gunner has to walk up to it: about 250 units at speed 60,
    // some 4 of the 10 seconds allowed below.
    cEnemyBase* enemy = enemies().spawnUnit(0, 0xFFFFFFFF, 0, static_cast<float>(road()->getPointsCount() - 400));
    ASSERT_NE(enemy, nullptr);
    m_upgrades->enqueueUnits(0, 1, 3);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);
    cBU_Trooper* ally = m_upgrades->getUnits().front();
    // Lost health means a shell has landed, so the gunner has already found its target and its
    // offset can be taken as the halting place.
    ASSERT_TRUE(stepUntil([&] { battle(); return enemy->getHealth() < 1000.0f; }, 60 * 10));
    const float at = ally->getPathOffset();
    battle(30);
    EXPECT_FLOAT_EQ(ally->getPathOffset(), at) << "it stands while it has a target";
    EXPECT_LE((enemy->getPosition() - ally->getPosition()).length(), 150.0f + enemy->getRadius());
}

// A carrier overkilled far below nothing stays on the road as a wreck while its troops get out:
// its health percent is below 0, so the allied gunner that comes within reach fires no shell at
// it.
TEST_F(BaseUpgradesTest, AnAlliedGunnerFiresNothingAtACarriersWreck)
{
    begin(0);
    cEnemyBase* carrier = enemies().spawnUnit(3, 0xFFFFFFFF, 0, static_cast<float>(road()->getPointsCount() - 400));
    ASSERT_NE(carrier, nullptr);
    carrier->takeDamage(10000.0f, carrier->getPosition(), kDamageDirect, nullptr);
    ASSERT_FALSE(carrier->isAlive()) << "a wreck";
    // Health is not cut off at zero: 100 - 10000 = -9900, which of a full 100 is -9900 percent.
    EXPECT_EQ(carrier->getHealthPercent(), -9900);
    m_upgrades->enqueueUnits(0, 1, 3);
    battle();
    ASSERT_EQ(m_upgrades->getUnits().size(), 1u);

    // The wreck goes with its last troop: it is looked at only while the enemies list it. Its
    // troops are planes, which the gunner does not aim at, so the wreck stays its only target; a
    // shell fired flies for well over a frame.
    bool inReach = false;
    int framesWithAShell = 0;
    // The list is asked before the carrier is touched in the body, as the pointer must not be used
    // once the wreck is gone. Three troops 5 s apart keep it there long enough for the gunner to
    // arrive.
    for (int i = 0; i < 60 * 20 && enemies().contains(carrier) && !m_upgrades->getUnits().empty(); ++i)
    {
        cBU_Trooper* gunner = m_upgrades->getUnits().front();
        inReach = inReach || (carrier->getPosition() - gunner->getPosition()).length() < 150.0f + carrier->getRadius();
        battle();
        framesWithAShell += m_bullets->getBullets().empty() ? 0 : 1;
    }
    // Without this the count of zero below would also pass for a gunner that never got near.
    EXPECT_TRUE(inReach) << "the gunner came within its reach of the wreck";
    EXPECT_EQ(framesWithAShell, 0) << "no shell flew";
}

TEST_F(BaseUpgradesTest, APlaneReachingTheBaseCostsNoLifeAndLeavesTheBaseUnhitWhileTheDomeStands)
{
    struct sCase
    {
        int depth;
        bool domeDestroyed;
        bool covered;
    };
    // Depth 3 buys the whole chain down to the dome and depth 0 none of its constructions; the
    // third case has the dome but knocks it down first, so it must end like the second.
    for (const sCase& c : {sCase{3, false, true}, sCase{0, false, false}, sCase{3, true, false}})
    {
        SCOPED_TRACE(std::to_string(c.depth) + (c.domeDestroyed ? " destroyed" : ""));
        begin(c.depth);
        battle();
        if (c.domeDestroyed)
        {
            cEngineeringConstruction* dome = m_upgrades->getConstruction();
            ASSERT_NE(dome, nullptr);
            // The number of hits needed is left open; the cap keeps a dome that won't fall from
            // hanging the test, and the assertion after the loop reports it.
            for (int i = 0; i < 100 && !dome->isDestroyed(); ++i)
                dome->takeDamage(1.0e6f, dome->getPosition(), 0, nullptr);
            ASSERT_TRUE(dome->isDestroyed());
            ASSERT_TRUE(constructions().holdsBaseConstruction(dome)) << "a destroyed dome stays listed";
        }
        EXPECT_EQ(m_upgrades->isDomeStanding(), c.covered);
        const int lives = state().getLives();
        // Drops what the dome's destruction may have logged, so that the box_hit count belongs to
        // the plane alone.
        clearLog();
        cEnemyBase* plane = enemies().spawnUnit(5, 0xFFFFFFFF, 0, static_cast<float>(road()->getPointsCount() - 200));
        ASSERT_NE(plane, nullptr);
        // At speed 3000 the last 200 points take a few frames; an empty list means the plane has
        // come to the end of its road.
        ASSERT_TRUE(stepUntil([&] { battle(); return enemies().getEnemies().empty(); }, 60 * 5));
        EXPECT_EQ(state().getLives(), c.covered ? lives : lives - 1);
        EXPECT_EQ(logOf("effect box_hit").size(), c.covered ? 0u : 1u);
        // Each case needs a new world, so the fixture is rebuilt by hand; the closing SetUp also
        // leaves a live one for the TearDown that the framework runs after the test.
        TearDown();
        SetUp();
    }
}
