// Enemy units and their manager on the headless harness: wave modifiers, timed slow and
// weakening, burning, death with its effects, sounds and reward, the end of the road, the unit
// tables, shot thinning, target queries, the carrier's troops, and a whole seeded wave.
#include "unitsharness.h"

#include "game/aircraft/aircraftbase.h"
#include "game/collisionobject.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/troopcarrier.h"
#include "game/panzoom.h"
#include "game/world.h"
#include "motion/path.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "events/eventsstore.h"
#include "events/simplemessageeventinfo.h"

#include "random.h"

#include <cmath>
#include <functional>

namespace
{
    using namespace unitstest;

    // A straight road of 1000 units from the left edge: about two spline points a unit.
    const std::string kEnemyRoad = "<path id=\"0\" base_index=\"0\">" + roadPoints({{-40, 300}, {200, 300}, {500, 300}, {960, 300}}) + "</path>";

    // Builds one unit element as text. The health, money, self_radius and path_deviation written
    // here are always present, so `extra` must not name them again: an XML element may hold an
    // attribute only once.
    std::string unit(const std::string& name, int id, int kind, const std::string& extra = "", const std::string& children = "")
    {
        // The default speed is left out when `extra` brings its own, again so the attribute
        // appears once. The soldier passes speed="300" and keeps 300; the motorcycle passes
        // nothing and gets 600.
        const std::string speed = extra.find("speed=") == std::string::npos ? " speed=\"600\"" : "";
        return "<" + name + " internal_id=\"" + std::to_string(id) + "\" kind=\"" + std::to_string(kind) + "\"" + speed +
               " health=\"100\" money=\"10\" self_radius=\"8\" path_deviation=\"0\" " + extra + ">" + children + "</" + name + ">";
    }

    // The tests spawn by internal id, so these ids are what spawn(0), spawn(5) and the rest refer
    // to. Some entries exist for one edge only: "ghost" does no damage at the base and "bad_kind"
    // carries kind 9, which makes no unit. The truck names its cargo by element name, so renaming
    // "soldier" would also break the carrier test.
    const std::string kEnemyUnits = unit("soldier", 0, 0, "alternative_id=\"grunt\" speed=\"300\"") + unit("moto", 1, 3) + unit("light_tank", 2, 1) +
                               unit("heavy_tank", 3, 1, "shoot_period=\"2\"") +
                               unit("truck", 5, 1, "", "<troop_carrier count=\"3\" delta_time=\"2\" contain_id=\"soldier\"/>") +
                               unit("fighter", 6, 2) + unit("deer", 9, 0) + unit("juggernaut", 10, 1) + unit("ghost", 4, 0, "without_damage=\"1\"") +
                               unit("bad_kind", 7, 9) + unit("box", 8, 0);

    // Shared start and shortcuts for the tests below. Each test starts its world first, through
    // startUnits() or its own fixture, and only then spawns. The expected numbers lean on the 100
    // health and 10 money that unit() writes.
    class EnemiesTest : public UnitsTest
    {
    protected:
        // Starts an ordinary world on the straight road. The holiday sounds are listed even here,
        // so the tests that expect the plain sounds also show that a listed holiday sound is not
        // picked without a holiday kind.
        void startUnits(const std::string& units = kEnemyUnits)
        {
            sFixture fixture;
            fixture.units = units;
            fixture.paths = kEnemyRoad;
            fixture.sounds = "<s name=\"feast2_lost_life\"/><s name=\"explode_unit_soldier_add_bonus2\"/>";
            start(fixture);
        }

        // Puts a unit on road 0, `offset` further along from its start. A null result is reported
        // with EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        cEnemyBase* spawn(int id, float offset = 0.0f)
        {
            cEnemyBase* unit = enemies().spawnUnit(id, 0xFFFFFFFF, 0, offset);
            EXPECT_NE(unit, nullptr) << id;
            return unit;
        }

        // Deals damage outside a step, with no direction and no source. collect() then brings the
        // outcome into the log, so a caller can read log() straight after the hit without
        // advancing the world.
        void hit(cEnemyBase* unit, float damage, int kind = kDamageDirect)
        {
            unit->takeDamage(damage, Engine::cVector2(0, 0), kind, nullptr);
            collect();
        }
    };

    TEST_F(EnemiesTest, WaveModifiersScaleSpeedHealthAndMoney)
    {
        startUnits();
        // With health doubled, the first two rewards agree with 10 * 2 * 0.6 = 12 and with 10 * 2
        // * 0.4 = 8 being held up to the unit's own 10. In the last case the fixed 25 takes the
        // place of the computed 12.
        const struct
        {
            float health, money, fixed;
            unsigned reward;
        } cases[] = {{2, 0.6f, 0, 12}, {2, 0.4f, 0, 10}, {2, 0.6f, 25, 25}};
        for (const auto& c : cases)
        {
            // A fresh soldier for each case, so that no case builds on the modifiers of the one
            // before.
            cEnemyBase* soldier = spawn(0);
            sUnitModifiers modifiers;
            modifiers.factor_health = c.health;
            modifiers.factor_money = c.money;
            modifiers.factor_speed_move = 0.5f;
            modifiers.money = c.fixed;
            modifiers.boss = true;
            soldier->applyModifiers(modifiers);
            EXPECT_EQ(soldier->getMoney(), c.reward) << c.money << " " << c.fixed;
            // 100 * 2 for health, and 300 * 0.5 for the speed below: the soldier's own speed, not
            // the 600 the other units get.
            EXPECT_FLOAT_EQ(soldier->getMaxHealth(), 200.0f);
            EXPECT_FLOAT_EQ(soldier->getSpeed(), 150.0f);
            EXPECT_TRUE(soldier->isBoss());
        }
    }

