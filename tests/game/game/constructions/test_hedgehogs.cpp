// Hedgehogs on the units' harness: pushed by real vehicles until they break, their explosion,
// the road's end and the goal points, crossroads, the barbed hedgehog's searches, the holiday
// item's flights, and the hedgehog a killed unit leaves behind.
#include "../towers/towerstestkit.h"

#include "common/towershierarchy.h"
#include "game/bullets/bulletbase.h"
#include "game/constructions/collisiongroup.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/crossroad.h"
#include "game/constructions/hedgehog.h"
#include "game/constructions/wires.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/tankbase.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using towerstest::TowersTest;

    // A road every 10 units from x = -40 to 960 along y = 300: about two spline points a unit.
    std::string straightRoad(int id, bool vertical)
    {
        // The vertical road runs along x = 400 from y = -340 to 660. Both variants have a point at
        // exactly (400, 300), where the two roads cross, so the crossroad and bridge tests can
        // rely on that spot.
        std::vector<Engine::cVector2> points;
        for (int i = -40; i <= 960; i += 10)
            points.push_back(vertical ? Engine::cVector2(400.0f, static_cast<float>(i) - 300.0f)
                                      : Engine::cVector2(static_cast<float>(i), 300.0f));
        return "<path id=\"" + std::to_string(id) + "\" base_index=\"0\">" + unitstest::roadPoints(points) + "</path>";
    }

    // Each three-value list repeats one number, so the results do not depend on which entry is
    // read. The extra text must be whole attributes, since it goes in just before the element is
    // closed.
    std::string hedgehogNode(const std::string& extra)
    {
        return "<construction size=\"30,30\" hp=\"500\" resistance=\"2,2,2\" living_distance=\"50,50,50\" "
               "living_time=\"7,7,7\" self_radius=\"16\" damage=\"0.2,0.2,0.2\" destruction_effect=\"hedge_broken\" " +
               extra + "/>";
    }

    // Starts one game per begin() call and drives it by hand through battle(). XML documents and
    // nodes made by the helpers belong to the fixture, so raw pointers to them stay good until the
    // test object itself goes away.
    class HedgehogsTest : public TowersTest
    {
    protected:
        // Tanks: id 1 own speed 100 pressure 10, id 2 speed 100 pressure 5, id 3 speed 40 pressure
        // 20, id 4 standing (speed 0); id 0 a soldier.
        void begin(const std::string& hedgehogExtra = "", const std::string& backgroundChildren = "",
                   bool crossingRoad = false)
        {
            // The hedgehog's data is written before startTowers runs below, so it is already in
            // place when the game starts.
            writeData("game/towers_world_0.xml", "<w><common><towers><tower_a><level_3>" + hedgehogNode(hedgehogExtra) +
                                                     "</level_3></tower_a></towers></common></w>");
            unitstest::sFixture fixture;
            // The health of 1000 is the base for the damage checks: a hedgehog's 0.2 share is 200,
            // which leaves 800 after one crushing.
            const std::string tank = "kind=\"1\" health=\"1000\" money=\"10\" self_radius=\"15\" path_deviation=\"0\" ";
            fixture.units = "<soldier internal_id=\"0\" kind=\"0\" speed=\"0\" health=\"100\" money=\"10\" "
                            "self_radius=\"8\" path_deviation=\"0\"/>"
                            "<tank_a internal_id=\"1\" " + tank + "speed=\"100\" pressure=\"10\"/>"
                            "<tank_b internal_id=\"2\" " + tank + "speed=\"100\" pressure=\"5\"/>"
                            "<tank_c internal_id=\"3\" " + tank + "speed=\"40\" pressure=\"20\"/>"
                            "<tank_d internal_id=\"4\" " + tank + "speed=\"0\" pressure=\"10\"/>";
            fixture.paths = straightRoad(0, false) + (crossingRoad ? straightRoad(1, true) : std::string());
            fixture.backgroundChildren = backgroundChildren;
            fixture.sounds = "<s name=\"sell_tower\"/>";
            fixture.effects = {"hedge_interact", "hedge_broken", "enemy_hadgehog", "hit_ground", "tower_death_shot",
                               "hit_soldier_critical"};
            // The log is emptied for each game, because tests that loop over cases count effect
            // lines and must not see those of an earlier round.
            clearLog();
            // The bullet's power of 30 is well above the 5 health that tests leave a victim with,
            // so a single hit kills.
            startTowers(fixture, "<pointed range=\"0,0,0\" power=\"30,30,30\" speed=\"100,100,100\"><bullet/></pointed>",
                        "");
        }

        cSplinePath* road(int index = 0) { return enemies().getPaths()->at(index).get(); }

        // Battle frames: the units, then the constructions (the battle's order).
        void battle(int frames = 1)
        {
            for (int i = 0; i < frames; ++i)
            {
                frame();
                constructions().update(kStep);
                collect();
            }
        }

        // Battle frames until the predicate holds or the frames run out; true when it held.
        template <typename Predicate>
        bool battleUntil(Predicate predicate, int maxFrames)
        {
            // The condition is tested before each frame, so no frame runs when it already holds.
            // It is tested once more after the loop, so a condition that comes true in the very
            // last frame still counts.
            for (int i = 0; i < maxFrames && !predicate(); ++i)
                battle();
            return predicate();
        }

        // The document is stored in the fixture, so the returned pointer outlives this call;
        // growing the vector moves only the owning pointers, not the documents.
        Engine::iXML* xml(const std::string& text)
        {
            m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
            return m_xml.back().get();
        }

        // Compares addresses only and never looks inside the construction, so it may be asked
        // about one that has already been removed. Tests use it as the guard before they touch a
        // hedgehog again.
        bool holds(const cEngineeringConstruction* construction)
        {
            const auto& thrown = constructions().getThrownConstructions();
            return std::find(thrown.begin(), thrown.end(), construction) != thrown.end();
        }

        // Works for the road along y = 300 only. The null check is an EXPECT because ASSERT cannot
        // be used in a function that returns a value, so a caller can still receive null after a
        // failure.
        cHedgehog* hedgehogAt(float x)
        {
            auto* made = dynamic_cast<cHedgehog*>(constructions().createHedgehog(Engine::cVector2(x, 300), road()));
            EXPECT_NE(made, nullptr);
            return made;
        }

        // The offset counts along the road's points and is not an x coordinate. Callers get one
        // from findNearestPoint or from another object's getPathOffset.
        cTankBase* tank(int id, float offset = 0.0f, int path = 0)
        {
            auto* unit = dynamic_cast<cTankBase*>(enemies().spawnUnit(id, 0xFFFFFFFF, path, offset));
            EXPECT_NE(unit, nullptr);
            return unit;
        }

        // The caller's attributes join a fixed set, so they must not repeat attack_radius or
        // sub_levels. The fixture keeps both the element and the node, and callers hold a plain
        // pointer.
        cNode* node(const std::string& attributes)
        {
            Engine::iXML* element = xml("<node attack_radius=\"200,200,200\" sub_levels=\"3\" " + attributes + "/>");
            m_nodes.push_back(std::make_unique<cNode>(element, nullptr, 0, 1.0f, 1.0f));
            return m_nodes.back().get();
        }

        // Declared before the nodes on purpose of lifetime: members are destroyed in reverse
        // order, so the nodes go before the documents they were built from. TearDown and SetUp
        // calls inside a test do not empty these vectors.
        std::vector<std::unique_ptr<Engine::cXML>> m_xml;
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };
}

TEST_F(HedgehogsTest, APushedHedgehogBreaksAfterItsLivingDistanceUnlessTheSpeedIsCapped)
{
    // Living distance 50, resistance 2, living time 7: the chain's speed is 50 x pressure / 14.
    const struct
    {
        int tank;
        // Common speed of vehicle and hedgehog: 50 x 10 / 14 = 35.71 and 50 x 5 / 14 = 17.86. The
        // third would be 50 x 20 / 14 = 71.43, but that tank's own speed holds it to 40. It then
        // breaks after 50 / 71.43 = 0.7 s, having moved 0.7 x 40 = 28 points.
        float speed;
        // Road points the hedgehog moves before it breaks: 50, or less when the vehicle's own
        // speed caps the chain while the wear follows the uncapped speed.
        float travel;
    } cases[] = {
        {1, 35.71f, 50.0f},
        {2, 17.86f, 50.0f},
        {3, 40.0f, 50.0f * 40.0f / 71.43f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tank);
        begin();
        // The tank starts at the beginning of the road and the hedgehog lies ahead of it, so the
        // contact comes from driving and not from the placement.
        cTankBase* pusher = tank(c.tank);
        cHedgehog* hedgehog = hedgehogAt(150);
        const float start = hedgehog->getPathOffset();
        EXPECT_EQ(hedgehog->getSpeed(), 0.0f);
        ASSERT_TRUE(battleUntil([&] { return hedgehog->getSpeed() > 0.0f; }, 600)) << "the vehicle reaches it";
        EXPECT_NEAR(hedgehog->getSpeed(), c.speed, 0.05f);
        EXPECT_NEAR(pusher->getSpeed(), c.speed, 0.05f);
        EXPECT_EQ(constructions().getPushedHedgehogCount(), 1);
        EXPECT_EQ(constructions().findGroupOf(pusher), constructions().findGroupOf(hedgehog));

        // The offset is copied before every frame, because the hedgehog can no longer be read once
        // it has broken. The last copy may miss one frame of movement, at most 40 / 60 = 0.67
        // points, which the tolerance of 1.5 covers.
        float offset = hedgehog->getPathOffset();
        int frames = 0;
        // The frame limit keeps a hedgehog that never breaks from hanging the test. The slowest
        // case needs about 14 / 5 = 2.8 s, or 168 frames.
        while (holds(hedgehog) && frames++ < 1000)
        {
            offset = hedgehog->getPathOffset();
            battle();
        }
        ASSERT_FALSE(holds(hedgehog)) << "broken and removed";
        EXPECT_NEAR(offset - start, c.travel, 1.5f);
        EXPECT_EQ(constructions().getPushedHedgehogCount(), 0);
        EXPECT_EQ(logOf("effect hedge_broken").size(), 1u);
        // Broken under it, the hedgehog deals its 0.2 of the vehicle's health.
        EXPECT_NEAR(pusher->getHealth(), 800.0f, 0.01f);
        EXPECT_NEAR(pusher->getSpeed(), pusher->getOwnSpeed(), 0.01f) << "alone again";
        // Ends this game and prepares the harness for the next begin(). After the last case the
        // extra SetUp also leaves a state for the framework's own TearDown to take down.
        TearDown();
        SetUp();
    }
}