    TEST_F(EnemiesTest, StrongestSlowWinsAndOnlyASmallerDivisorWeakens)
    {
        startUnits();
        cEnemyBase* soldier = spawn(0);
        // A smaller factor is a stronger slow. The 0.8 that follows is refused although it would
        // last longer, so strength decides and not duration.
        soldier->applySlow(0.5f, 3.0f);
        soldier->applySlow(0.8f, 10.0f);
        EXPECT_FLOAT_EQ(soldier->getSlowFactor(), 0.5f) << "a weaker slow cannot replace a running one";
        step(120);
        EXPECT_FLOAT_EQ(soldier->getSlowFactor(), 0.5f);
        // Two of the first slow's three seconds have passed. Had the new slow kept the old timer
        // it would end after one more second, but it still holds after the next 120 steps, which
        // are two seconds, and ends only after 61 more. The odd step keeps rounding in the summed
        // time from mattering.
        soldier->applySlow(0.3f, 3.0f);
        step(120);
        EXPECT_FLOAT_EQ(soldier->getSlowFactor(), 0.3f) << "a stronger slow replaces it and restarts the timer";
        step(61);
        EXPECT_FLOAT_EQ(soldier->getSlowFactor(), 1.0f) << "expired";
        soldier->applySlow(0.9f, 1.0f);
        EXPECT_FLOAT_EQ(soldier->getSlowFactor(), 0.9f) << "after expiry any slow applies";

        soldier->applyWeakening(2.0f, 5.0f);
        // Neither an equal nor a larger divisor replaces the running 2, whatever its duration. The
        // hit of 10 therefore costs 10 / 2 = 5 health, and only the smaller 1.5 further down takes
        // over.
        soldier->applyWeakening(2.0f, 50.0f);
        soldier->applyWeakening(3.0f, 50.0f);
        EXPECT_FLOAT_EQ(soldier->getDefenceDivisor(), 2.0f);
        hit(soldier, 10.0f);
        EXPECT_FLOAT_EQ(soldier->getHealth(), 95.0f) << "damage divided while weakened";
        soldier->applyWeakening(1.5f, 1.0f);
        EXPECT_FLOAT_EQ(soldier->getDefenceDivisor(), 1.5f);
    }

    TEST_F(EnemiesTest, BurningTicksFromTheNextUpdateAndFireKillsReachTheProfile)
    {
        startUnits();
        cEnemyBase* tank = spawn(2);
        // The second argument is the rate that getFireRate() reports. The second call has a lower
        // rate and must leave the first burn as it was.
        tank->setBurning(1.0f, 2.0f, nullptr);
        tank->setBurning(0.5f, 1.0f, nullptr);
        EXPECT_FLOAT_EQ(tank->getFireRate(), 2.0f) << "a weaker burn is ignored";
        step();
        // The first update already takes a whole second's damage plus that of the step itself: (1
        // + kStep) * 2, a little over 2 health. Setting the fire alone takes nothing.
        EXPECT_NEAR(tank->getHealth(), 100.0f - (1.0f + kStep) * 2.0f, 1e-3f);
        const float afterFirst = tank->getHealth();
        step(61);
        // 61 steps pass one further second, which costs another 2 health. The tolerance of 0.05
        // leaves room for the damage of one extra step.
        EXPECT_NEAR(afterFirst - tank->getHealth(), 2.0f, 0.05f);
        EXPECT_EQ(logOf("effect enemy_in_fire").size(), 0u) << "an owned emitter, not an explosion";

        // One health is less than a single burn tick of 2, so the next tick kills. Afterwards the
        // pointer is only looked up in the manager's list and never followed, as the unit may be
        // gone.
        tank->setHealth(1.0f);
        ASSERT_TRUE(stepUntil([&] { return !enemies().contains(tank); }, 120));
        EXPECT_EQ(enemies().getFireKills(), 1);
        // The profile is read after the manager has been destroyed, so its teardown is part of
        // what is checked. No enemies() call may come after this line.
        m_enemies.reset();
        EXPECT_EQ(state().getInt(getProfileKeyName(kKeyEnemySoldiersDiedFromFire), 0), 1);
    }