// Chances of 0 and 1 make the random roll certain, so both outcomes are tested without depending
// on the seed.
TEST_F(HedgehogsTest, TheExplosionRollDecidesWhetherABreakingHedgehogExplodes)
{
    const struct
    {
        const char* chance;
        size_t explosions;
        // The vehicle: the crushing fifth, and the explosion's half of its maximum health
        // (falloff over its distance from the hedgehog).
        bool explosionDamage;
    } cases[] = {{"0,0,0", 0, false}, {"1,1,1", 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chance);
        begin(std::string("explode_chance=\"") + c.chance + "\" explode_damage=\"0.5,0.5,0.5\"");
        cTankBase* pusher = tank(1);
        cHedgehog* hedgehog = hedgehogAt(150);
        ASSERT_TRUE(battleUntil([&] { return hedgehog->getSpeed() > 0.0f; }, 300));
        // Shortens the wait: 500 health worn away in 1.4 s is about 6 a frame, so a single point
        // is gone in the next one. The hedgehog must already be pushed, since it is the pushing
        // that wears it.
        hedgehog->setHealth(1.0f);
        battle();
        ASSERT_FALSE(holds(hedgehog));
        EXPECT_EQ(logOf("effect hit_ground").size(), c.explosions);
        // Crushing leaves 800 of 1000, and an undiminished explosion would take another 500. The
        // bound of 700 asks for more than 100 from the explosion, which leaves room for the
        // falloff with distance.
        if (c.explosionDamage)
            EXPECT_LT(pusher->getHealth(), 800.0f - 100.0f);
        else
            EXPECT_NEAR(pusher->getHealth(), 800.0f, 0.01f);
        TearDown();
        SetUp();
    }
}

// Both obstacles lie close ahead, 30 units to the road's last point at 960 and 25 units to the
// goal point at 525, so the chain meets them before the living distance can be used up.
TEST_F(HedgehogsTest, TheRoadsEndAndAGoalPointStopTheChainWithoutWearingIt)
{
    const struct
    {
        const char* name;
        float x;
        bool goal;
    } cases[] = {{"road's end", 930.0f, false}, {"goal point", 500.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        begin();
        if (c.goal)
            constructions().addBaseApproachPoint(Engine::cVector2(525, 300));
        // The hedgehog comes first because the tank's start is worked out from its offset, 40
        // points behind it.
        cHedgehog* hedgehog = hedgehogAt(c.x);
        cTankBase* pusher = tank(1, hedgehog->getPathOffset() - 40.0f);
        ASSERT_TRUE(battleUntil([&] { return !hedgehog->isMoving(); }, 600));
        battle(3);
        EXPECT_TRUE(holds(hedgehog));
        EXPECT_EQ(hedgehog->getSpeed(), 0.0f);
        EXPECT_EQ(pusher->getSpeed(), 0.0f);
        EXPECT_EQ(hedgehog->getDeathSpeed(), 0.0f);
        EXPECT_EQ(constructions().getPushedHedgehogCount(), 0);
        // Health and offset are compared exactly over the next half second. A chain that still
        // wore at the usual rate would lose about 6 health a frame, so even a slow leak would
        // show.
        const float health = hedgehog->getHealth();
        const float offset = pusher->getPathOffset();
        battle(30);
        EXPECT_EQ(hedgehog->getHealth(), health);
        EXPECT_EQ(pusher->getPathOffset(), offset);
        TearDown();
        SetUp();
    }
}

TEST_F(HedgehogsTest, ARefusingCrossroadHoldsTheChainAndAStillHedgehogLeavesIt)
{
    // The crossroad covers x from 370 to 430 on the horizontal road, and the second road is needed
    // to give the blocker another branch to stand on.
    begin("", "<crossroads><c position=\"400 300\" radius=\"30\"/></crossroads>", true);
    ASSERT_EQ(constructions().getCrossroads().size(), 1u);
    const cCrossroad& crossing = *constructions().getCrossroads().front();
    // A standing vehicle of the other road holds the crossing.
    cTankBase* blocker = tank(4, static_cast<float>(road(1)->findNearestPoint(Engine::cVector2(400, 300))), 1);
    // One frame has to pass before the blocker is entered as an occupant; the chain must find the
    // crossing already taken.
    battle();
    EXPECT_EQ(blocker->getCrossroadId(), crossing.getId());

    cHedgehog* hedgehog = hedgehogAt(330);
    cTankBase* pusher = tank(1, hedgehog->getPathOffset() - 40.0f);
    // Seeing the push first makes the next wait mean a stop at the crossing and not the time
    // before the vehicle arrived.
    ASSERT_TRUE(battleUntil([&] { return hedgehog->getSpeed() > 0.0f; }, 120));
    // Kept to compare identity after the stop: the chain must remain the same group, not split up
    // and form again.
    const cCollisionGroup* group = constructions().findGroupOf(hedgehog);
    ASSERT_TRUE(battleUntil([&] { return !hedgehog->isMoving(); }, 300)) << "refused at the crossing";
    battle(10);
    EXPECT_EQ(hedgehog->getSpeed(), 0.0f);
    EXPECT_EQ(constructions().findGroupOf(hedgehog), group) << "the chain keeps together";
    EXPECT_EQ(constructions().findGroupOf(pusher), group);
    // An id of 0 stands for no crossroad, so the waiting hedgehog has not taken a place in it.
    EXPECT_EQ(hedgehog->getCrossroadId(), 0);

    // The blocker goes: the chain enters.
    blocker->setHealth(0.0f);
    // The dead blocker gives up its place only as frames run, so the entry is waited for and not
    // expected at once.
    ASSERT_TRUE(battleUntil([&] { return hedgehog->getCrossroadId() == crossing.getId(); }, 120));
    EXPECT_GT(hedgehog->getSpeed(), 0.0f);

    // Its pusher gone, the hedgehog stands and gives the crossing up.
    pusher->setHealth(0.0f);
    battle(2);
    EXPECT_EQ(hedgehog->getSpeed(), 0.0f);
    EXPECT_EQ(hedgehog->getCrossroadId(), 0);
    // Covers the pusher as well as the hedgehog: a place left behind by either would keep the
    // count above zero and the crossing shut for the other road.
    EXPECT_EQ(crossing.getOccupancy(), 0);
}

TEST_F(HedgehogsTest, HedgehogsComeFromKillsAndNotWhereAVehicleStands)
{
    begin();
    // The chance of 1 makes the drop certain. The second list is indexed by unit id: only entry 0
    // is set, and the victim below is spawned with id 0.
    cNode* antitank = node("antitank_chance=\"1,1,1\" antitank_chance_unit_id=\"1,0,0,0,0,0,0,0,0,0,0\"");
    cEnemyBase* victim = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 200.0f);
    ASSERT_NE(victim, nullptr);
    victim->setHealth(5.0f);
    // Copied by value, because the victim may be gone once the bullet has hit.
    const Engine::cVector2 spot = victim->getPosition();
    ASSERT_NE(m_bullets->createBullet("pointed", spot, spot, antitank, 0, victim), nullptr);
    // Only the units' frame runs here, without the constructions' update, so the new hedgehog is
    // examined as the kill left it.
    frame(2);
    ASSERT_EQ(constructions().getThrownConstructions().size(), 1u);
    auto* left = dynamic_cast<cHedgehog*>(constructions().getThrownConstructions().front());
    ASSERT_NE(left, nullptr);
    // Where the victim fell: it walked on at the slowest speed a unit has until the hit.
    EXPECT_NEAR(left->getPosition().x, spot.x, 0.1f);
    EXPECT_TRUE(constructions().isRegistered(left));
    EXPECT_EQ(left->getKindFlags(), kConstructionHedgehog);
    EXPECT_FALSE(logOf("effect enemy_hadgehog").empty());

    // Where a vehicle stands no hedgehog lies down: the vehicle takes its crushing fifth.
    cTankBase* standing = tank(4, 500.0f);
    // Both creation methods are tried on the same vehicle. Each refuses and each costs it 200,
    // hence the 600 health expected below.
    EXPECT_EQ(constructions().createHedgehog(standing->getPosition(), road()), nullptr);
    EXPECT_EQ(constructions().createHedgehogAgain(standing->getPosition(), road()), nullptr);
    EXPECT_NEAR(standing->getHealth(), 1000.0f - 2 * 200.0f, 0.01f);
    EXPECT_EQ(constructions().getThrownConstructions().size(), 1u);
    // No vehicle stands at x = 700, so the missing road alone is the reason for the refusal.
    EXPECT_EQ(constructions().createHedgehog(Engine::cVector2(700, 300), nullptr), nullptr) << "no road";
}