    TEST_F(EnemiesTest, DeathShowsTheClassEffectsPlaysTheTypeSoundsAndPays)
    {
        startUnits();
        // The money lines carry the running total, 10 more for each kill from a start of 100, so
        // the cases depend on their order. A case added in the middle shifts the totals of those
        // after it.
        const struct
        {
            int id;
            std::vector<std::string> lines;
        } cases[] = {
            {0, {"effect hit_soldier", "effect exploding_soldier", "sound explode_unit_soldier", "sound explode_unit_soldier_bonus0", "text 10", "money 110"}},
            {1, {"effect hit_tecnics", "effect exploding_technics", "sound explode_unit_ground", "sound explode_unit_moto_bonus", "text 10", "money 120"}},
            {10, {"effect hit_tecnics_without_pause", "effect exploding_technics_without_pause", "text 10", "money 130"}},
            {6, {"effect hit_air", "effect exploding_planes", "sound explode_unit_air", "sound explode_unit_fighter_bonus", "text 10", "money 140"}},
        };
        for (const auto& c : cases)
        {
            cEnemyBase* u = spawn(c.id);
            clearLog();
            // Leaves 0.5 health on purpose: the percentage is rounded up, so a unit that is still
            // alive does not show 0.
            hit(u, 99.5f);
            EXPECT_EQ(u->getHealthPercent(), 1) << "0.5 of 100 is 1 percent";
            EXPECT_TRUE(u->isAlive());
            hit(u, 0.5f);
            EXPECT_EQ(u->getHealthPercent(), 0);
            EXPECT_FALSE(u->isAlive()) << "exactly the remaining health kills";
            // A case lists the lines of the killing hit. The log was cleared before the first hit,
            // which shows the same hit effect once more, so the first line is doubled: for the
            // soldier two of "effect hit_soldier", then "effect exploding_soldier" and the rest.
            // The whole log is compared, so an extra or reordered line fails too.
            std::vector<std::string> expected = c.lines;
            // Only the killing hit's effects: the first hit showed its own effect before.
            expected.insert(expected.begin(), expected.front());
            EXPECT_EQ(log(), expected) << c.id;
        }
        EXPECT_EQ(state().getKilledEnemies(), 4);
    }

    TEST_F(EnemiesTest, TheEndOfTheRoadCostsALifeUnlessWithoutDamage)
    {
        startUnits();
        cEnemyBase* soldier = spawn(0);
        cEnemyBase* ghost = spawn(4);
        // The ghost does twice the soldier's speed, and both finish well within the 600 steps.
        // Comparing the full list of "lives" lines shows that the count changed once, not that it
        // merely ended at 19.
        ASSERT_TRUE(stepUntil([&] { return enemies().getEnemies().empty(); }, 600));
        EXPECT_EQ(state().getLives(), 19);
        EXPECT_EQ(logOf("sound lost_life").size(), 2u) << "both play the sound";
        EXPECT_EQ(logOf("lives"), std::vector<std::string>{"lives 19"});
        EXPECT_EQ(logOf("effect box_hit").size(), 1u) << "a unit without damage leaves silently, without hitting the base";
        (void)soldier;
        (void)ghost;
    }

    TEST_F(EnemiesTest, UnitTablesKeepTheFirstIdAndNameAlternativesAndBadEntriesSpawnNothing)
    {
        // Three clashes are added: a second name for id 0, a second entry named "soldier" with
        // another id, and an id past the end of the table.
        startUnits(kEnemyUnits + unit("a_second_soldier", 0, 0) + unit("soldier", 3, 1) + unit("stray", 11, 0));
        const auto& ids = getUnitIdsByName();
        EXPECT_EQ(ids.at("soldier"), 0) << "an existing name keeps its first id";
        EXPECT_EQ(ids.count("stray"), 0u) << "ids beyond 10 are not entered";
        // Two names share id 0 and the lookup by id gives the one that sorts first, not the one
        // that stands first in the file. Another unit with id 0 could change this answer.
        EXPECT_EQ(getUnitNameById(0), "a_second_soldier") << "the alphabetically first";
        EXPECT_EQ(getUnitNameByAlternativeId("grunt"), "soldier");
        EXPECT_EQ(getUnitNameByAlternativeId("nobody"), "");
        EXPECT_EQ(getUnitKind(5), 1);
        EXPECT_EQ(enemies().spawnUnit(7, 0, 0, 0), nullptr) << "kind 9 makes nothing";

        // An unknown road: the unit is removed silently at its first update.
        cEnemyBase* lost = enemies().spawnUnit(2, 0, 42, 0);
        // An unknown road does not make the spawn fail. The unit exists with a null path until its
        // first update, so code that runs between the spawn and that update must allow for a null
        // getPath().
        ASSERT_NE(lost, nullptr);
        EXPECT_EQ(lost->getPath(), nullptr);
        step();
        EXPECT_TRUE(enemies().getEnemies().empty());
        EXPECT_EQ(state().getLives(), 20);
    }

    TEST_F(EnemiesTest, ShotThinningLetsEveryPeriodthUnitOfATypeFireAndPeriodZeroCountsAsOne)
    {
        startUnits(kEnemyUnits + unit("zero", 9, 1, "shoot_period=\"0\""));
        std::vector<bool> heavy;
        // Units are counted by type in the order they spawn. With shoot_period 2 the first and
        // third heavy tanks may fire, the second and fourth may not.
        for (int i = 0; i < 4; ++i)
            heavy.push_back(spawn(3)->mayShoot());
        EXPECT_EQ(heavy, (std::vector<bool>{true, false, true, false}));
        EXPECT_TRUE(spawn(9)->mayShoot());
        EXPECT_TRUE(spawn(9)->mayShoot());
        enemies().clear();
        EXPECT_TRUE(spawn(3)->mayShoot()) << "the clear zeroes the counters";
    }