TEST_F(HedgehogsTest, ABarbedHedgehogIsFoundAsWireAndHedgehogButNeverCrushed)
{
    begin();
    auto* barbed = new cBarbHedgehog(xml("<c size=\"30,30\" self_radius=\"16\" damage_sec=\"5,5,5\"/>"),
                                     Engine::cVector2(300, 300), nullptr, road());
    constructions().addThrownConstruction(barbed);
    EXPECT_EQ(barbed->getKindFlags(), kConstructionHedgehog | kConstructionBarbWire);
    // The first entry of damage_sec is the one in force.
    EXPECT_EQ(barbed->m_damagePerSecond, 5.0f);
    const struct
    {
        int mask;
        int exclusion;
        bool found;
    } searches[] = {
        {kConstructionBarbWire, 0, true},
        {kConstructionHedgehog, 0, true},
        {kConstructionBarbWire, kConstructionHedgehog | kConstructionEnergyWire | kConstructionDome, false},
    };
    // Searched 5 units off the centre, inside the 30 by 30 body. In the last case the wire bit
    // matches the mask, but the hedgehog bit is in the exclusion, and one excluded bit is enough
    // to reject it.
    for (const auto& s : searches)
        EXPECT_EQ(constructions().findConstruction(300, 305, 2, s.mask, s.exclusion) == barbed, s.found)
            << s.mask << " " << s.exclusion;

    // A vehicle driving into it pushes it instead of crushing it.
    tank(1, 200.0f);
    ASSERT_TRUE(battleUntil([&] { return barbed->getSpeed() > 0.0f; }, 300));
    battle(5);
    EXPECT_TRUE(holds(barbed));
    EXPECT_GT(barbed->getPathOffset(), 300.0f);
}

TEST_F(HedgehogsTest, TheHolidayItemFliesInAlongItsArcAndAwayToTheOriginWhenItBreaks)
{
    begin();
    // The two items differ only in deployment_time, so the flight time alone decides whether an
    // item lands. The arc's -100 is upwards, as y grows downwards.
    Engine::iXML* flying = xml("<c size=\"30,30\" hp=\"100\" deployment_time=\"1\" deployment_max_arc=\"0,-100\"/>");
    Engine::iXML* hanging = xml("<c size=\"30,30\" hp=\"100\" deployment_max_arc=\"0,-100\"/>");

    // No deployment time: it never lands and does no hedgehog work.
    auto* stuck = new cHoliday4Item(hanging, Engine::cVector2(600, 300), Engine::cVector2(100, 100), road());
    constructions().addThrownConstruction(stuck);
    // A full second, the time in which the item with a deployment time of 1 would have landed.
    battle(60);
    EXPECT_TRUE(stuck->isDeploying());
    EXPECT_EQ(stuck->getFlightPosition().x, 100.0f);
    EXPECT_EQ(stuck->getFlightPosition().y, 100.0f);

    auto* item = new cHoliday4Item(flying, Engine::cVector2(300, 300), Engine::cVector2(100, 300), road());
    constructions().addThrownConstruction(item);
    // Half of the one-second flight from (100, 300) to (300, 300): x is 200, and the arc lifts y
    // from 300 to 200. A frame covers 200 / 60 = 3.3 units, so the tolerance of 2 also checks the
    // timing.
    battle(30);
    // Halfway: halfway along the line and the whole arc above it.
    EXPECT_NEAR(item->getFlightPosition().x, 200.0f, 2.0f);
    EXPECT_NEAR(item->getFlightPosition().y, 200.0f, 2.0f);
    ASSERT_TRUE(battleUntil([&] { return !item->isDeploying(); }, 60));
    EXPECT_FALSE(item->isDestroyed());

    // Broken, it leaves the road and flies to the origin, where it is removed.
    item->setHealth(0.0f);
    battle();
    EXPECT_TRUE(item->isDeploying());
    // The broken item is no longer registered, yet it stays in the thrown list until its flight
    // away has ended, as the checks below show.
    EXPECT_FALSE(constructions().isRegistered(item));
    battle(30);
    ASSERT_TRUE(holds(item));
    // Half of the way back from x = 300 to 0. One frame is 300 / 60 = 5 units here.
    EXPECT_NEAR(item->getFlightPosition().x, 150.0f, 3.0f);
    int frames = 0;
    while (holds(item) && frames++ < 120)
        battle();
    EXPECT_FALSE(holds(item));
}