    TEST_F(EnemiesTest, VehiclesAreCollisionObjectsUntilTheyLeave)
    {
        startUnits();
        cEnemyBase* tank = spawn(2);
        spawn(1);
        spawn(0);
        // The tank and the motorcycle are counted, the infantry soldier is not.
        ASSERT_EQ(constructions().getCollisionObjects().size(), 2u);
        // The collision interface is a separate face of the same unit, so it is reached with a
        // dynamic_cast, which gives null for a unit that does not have it.
        auto* face = dynamic_cast<iCollisionObject*>(tank);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getCollisionKind(), kCollisionPusher);
        EXPECT_EQ(tank->getDeviation().x, 0.0f);
        EXPECT_EQ(&face->getPosition(), &tank->getPosition()) << "one object, two faces";
        // 200 damage against 100 health kills at once. The count is read with no step in between:
        // the vehicle must leave the collision list on death, not when the unit itself is removed
        // later.
        hit(tank, 200.0f);
        EXPECT_EQ(constructions().getCollisionObjects().size(), 1u) << "a dead vehicle leaves at once";
        enemies().clear();
        EXPECT_TRUE(constructions().getCollisionObjects().empty());
    }

    TEST_F(EnemiesTest, AVehicleAttachedAtTheRoadsLastPointFindsTheEndOnItsNextStep)
    {
        startUnits();
        cEnemyBase* tank = spawn(2);
        cSplinePath* road = world().findPath(0);
        const unsigned last = road->getPointsCount() - 1;
        Engine::cVector2 end;
        road->getPoint(last, end);
        // Placed 50 units past the road's end, the tank can only be matched to the last point.
        // Attaching it there costs nothing yet; the life is lost on the next step, when the tank
        // finds no road left.
        tank->setPosition(Engine::cVector2(end.x + 50, end.y));
        auto* face = dynamic_cast<iCollisionObject*>(tank);
        face->attachToPath(road);
        EXPECT_FLOAT_EQ(face->getPathOffset(), static_cast<float>(last));
        EXPECT_EQ(state().getLives(), 20);
        step();
        EXPECT_FALSE(enemies().contains(tank));
        EXPECT_EQ(state().getLives(), 19);
        EXPECT_TRUE(constructions().getCollisionObjects().empty());
    }

    TEST_F(EnemiesTest, EachMovingKindKeepsOneEngineLoopWhileAUnitOfItLives)
    {
        startUnits();
        cEnemyBase* first = spawn(0, 100);
        spawn(0, 200);
        cEnemyBase* fighter = spawn(6, 100);
        step();
        ASSERT_NE(enemies().getEngineSound(0), nullptr);
        ASSERT_NE(enemies().getEngineSound(6), nullptr) << "fighters and bombers share class 6";
        EXPECT_EQ(logOf("sound unit_soldier_step").size(), 1u) << "two soldiers, one loop";
        // The pointer is kept and compared, not just tested for null, so a loop replaced by
        // another sound object after the first soldier's death would show up.
        Engine::cSound* loop = enemies().getEngineSound(0);
        hit(first, 1000);
        step(2);
        EXPECT_EQ(enemies().getEngineSound(0), loop) << "the other soldier keeps it";
        hit(fighter, 1000);
        step();
        EXPECT_EQ(enemies().getEngineSound(6), nullptr) << "a killed unit counts for no loop";
        enemies().stopEngineSounds();
        EXPECT_EQ(enemies().getEngineSound(0), nullptr);
    }

    TEST_F(EnemiesTest, FindTargetEdgesFilterAndTies)
    {
        startUnits();
        // The same offset and a path deviation of 0 put both soldiers on exactly the same spot. No
        // step may come before the tie check.
        cEnemyBase* a = spawn(0, 200);
        cEnemyBase* b = spawn(0, 200);
        cEnemyBase* tank = spawn(2, 100);
        const Engine::cVector2 p = a->getPosition();
        const std::vector<cEnemyBase*> none;
        EXPECT_EQ(enemies().findTarget(p, 10, 0, nullptr, 4, 0, none), a) << "a tie goes to the earlier spawned";
        EXPECT_EQ(enemies().findTarget(p, 10, 0, nullptr, 4, 0, {a}), b) << "taken units are skipped";
        // The same point and radius that just found a soldier find nothing when heavy vehicles are
        // asked for, since the tank stands out of reach further back.
        EXPECT_EQ(enemies().findTarget(p, 10, 0, nullptr, kUnitHeavyVehicle, 0, none), nullptr);
        const Engine::cVector2 beside(p.x, p.y + 20);
        EXPECT_EQ(enemies().findTarget(beside, 12.01f, 0, nullptr, 0, 0, none), a) << "d = 20 < 12.01 + 8";
        EXPECT_EQ(enemies().findTarget(beside, 12, 0, nullptr, 0, 0, none), nullptr) << "d < R + r is strict";
        EXPECT_EQ(enemies().findTarget(beside, 100, 28, nullptr, 0, 0, none), a) << "d + r = 28 reaches the minimum";
        EXPECT_EQ(enemies().findTarget(beside, 100, 28.1f, nullptr, 0, 0, none), nullptr);
        (void)tank;
        // Both soldiers are ahead of the tank on the road and would win by nearness to the goal.
        // The tank is the answer only because infantry is left out.
        EXPECT_EQ(enemies().findNearestToGoal(p, 500, 0, kUnitInfantry, true), tank);
        std::vector<cEnemyBase*> sector;
        enemies().getEnemiesInSector(sector, p.x - 300, p.y, p.x, p.y, 400, 0.1f, 4, 0);
        EXPECT_EQ(sector, (std::vector<cEnemyBase*>{a, b}));
    }

    TEST_F(EnemiesTest, KillingUnitsOfTheSeasonAndThePrizeBox)
    {
        // The message centre's layout of the deer rescue names its action.
        writeData("message_center/message_center.xml",
                  "<mc><messages><rescue_deer_event action=\"rescue_deer_action\"/></messages></mc>");
        startUnits();
        cEnemyBase* deer = spawn(9);
        cEnemyBase* box = spawn(8);
        box->setPrizeIndex(3);
        cEnemyBase* juggernaut = spawn(10);
        // Both kills come before a single step, which then removes the two units. The seasonal
        // unit is not looked at until one step later, at the end of the test.
        hit(juggernaut, 1000);
        hit(box, 1000);
        step();
        EXPECT_FALSE(enemies().contains(juggernaut));
        EXPECT_FALSE(enemies().contains(box));
        // The box's prize index is a bit number: index 3 gives 1 << 3 = 8. The same mask must
        // stand in both words and in the profile.
        EXPECT_EQ(*state().getPrizeBoxWord(0), 1u << 3);
        EXPECT_EQ(*state().getPrizeBoxWord(1), 1u << 3) << "and its second copy";
        EXPECT_EQ(state().getInt(formatProfileKey1(83, 0), 0), 1 << 3);
        EXPECT_TRUE(game().isPrizeBoxDropped());
        // A simple message of the rescue action, which the events file never holds.
        auto* rescue = dynamic_cast<cSimpleMessageEventInfo*>(m_events->findEventByName("rescue_deer_event"));
        ASSERT_NE(rescue, nullptr);
        EXPECT_EQ(rescue->getEventType(), kEventSimpleMessage);
        EXPECT_EQ(rescue->getActionName(), "rescue_deer_action");
        EXPECT_FALSE(rescue->canShow());
        step();
        EXPECT_FALSE(enemies().contains(deer)) << "the heavy vehicle's death kills the seasonal unit";
    }

    TEST_F(EnemiesTest, EndTimerStartsOnlyForTheLastUnitOfTheLastWave)
    {
        startUnits();
        enemies().getEndTimer().setDuration(5);
        // The wave index counts from zero, so 0 of 2 is not the last wave and 1 of 2, set further
        // down, is.
        game().setWaveProgress(0, 2);
        spawn(0);
        ASSERT_TRUE(stepUntil([&] { return enemies().getEnemies().empty(); }, 600));
        EXPECT_LE(enemies().getEndTimer().m_timeLeft, 0.0f) << "not the last wave";
        game().setWaveProgress(1, 2);
        // The first of the two starts 100 further on and reaches the base first. That leaves one
        // moment with a single unit still alive in the last wave, when the timer must not have
        // started yet.
        spawn(0, 100);
        spawn(0);
        ASSERT_TRUE(stepUntil([&] { return enemies().getEnemies().size() == 1; }, 600));
        EXPECT_LE(enemies().getEndTimer().m_timeLeft, 0.0f) << "an earlier unit does not start it";
        ASSERT_TRUE(stepUntil([&] { return enemies().getEnemies().empty(); }, 600));
        // The timer was started with 5 seconds, and the wait ends as soon as the list is empty.
        // More than 4.9 left means it began with the last unit's exit, not before.
        EXPECT_GT(enemies().getEndTimer().m_timeLeft, 4.9f);
    }

    TEST_F(EnemiesTest, CarrierReleasesItsTroopsEveryIntervalAndStruckTroopsAreHit)
    {
        startUnits();
        cEnemyBase* truck = spawn(5, 300);
        hit(truck, 1000);
        // The destroyed truck is dead but stays in the list while it still has troops to release,
        // so a listed unit is not always a living one.
        EXPECT_FALSE(truck->isAlive());
        // Troops walk slower than the road is long, so every one released is still listed.
        const auto troops = [this] {
            int n = 0;
            for (cEnemyBase* u : enemies().getEnemies())
                n += u->getType() == 0;
            return n;
        };
        std::vector<float> times;
        float t = 0;
        int count = 0;
        while (enemies().contains(truck) && t < 10)
        {
            // A step of 0.25 is exact in binary, so the summed times can be compared for equality.
            // With the usual step the sums would carry rounding errors.
            step(1, 0.25f);
            t += 0.25f;
            if (troops() > count)
                times.push_back(t);
            count = troops();
        }
        EXPECT_EQ(times, (std::vector<float>{0.25f, 2.25f, 4.25f})) << "at 0, 2 and 4 s after the destruction";
        EXPECT_FALSE(enemies().contains(truck));

        enemies().clear();
        cEnemyBase* struck = spawn(5, 300);
        // The flag is set before the killing hit, so the troops come out of a wreck that is
        // already marked.
        struck->setStruck(true);
        hit(struck, 1000);
        // Read after the truck's own death, so the one kill added by the next step is the troop
        // alone. The list then holds just the wreck, which still has troops to release.
        const int killed = state().getKilledEnemies();
        step();
        EXPECT_EQ(state().getKilledEnemies(), killed + 1) << "the strike's power kills the troop at once";
        EXPECT_EQ(enemies().getEnemies().size(), 1u);
        state().setPaused(true);
        // One step as long as the release interval brings out exactly the second troop. It is the
        // newest unit and so the last in the list.
        step(1, 2.0f);
        ASSERT_EQ(enemies().getEnemies().size(), 2u);
        EXPECT_TRUE(enemies().getEnemies().back()->isAlive()) << "while paused the troop gets the modifiers instead";
    }

    TEST_F(EnemiesTest, NegativeTroopCountFinishesTheUnitAtOnce)
    {
        // The count of -2 must act as zero. The cargo names the truck itself, so a troop released
        // by mistake would be another truck and the list would not be empty after one step.
        startUnits(unit("truck", 5, 1, "", "<troop_carrier count=\"-2\" delta_time=\"1\" contain_id=\"truck\"/>"));
        cEnemyBase* truck = spawn(5);
        EXPECT_EQ(truck->getTroopCarrier()->troopsLeft(), 0);
        hit(truck, 1000);
        step();
        EXPECT_TRUE(enemies().getEnemies().empty());
    }

    TEST_F(EnemiesTest, HolidayWorldsPlayTheirOwnLostLifeAndSoldierSounds)
    {
        // The holiday kind has to be in the fixture before start(), so startUnits() cannot be used
        // here. Kind 2 matches the 2 in both sound names.
        sFixture fixture;
        fixture.units = kEnemyUnits;
        fixture.paths = kEnemyRoad;
        fixture.holidayKind = 2;
        fixture.sounds = "<s name=\"feast2_lost_life\"/><s name=\"explode_unit_soldier_add_bonus2\"/>";
        start(fixture);
        // One soldier is shot for the death sound and the next walks to the base for the lost
        // life, so each sound is expected once.
        hit(spawn(0), 1000);
        spawn(0);
        ASSERT_TRUE(stepUntil([&] { return enemies().getEnemies().empty(); }, 600));
        EXPECT_EQ(logOf("sound explode_unit_soldier_add_bonus2").size(), 1u);
        EXPECT_EQ(logOf("sound feast2_lost_life").size(), 1u);
        EXPECT_TRUE(logOf("sound lost_life").empty());
        EXPECT_EQ(state().getLives(), 19);
    }

    TEST_F(EnemiesTest, GodHandHitsTheNearestUnitButNeverTheSeasonalOneAndAMissShowsItself)
    {
        startUnits();
        cEnemyBase* soldier = spawn(0, 400);
        cEnemyBase* tank = spawn(2, 440);
        cEnemyBase* deer = spawn(9, 420);
        enemies().m_godHandArmed = true;
        step();
        clearLog();
        // Touch beside the seasonal unit, nearer to it than to the tank (within 30 units of both).
        Engine::cVector2 touch = deer->getPosition();
        touch.x += 6;
        // press() takes screen coordinates while units stand in world coordinates. The point is
        // converted in place and holds screen values from here on.
        game().getPanZoom()->worldToScreen(touch);
        press(static_cast<int>(touch.x), static_cast<int>(touch.y));
        step();
        EXPECT_TRUE(deer->isAlive()) << "the seasonal unit is never hit";
        EXPECT_FALSE(tank->isAlive()) << "the nearest other unit within reach is";
        EXPECT_TRUE(soldier->isAlive());
        // logOf() finds every line that begins with the given text, so "sound ras_god" catches
        // both the hit and the miss sound. Comparing with a list of one shows that no other sound
        // of this group was played.
        EXPECT_EQ(logOf("sound ras_god"), std::vector<std::string>{"sound ras_god_technika"});
        // The touch is ended and one step run before the next press, so that the second press
        // counts as a new touch.
        release(static_cast<int>(touch.x), static_cast<int>(touch.y));
        step();

        clearLog();
        // Far below the road, out of reach of any unit. The hand was not armed again, so it still
        // works after a hit. The log was cleared just before, so the explosion found below belongs
        // to the miss.
        press(900, 600);
        step();
        EXPECT_EQ(logOf("sound ras_god"), std::vector<std::string>{"sound ras_god_loose"});
        EXPECT_EQ(logOf("effect exploding_soldier").size(), 1u);
    }

    TEST_F(EnemiesTest, UnitsOnABridgeAreOffThePathAndAircraftAlwaysAre)
    {
        startUnits();
        cEnemyBase* tank = spawn(2, 300);
        cEnemyBase* fighter = spawn(6, 300);
        step();
        EXPECT_TRUE(tank->isOnPath());
        auto* road = static_cast<cPath*>(world().findPath(0));
        Engine::cVector2 enter, exit;
        // A path offset is an index into the road's points, so it can be passed to getPoint(). The
        // bridge runs from 20 points behind the tank to 200 ahead, which leaves the tank between
        // its ends.
        road->getPoint(static_cast<unsigned>(tank->getPathOffset()) - 20, enter);
        road->getPoint(static_cast<unsigned>(tank->getPathOffset()) + 200, exit);
        road->addBridge(enter.x, enter.y, exit.x, exit.y);
        EXPECT_FALSE(tank->isOnPath());
        // Both interfaces declare isOnPath(), and the two must agree: the line above asks through
        // the enemy face, this one through the collision face.
        EXPECT_FALSE(dynamic_cast<iCollisionObject*>(tank)->isOnPath()) << "hedgehogs and wires ignore it";
        EXPECT_FALSE(fighter->isOnPath());
        EXPECT_EQ(fighter->getTargetKind(), kTargetEnemyAircraft);
    }

    TEST_F(EnemiesTest, GunTargetPrefersUrgentUnitsThenCoefficientWithinAFlattenedReach)
    {
        startUnits();
        // The coefficients are read by unit id: 1 for the soldier, 2 for the motorcycle, 3 for the
        // light tank. The tank therefore wins first, and the motorcycle once the tank is taken.
        auto element = gfxtest::parseNode("<n attack_speed=\"1\" attack_radius=\"100\" hit_coefficient_0=\"1,2,3,1,1,1,1,1,1,1,1\"/>");
        // The node gets a bare pointer to the element, so `element` has to stay in scope for as
        // long as the node is used.
        cNode node(element.get(), nullptr, 0, 0.5f, 0.5f);
        cEnemyBase* soldier = spawn(0, 600);
        cEnemyBase* moto = spawn(1, 600);
        cEnemyBase* tank = spawn(2, 600);
        step();
        // Slow enough that none is about to reach the base.
        for (cEnemyBase* u : {soldier, moto, tank})
            u->setSpeed(1.0f);
        const Engine::cVector2 centre = tank->getPosition();
        const std::vector<cEnemyBase*> none;
        EXPECT_EQ(enemies().findGunTarget(&node, 0, centre, none, false), tank) << "the highest coefficient";
        EXPECT_EQ(enemies().findGunTarget(&node, 0, centre, {tank}, false), moto);
        // Straight above by 80: inside a circle of 108, outside the ellipse (0.7 x 108 = 75.6).
        const Engine::cVector2 above(centre.x, centre.y - 80);
        EXPECT_EQ(enemies().findGunTarget(&node, 0, above, none, false), nullptr);
        // The reach is still too short here. With the last argument true the search falls back to
        // the units already taken and returns the first of them instead of null.
        EXPECT_EQ(enemies().findGunTarget(&node, 0, above, {soldier}, true), soldier) << "the fallback takes the first taken";
        // A unit about to reach the base beats any coefficient.
        soldier->setSpeed(1e6f);
        // At a speed of 1e6 the rest of the road takes next to no time, which makes the soldier
        // urgent. Its coefficient of 1, the lowest of the three, no longer counts.
        EXPECT_EQ(enemies().findGunTarget(&node, 0, centre, none, false), soldier);
    }

    TEST_F(EnemiesTest, SlowedUnitsMoveAtTheirSlowFactorUntilTheSlowEnds)
    {
        startUnits();
        // A soldier walks its own way; a tank drives the vehicles' way.
        for (const int id : {0, 2})
        {
            SCOPED_TRACE(id);
            cEnemyBase* unit = spawn(id, 100);
            // The first step lets a changed slow take effect, and the second is measured as a
            // difference of path offsets. Each call therefore uses up two steps of a running slow.
            auto stepLength = [&] {
                step();
                const float before = unit->getPathOffset();
                step();
                return unit->getPathOffset() - before;
            };
            const float normal = stepLength();
            // Without this check a unit that stands still would pass: 0 is near 0 * 0.4.
            ASSERT_GT(normal, 0.0f);
            unit->applySlow(0.4f, 1.0f);
            EXPECT_NEAR(stepLength(), normal * 0.4f, 1e-3f);
            // The slow lasts one second. The measurement took two steps, and 60 more bring it to
            // 62, just past the end, before the normal length is measured again.
            step(60);
            EXPECT_NEAR(stepLength(), normal, 1e-3f) << "the slow is over";
        }
    }

    TEST_F(EnemiesTest, FrozenUnitsMoveAtTheMissionsFreezeFactorUntilTheFreezeEnds)
    {
        startUnits();
        cEnemyBase* soldier = spawn(0, 100);
        step();
        float before = soldier->getPathOffset();
        step();
        const float normal = soldier->getPathOffset() - before;
        enemies().m_frozen = true;
        // One step is run between setting the flag and reading the offset, so that only a step
        // made wholly under the freeze is measured. The same is done after the flag is cleared.
        step();
        before = soldier->getPathOffset();
        step();
        EXPECT_NEAR(soldier->getPathOffset() - before, normal * game().getFreezeSlowFactor(), 1e-3f);
        enemies().m_frozen = false;
        step();
        before = soldier->getPathOffset();
        step();
        EXPECT_NEAR(soldier->getPathOffset() - before, normal, 1e-3f);
    }

    TEST_F(EnemiesTest, ThrowPointLiesJustAheadOfTheLeadingSuitableUnitElseFarthestFromTheBase)
    {
        startUnits();
        cSplinePath* road = world().findPath(0);
        const unsigned count = road->getPointsCount();
        const auto candidate = [&](unsigned index, bool usable) {
            Engine::cVector2 p;
            road->getPoint(index, p);
            // The third value is the number of points left to the base, so a larger one means
            // farther away: index 100 has more left than index 1500.
            return sThrowCandidate{p.x, p.y, count - index, usable};
        };
        tThrowCandidates candidates;
        // Index 900 is marked unusable and must never be chosen, although it is the next point
        // ahead of the soldier at 800.
        candidates[road] = {candidate(100, true), candidate(700, true), candidate(900, false), candidate(1200, true), candidate(1500, true)};
        Engine::cVector2 point;
        float angle = 0;
        ASSERT_EQ(enemies().findThrowPoint(point, angle, 1, candidates), road) << "no unit: the usable candidate farthest from the base";
        EXPECT_FLOAT_EQ(point.x, candidates[road][0].x);

        spawn(0, 300);
        spawn(0, 800);
        spawn(2, 1300);
        ASSERT_EQ(enemies().findThrowPoint(point, angle, 1, candidates), road);
        // The first soldier takes the candidate just ahead of it; the one further on finds none
        // nearer to itself than that (the tank is excluded).
        EXPECT_FLOAT_EQ(point.x, candidates[road][1].x);
        EXPECT_FLOAT_EQ(angle, road->getDirectionAt(700));
        // With infantry left out only the tank at 1300 counts, and of the candidates only index
        // 1500 lies ahead of it.
        ASSERT_EQ(enemies().findThrowPoint(point, angle, 0, candidates), road);
        EXPECT_FLOAT_EQ(point.x, candidates[road][4].x) << "infantry excluded: ahead of the tank";
    }

    // One wave of every kind: left alone it walks to the base; under damage it dies with its
    // rewards and troops; the same seed gives the same log.
    std::vector<std::string> playWave(EnemiesTest& test, cEnemyManager& manager, bool damage, const std::function<void()>& stepOnce)
    {
        (void)test;
        std::vector<cEnemyBase*> wave;
        // Just the ordinary units. The ghost, the bad kind, the prize box, the seasonal unit and
        // the juggernaut would upset the counts of lives and rewards.
        for (int id : {0, 1, 2, 3, 5, 6})
            wave.push_back(manager.spawnUnit(id, 0xFFFFFFFF, 0, 0));
        // The limit of 900 frames ends the loop even if units are left, and nothing is reported
        // here. Callers have to check the outcome through lives and the log.
        for (int frame = 0; frame < 900 && !manager.getEnemies().empty(); ++frame)
        {
            // Hits fall on frames 0, 10, 20 and so on. A unit with 100 health has 10 left after
            // six hits of 15 and dies on the seventh, at frame 60. Troops are hit from the first
            // such frame after their release.
            if (damage && frame % 10 == 0)
                for (cEnemyBase* unit : manager.getEnemies())
                    unit->takeDamage(15, Engine::cVector2(0, 0), kDamageDirect, nullptr);
            stepOnce();
        }
        return {};
    }

    TEST_F(EnemiesTest, AWaveOfEveryKindWalksToTheBaseOrDiesUnderFireTheSameWayEachTime)
    {
        startUnits();
        auto stepOnce = [this] { step(); };
        playWave(*this, enemies(), false, stepOnce);
        EXPECT_EQ(state().getLives(), 14) << "six units reached the base";
        EXPECT_EQ(logOf("sound lost_life").size(), 6u);

        // Each compared run needs the same start: the seed fixes the random choices, and the money
        // is reset because its running total is written into the log. collect() has to come before
        // clearLog(), or lines still waiting from the run before would end up in the new log.
        Engine::srand15(kSeed);
        state().setGameMoney(100);
        collect();
        clearLog();
        playWave(*this, enemies(), true, stepOnce);
        // Copied by value, since the log is cleared and filled again before the comparison.
        const std::vector<std::string> first = log();
        EXPECT_EQ(state().getLives(), 14) << "nothing reached the base";
        EXPECT_EQ(logOf("text 10").size(), 9u) << "six units and the truck's three troops";

        Engine::srand15(kSeed);
        state().setGameMoney(100);
        collect();
        clearLog();
        playWave(*this, enemies(), true, stepOnce);
        EXPECT_EQ(log(), first);
    }
}