namespace
{
    // A column of three tanks on the road along y = 300: a soldier killed ahead of it leaves a
    // hedgehog that the column pushes until it breaks; a standing tank of the crossing road holds
    // the crossroad at (400, 300) until it is killed; an energy wire at x = 700 stops the column.
    // Returns the battle's event log: the harness's lines and the column's state every 15 frames.
    std::vector<std::string> playColumn(cConstructionsManager& constructions,
                                        cEnemyManager& enemies, const std::function<void(int)>& battle,
                                        const std::function<cNode*(const std::string&)>& node,
                                        cBulletsManager& bullets, const std::function<std::vector<std::string>()>& log)
    {
        std::vector<std::string> events;
        cPath* road = enemies.getPaths()->at(0).get();
        cPath* crossing = enemies.getPaths()->at(1).get();
        // Gives null for a unit that is not a tank, so it serves only the tank ids.
        auto spawn = [&](int id, int path, float offset) {
            return dynamic_cast<cTankBase*>(enemies.spawnUnit(id, 0xFFFFFFFF, path, offset));
        };
        // The crossing road's tank stands in the crossroad.
        cTankBase* blocker = spawn(4, 1, static_cast<float>(crossing->findNearestPoint(Engine::cVector2(400, 300))));
        EXPECT_NE(blocker, nullptr);

        // The soldier falls at x = 200 and leaves a hedgehog.
        cNode* antitank = node("antitank_chance=\"1,1,1\" antitank_chance_unit_id=\"1,0,0,0,0,0,0,0,0,0,0\"");
        cEnemyBase* victim = enemies.spawnUnit(0, 0xFFFFFFFF, 0, static_cast<float>(road->findNearestPoint({200, 300})));
        EXPECT_NE(victim, nullptr);
        victim->setHealth(5.0f);
        bullets.createBullet("pointed", victim->getPosition(), victim->getPosition(), antitank, 0, victim);
        battle(2);
        EXPECT_EQ(constructions.getThrownConstructions().size(), 1u) << "the kill left a hedgehog";

        const std::string wireText = "<c size=\"20,40\" damage_sec=\"5,5,5\" slow_coof=\"0.5,0.5,0.5\"/>";
        Engine::cXML wireNode(wireText.data(), wireText.size());
        // Added as a base construction, which keeps it out of the thrown list. The loop below
        // depends on that when it takes an empty thrown list to mean that the hedgehog broke.
        constructions.addBaseConstruction(new cBU_EnergoWire(&wireNode, Engine::cVector2(700, 300), nullptr, road, 1));

        std::vector<cTankBase*> column;
        bool broke = false;
        bool waited = false;
        for (int frame = 0; frame < 60 * 16; ++frame)
        {
            // Tanks come at frames 0, 40 and 80, about 67 points apart at speed 100. Frame 0
            // always adds one, so column.front() is valid from the first pass on.
            if (frame % 40 == 0 && column.size() < 3)
                column.push_back(spawn(1, 0, 0.0f));
            cTankBase* front = column.front();
            if (!broke && constructions.getThrownConstructions().empty())
            {
                broke = true;
                events.push_back("hedgehog broke at " + std::to_string(static_cast<int>(front->getPosition().x)));
                // The crossroad begins at x = 370, so a break before 360 keeps the pushing and the
                // waiting apart as two separate stages.
                EXPECT_LT(front->getPosition().x, 360.0f) << "before the crossroad";
                EXPECT_LT(front->getHealth(), front->getMaxHealth()) << "broken under the tank, it hurts it";
            }
            // Held at the crossroad for two seconds, then the crossing tank is killed.
            if (broke && !waited && front->getSpeed() == 0.0f && front->getPosition().x < 400.0f)
            {
                waited = true;
                events.push_back("waits at " + std::to_string(static_cast<int>(front->getPosition().x)));
                const float x = front->getPosition().x;
                // These two seconds run inside one pass of the loop and are not counted in frame,
                // so the logged frame numbers lag behind the battle from here on, equally in both
                // runs.
                battle(120);
                EXPECT_EQ(front->getPosition().x, x) << "the other branch holds the crossroad";
                // The waited flag lets this happen once only, so the blocker is not touched again
                // after it has been killed.
                blocker->setHealth(0.0f);
            }
            battle(1);
            if (frame % 15 == 0)
            {
                char line[96];
                // Positions and speeds are rounded to two decimals, so the comparison of the two
                // runs is as fine as a hundredth of a unit.
                std::snprintf(line, sizeof line, "frame %d front %.2f speed %.2f tanks %zu", frame,
                              front->getPosition().x, front->getSpeed(), column.size());
                events.push_back(line);
            }
        }
        // Without these two checks a run that skipped a stage could still match its twin and pass.
        EXPECT_TRUE(broke);
        EXPECT_TRUE(waited);
        // The energy wire stops the whole column in front of it.
        cTankBase* front = column.front();
        EXPECT_GT(front->getPosition().x, 600.0f);
        EXPECT_LT(front->getPosition().x, 700.0f);
        for (cTankBase* tank : column)
            EXPECT_EQ(tank->getSpeed(), 0.0f);
        const float x = front->getPosition().x;
        battle(60);
        EXPECT_EQ(front->getPosition().x, x);
        std::vector<std::string> harness = log();
        events.insert(events.end(), harness.begin(), harness.end());
        return events;
    }
}

TEST_F(HedgehogsTest, AColumnPushesAHedgehogWaitsAtACrossroadAndStopsAtAnEnergyWireTheSameWayTwice)
{
    std::vector<std::string> runs[2];
    for (auto& run : runs)
    {
        begin("", "<crossroads><c position=\"400 300\" radius=\"30\"/></crossroads>", true);
        // The helper is a free function and cannot reach the fixture's protected members, so the
        // lambdas lend them to it.
        run = playColumn(
            constructions(), enemies(), [this](int frames) { battle(frames); },
            [this](const std::string& attributes) { return node(attributes); }, *m_bullets, [this] { return log(); });
        TearDown();
        SetUp();
    }
    // Two empty logs would be equal too, so the comparison only means something once there are
    // events.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]) << "the same seed gives the same battle";
}

TEST_F(HedgehogsTest, AVehicleOnABridgeIgnoresTheHedgehogAndTheEnergyWireBelow)
{
    // The road along y = 300 bridges the crossing road at x = 400.
    begin("", "<bridges><b enter_pos=\"320 300\" exit_pos=\"480 300\"/></bridges>", true);
    // Made directly and not through hedgehogAt, because it must belong to the crossing road that
    // passes under the bridge.
    cHedgehog* below = dynamic_cast<cHedgehog*>(constructions().createHedgehog(Engine::cVector2(400, 300), road(1)));
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->isAlive()) << "on the ground";
    const std::string wireText = "<c size=\"20,40\" damage_sec=\"50,50,50\" slow_coof=\"0.1,0.1,0.1\"/>";
    Engine::cXML wireNode(wireText.data(), wireText.size());
    constructions().addBaseConstruction(new cBU_EnergoWire(&wireNode, Engine::cVector2(400, 330), nullptr, road(1), 1));

    // Starts at x = 300, before the bridge's entry at 320, so the vehicle drives onto the bridge
    // by itself.
    cTankBase* vehicle = tank(1, static_cast<float>(road()->findNearestPoint(Engine::cVector2(300, 300))));
    const Engine::cVector2 spot = below->getPosition();
    ASSERT_TRUE(battleUntil([&] { return vehicle->getPosition().x > 500.0f; }, 600)) << "it drives over";
    // It lies on its road's line, where it was.
    EXPECT_NEAR(below->getPosition().x, spot.x, 0.5f);
    EXPECT_NEAR(below->getPosition().y, spot.y, 0.5f);
    EXPECT_EQ(below->getSpeed(), 0.0f);
    // An exact match: the hedgehog would have cost a fifth of the health, and the wire 50 a
    // second.
    EXPECT_EQ(vehicle->getHealth(), vehicle->getMaxHealth());
    EXPECT_NE(constructions().findGroupOf(vehicle), constructions().findGroupOf(below));
}
