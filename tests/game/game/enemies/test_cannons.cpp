// Cannons on the units' harness: the aiming rules, bursts, reloads and modifiers, the
// interceptors' per-level values and their refusal to fire without aiming, the stop-before-shoot
// delay; and units that carry cannons: halting to shell a tower, and the shot thinning.
#include "../towers/towerstestkit.h"

#include "common/towershierarchy.h"
#include "effects/emitters/matrix.h"
#include "game/aircraft/aircraftcannons.h"
#include "game/bullets/bulletbase.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "motion/path.h"
#include "game/enemies/cannon.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/towerbase.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using towerstest::TowersTest;

    constexpr float kPi = 3.14159265f;
    constexpr float kDegree = kPi / 180.0f;

    // One straight line along y = 300, so a unit's progress can be read from x alone.
    const std::string kRoad =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 300}}) + "</path>";

    // Targets that stand still (id 0), and a gunner that drives up the road and stops to shell a
    // tower in range before it drives on (id 2); a period-2 gunner (id 3).
    const std::string kUnits =
        "<soldier internal_id=\"0\" kind=\"0\" speed=\"0\" health=\"100\" money=\"1\" self_radius=\"8\" path_deviation=\"0\"/>"
        "<tank internal_id=\"2\" kind=\"1\" speed=\"200\" health=\"100000\" money=\"1\" self_radius=\"8\" path_deviation=\"0\" "
        "time_stop_before_shoot=\"1\"><cannons><cannon aiming_type=\"radius\" rotation_speed=\"3600\" attack_radius=\"120\" "
        "attack_speed=\"1\" bullet_name=\"shell\"/></cannons></tank>"
        "<gunner internal_id=\"3\" kind=\"1\" speed=\"0\" health=\"100000\" money=\"1\" self_radius=\"8\" path_deviation=\"0\" "
        "shoot_period=\"2\"><cannons><cannon aiming_type=\"sau\" attack_radius=\"500\" attack_speed=\"1\" bullet_name=\"shell\"/>"
        "</cannons></gunner>";

    // The slow bullet covers only one unit a second, so it is still in flight when a test looks at
    // the bullet list. The shell is fast enough to reach a tower within a test.
    const std::string kBulletTypes = "<shell power=\"10\" speed=\"400\"><bullet/></shell>"
                                     "<slow power=\"1\" speed=\"1\"><bullet/></slow>";

    // A tower without guns, so the gunners are never shot back.
    const std::string kTowers = "<towers><tower_a><t_still/></tower_a></towers>";

    // Every test gets a running game from SetUp. Many tests then make a cannon of their own that
    // no unit carries, so it acts only when the test places it and calls aim or update.
    class CannonsTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            // Written after the base SetUp and before startTowers, so the data is there when the
            // game starts.
            writeData("game/baseupgrades_world_0.xml",
                      "<w><common><base_upgrades><base_upgrade_a><level_2><sublevel_1><construction size=\"80,20\" "
                      "hp=\"50,80,120\"/></sublevel_1></level_2></base_upgrade_a></base_upgrades></common></w>");
            unitstest::sFixture fixture;
            fixture.units = kUnits;
            fixture.paths = kRoad;
            fixture.sounds = "<s name=\"fire_unit_tank_hit\"/>";
            startTowers(fixture, kBulletTypes, kTowers);
        }

        // The fixture owns the document, so an element may be handed straight to a constructor and
        // remains valid for the rest of the test.
        Engine::iXML* xml(const std::string& text)
        {
            m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
            return m_xml.back().get();
        }

        // The unit is spawned at the start of the road and then moved, so its position need not
        // lie on the road. This suits the ids with speed 0, which stay where they are put. The
        // second null check is needed because EXPECT does not stop the function.
        cEnemyBase* place(int id, const Engine::cVector2& at)
        {
            cEnemyBase* enemy = enemies().spawnUnit(id, 0xFFFFFFFF, 0, 0.0f);
            EXPECT_NE(enemy, nullptr);
            if (enemy)
                enemy->setPosition(at);
            return enemy;
        }

        // The level counts from 0, so 2 selects the third entry of a per-level list. It is set
        // before the tower is added to the manager.
        cTowerBase* build(const Engine::cVector2& at, int level = 0)
        {
            Engine::iXML* element = xml("<node tower_name=\"t_still\" attack_radius=\"1,1,1\" health=\"100,100,100\" sub_levels=\"3\"/>");
            m_nodes.push_back(std::make_unique<cNode>(element, nullptr, 0, 1.0f, 1.0f));
            cTowerBase* tower = m_towers->createTower(kTowerA, m_nodes.back().get(), 0, &at, false);
            tower->setLevel(level);
            m_towers->addTower(tower);
            return tower;
        }

        // The cannon placed at the point with the heading, aimed at the target.
        static void aimAt(cCannon& cannon, const Engine::cVector2& at, float heading, iTarget* target)
        {
            const cMatrix matrix(heading);
            cannon.setPlacement(at, heading, matrix);
            cannon.setTarget(target);
        }

        // The nodes are declared after the documents and so are destroyed first, while the
        // elements they were built from still exist.
        std::vector<std::unique_ptr<Engine::cXML>> m_xml;
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };
}

TEST_F(CannonsTest, ASectorGunIsReadyForATargetInItsWrappedSectorAndRange)
{
    const Engine::cVector2 origin(300, 300);
    struct sCase
    {
        float heading;
        float bearing;
        float distance;
        bool ready;
    };
    // The sector reaches 45 degrees to each side. Heading 170 and bearing -170 differ by 340 as
    // plain numbers but by only 20 once wrapped, so the gun is ready. The last case is inside the
    // sector but 150 away, beyond the radius of 100.
    const sCase cases[] = {
        {0.0f, 40.0f, 50.0f, true},   {0.0f, 50.0f, 50.0f, false},   {0.0f, -40.0f, 50.0f, true},
        {170.0f, -170.0f, 50.0f, true}, {-170.0f, 170.0f, 50.0f, true}, {0.0f, 10.0f, 150.0f, false},
    };
    // One cannon serves all the cases; each one places and aims it anew.
    cCannon cannon(xml("<cannon aiming_type=\"sector\" half_attack_sector=\"45\" attack_radius=\"100\"/>"));
    for (const sCase& c : cases)
    {
        const Engine::cVector2 at(origin.x + c.distance * std::cos(c.bearing * kDegree), origin.y + c.distance * std::sin(c.bearing * kDegree));
        cEnemyBase* target = place(0, at);
        aimAt(cannon, origin, c.heading * kDegree, target);
        EXPECT_EQ(cannon.aim(kStep), c.ready) << "heading " << c.heading << ", bearing " << c.bearing << ", distance " << c.distance;
        EXPECT_FLOAT_EQ(cannon.getAngle(), c.heading * kDegree) << "the barrel stays along the owner";
    }
    // A construction behind the gun and far out of range.
    cEngineeringConstruction* wire = constructions().createEnergoWire(Engine::cVector2(100, 300), enemies().getPaths()->front().get(), 1);
    ASSERT_NE(wire, nullptr);
    aimAt(cannon, Engine::cVector2(900, 300), 0.0f, wire);
    // The gun faces +x while the wire lies 800 units behind it, against a radius of 100. It is
    // still ready, so neither the sector nor the range holds a gun back from a construction.
    EXPECT_TRUE(cannon.aim(kStep));
    aimAt(cannon, origin, 0.0f, nullptr);
    EXPECT_FALSE(cannon.aim(kStep)) << "no target";
}

TEST_F(CannonsTest, ABurstFiresItsBulletsApartEachAtItsOwnPointNearTheTarget)
{
    // Half a shot a second makes a period of 2 s, and the 120 frames last just that long, so
    // exactly one burst of three fits in.
    cCannon cannon(xml("<cannon aiming_type=\"sau\" attack_speed=\"0.5\" bullet_count_per_time=\"3\" "
                       "next_bullet_delay=\"0.2\" bullet_name=\"slow\"/>"));
    cEnemyBase* target = place(0, Engine::cVector2(400, 300));
    std::vector<float> times;
    for (int frame = 0; frame < 120; ++frame)
    {
        // Placed and aimed again in every frame, as a moving owner would do. Repeating the same
        // target must not break off the burst.
        aimAt(cannon, Engine::cVector2(300, 300), 0.0f, target);
        if (cannon.update(kStep))
            times.push_back(static_cast<float>(frame) * kStep);
    }
    ASSERT_EQ(times.size(), 3u) << "one burst in two seconds at half a shot a second";
    EXPECT_NEAR(times[1] - times[0], 0.2f, kStep * 1.5f);
    EXPECT_NEAR(times[2] - times[1], 0.2f, kStep * 1.5f);
    std::vector<Engine::cVector2> points;
    // All three bullets are still in the list, since at speed 1 they have moved at most 2 of the
    // 100 units to the target.
    for (cBulletBase* bullet : m_bullets->getBullets())
    {
        const Engine::cVector2 p = bullet->getTargetPosition();
        EXPECT_LE(std::fabs(p.x - 400.0f), 4.0f);
        EXPECT_LE(std::fabs(p.y - 300.0f), 4.0f);
        points.push_back(p);
    }
    // Has to stop the test on failure, because the points are indexed below.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FALSE(points[0].x == points[1].x && points[0].y == points[1].y);
    EXPECT_FALSE(points[1].x == points[2].x && points[1].y == points[2].y);
}

TEST_F(CannonsTest, TheReloadFollowsTheAttackSpeedAndTheWavesFactor)
{
    cCannon cannon(xml("<cannon attack_speed=\"2\" construction_attack_speed=\"4\"/>"));
    // The period is the inverse of the attack speed: 1 / 2 = 0.5 s.
    EXPECT_FLOAT_EQ(cannon.getReload().m_duration, 0.5f);
    sUnitModifiers modifiers;
    // The factor multiplies the period and not the rate, so 1.5 makes the cannon slower: 0.5 x 1.5
    // = 0.75 s.
    modifiers.factor_speed_attack = 1.5f;
    cannon.applyModifiers(modifiers);
    EXPECT_FLOAT_EQ(cannon.getReload().m_duration, 0.75f);
    cEngineeringConstruction* wire = constructions().createEnergoWire(Engine::cVector2(100, 300), enemies().getPaths()->front().get(), 1);
    ASSERT_NE(wire, nullptr);
    // Taking a construction as the target is what switches the period. It becomes 1 / 4 = 0.25 s,
    // and the factor applied earlier still counts: 0.25 x 1.5 = 0.375 s.
    aimAt(cannon, Engine::cVector2(0, 300), 0.0f, wire);
    EXPECT_FLOAT_EQ(cannon.getReload().m_duration, 0.375f) << "constructions have their own period";
}

TEST_F(CannonsTest, InterceptorCannonsReadTheirTowersLevelAndEnemyCannonsTheFirstEntry)
{
    // Every list has different entries, so a value read from the wrong level cannot pass by
    // chance.
    const std::string keys = "attack_radius=\"10,20,30\" attack_speed=\"1,2,4\" half_attack_sector=\"5,6,7\" "
                             "bullet_count_per_time=\"1,2,3\" next_bullet_delay=\"0.1,0.2,0.3\"";
    cTowerBase* tower = build(Engine::cVector2(500, 500), 2);
    ASSERT_EQ(tower->getLevel(), 2);
    // With the tower at level 2 the third entries apply, so an attack speed of 4 gives a period of
    // 0.25 s. The caller owns the cannon that is returned.
    std::unique_ptr<cCannon> interceptor(createInterceptorCannon(xml("<cannon type=\"1\" " + keys + "/>"), tower));
    ASSERT_NE(interceptor, nullptr);
    EXPECT_EQ(interceptor->getCannonKind(), kCannonInterceptorSecond);
    EXPECT_FLOAT_EQ(interceptor->getAttackRadius(), 30.0f);
    EXPECT_FLOAT_EQ(interceptor->getAttackPeriod(), 0.25f);
    EXPECT_FLOAT_EQ(interceptor->getHalfAttackSector(), 7.0f);
    EXPECT_EQ(interceptor->getBulletsPerBurst(), 3u);
    EXPECT_FLOAT_EQ(interceptor->getNextBulletDelay(), 0.3f);
    EXPECT_FLOAT_EQ(interceptor->getReload().m_duration, 0.25f);

    // The same lists without a tower: the first entries apply, which gives a period of 1 / 1 = 1 s
    // and a single bullet per burst.
    cCannon enemy(xml("<cannon " + keys + "/>"));
    EXPECT_EQ(enemy.getCannonKind(), kCannonGround);
    EXPECT_FLOAT_EQ(enemy.getAttackRadius(), 10.0f);
    EXPECT_FLOAT_EQ(enemy.getAttackPeriod(), 1.0f);
    EXPECT_FLOAT_EQ(enemy.getHalfAttackSector(), 5.0f);
    EXPECT_EQ(enemy.getBulletsPerBurst(), 1u);

    struct sFactory
    {
        const char* element;
        bool made;
        int kind;
    };
    // A missing type counts as type 0, while a type that is not known gives no cannon at all.
    const sFactory factories[] = {{"<cannon type=\"0\"/>", true, kCannonInterceptorMain},
                                  {"<cannon type=\"1\"/>", true, kCannonInterceptorSecond},
                                  {"<cannon type=\"2\"/>", false, 0},
                                  {"<cannon/>", true, kCannonInterceptorMain}};
    for (const sFactory& f : factories)
    {
        std::unique_ptr<cCannon> made(createInterceptorCannon(xml(f.element), tower));
        ASSERT_EQ(made != nullptr, f.made) << f.element;
        if (made)
        {
            EXPECT_EQ(made->getCannonKind(), f.kind) << f.element;
        }
    }
    EXPECT_EQ(createInterceptorCannon(nullptr, tower), nullptr);
    std::unique_ptr<cCannon> aircraftMain(createAircraftCannon(xml("<cannon type=\"0\"/>")));
    std::unique_ptr<cCannon> aircraftSecond(createAircraftCannon(xml("<cannon type=\"1\"/>")));
    ASSERT_NE(aircraftMain, nullptr);
    ASSERT_NE(aircraftSecond, nullptr);
    EXPECT_EQ(aircraftMain->getCannonKind(), kCannonAircraftMain);
    // Type 1 means something else here than for interceptors: the aircraft's second cannon is of
    // the plain ground kind.
    EXPECT_EQ(aircraftSecond->getCannonKind(), kCannonGround);
    EXPECT_EQ(createAircraftCannon(xml("<cannon type=\"5\"/>")), nullptr);
}

TEST_F(CannonsTest, ANewTargetRestartsTheStopBeforeShootingAndTheSameOneDoesNot)
{
    cCannon cannon(xml("<cannon aiming_type=\"sau\" attack_speed=\"1\"/>"));
    cannon.setStopBeforeShoot(1.0f);
    cEnemyBase* first = place(0, Engine::cVector2(400, 300));
    cEnemyBase* second = place(0, Engine::cVector2(420, 300));
    aimAt(cannon, Engine::cVector2(300, 300), 0.0f, first);
    EXPECT_FLOAT_EQ(cannon.getStopBeforeShoot().m_timeLeft, 1.0f);
    // Thirty frames are half a second, so the delay of 1 s falls to 0.5. If setting the same
    // target restarted it, the cannon would never get to shoot.
    for (int i = 0; i < 30; ++i)
    {
        aimAt(cannon, Engine::cVector2(300, 300), 0.0f, first);
        cannon.update(kStep);
    }
    EXPECT_NEAR(cannon.getStopBeforeShoot().m_timeLeft, 0.5f, 0.01f) << "the same target goes on counting";
    EXPECT_FALSE(cannon.ownerMayMove()) << "the owner is held while the cannon gets ready";
    aimAt(cannon, Engine::cVector2(300, 300), 0.0f, second);
    // No update runs after the change of target, so the full second is expected exactly.
    EXPECT_FLOAT_EQ(cannon.getStopBeforeShoot().m_timeLeft, 1.0f);
}

TEST_F(CannonsTest, WithoutAnAimingRuleEnemyCannonsStillFireAndInterceptorCannonsNever)
{
    cTowerBase* tower = build(Engine::cVector2(500, 500));
    cEnemyBase* target = place(0, Engine::cVector2(400, 300));
    struct sCase
    {
        const char* label;
        std::unique_ptr<cCannon> cannon;
        bool fires;
        bool bullets;
    };
    // The same aiming name gives opposite results by kind: with an unknown rule the enemy's cannon
    // fires and the interceptor's stays silent. Firing and bullets are separate columns because a
    // burst can run without its tower and still create nothing.
    sCase cases[] = {
        {"enemy, unknown aiming", std::make_unique<cCannon>(xml("<cannon aiming_type=\"spiral\" attack_speed=\"4\" bullet_name=\"slow\"/>")), true, true},
        {"interceptor, unknown aiming",
         std::unique_ptr<cCannon>(createInterceptorCannon(xml("<cannon type=\"1\" aiming_type=\"spiral\" attack_speed=\"4\" bullet_name=\"slow\"/>"), tower)),
         false, false},
        {"interceptor, fixed gun",
         std::unique_ptr<cCannon>(createInterceptorCannon(xml("<cannon type=\"1\" aiming_type=\"sau\" attack_speed=\"4\" bullet_name=\"slow\"/>"), tower)),
         true, true},
        {"interceptor without its tower: the burst runs, no bullet",
         std::unique_ptr<cCannon>(createInterceptorCannon(xml("<cannon type=\"1\" aiming_type=\"sau\" attack_speed=\"4\" bullet_name=\"slow\"/>"), nullptr)),
         true, false},
        {"interceptor main, no interceptors",
         std::unique_ptr<cCannon>(createInterceptorCannon(xml("<cannon type=\"0\" aiming_type=\"sau\" attack_speed=\"4\" bullet_name=\"slow\"/>"), tower)),
         false, false},
    };
    for (sCase& c : cases)
    {
        ASSERT_NE(c.cannon, nullptr) << c.label;
        // Bullets of the case before are still in flight at speed 1 and would be counted for this
        // one.
        m_bullets->clear();
        int shots = 0;
        // One second at four shots a second is time enough for several shots, so a count of zero
        // means that the cannon does not fire.
        for (int frame = 0; frame < 60; ++frame)
        {
            aimAt(*c.cannon, Engine::cVector2(300, 300), 0.0f, target);
            shots += c.cannon->update(kStep) ? 1 : 0;
        }
        EXPECT_EQ(shots > 0, c.fires) << c.label;
        EXPECT_EQ(m_bullets->getBullets().empty(), !c.bullets) << c.label;
        // The only ground cannon in the table is the enemy's, and its bullets must carry no source
        // tower.
        const bool interceptor = c.cannon->getCannonKind() != kCannonGround;
        for (cBulletBase* bullet : m_bullets->getBullets())
            EXPECT_EQ(bullet->getSourceTower(), interceptor ? tower : nullptr) << c.label << ": an interceptor fires for its tower";
    }
}

TEST_F(CannonsTest, ATankHaltsToShellATowerInRangeAndDrivesOn)
{
    // The tower stands 40 units beside the road, so the tank with its attack radius of 120 comes
    // into range while driving past.
    cTowerBase* tower = build(Engine::cVector2(400, 340));
    const float health = tower->getHealth();
    cEnemyBase* tank = enemies().spawnUnit(2, 0xFFFFFFFF, 0, 0.0f);
    ASSERT_NE(tank, nullptr);
    ASSERT_EQ(tank->getCannons().size(), 1u);
    // Run frame by frame so that the position is read right where the tank halts. The limit of 600
    // frames ends the wait if it never does.
    for (int i = 0; i < 600 && !tank->isHalted(); ++i)
    {
        frame();
    }
    ASSERT_TRUE(tank->isHalted()) << "the tank stops when the tower comes in range";
    const Engine::cVector2 stop = tank->getPosition();
    EXPECT_LT((stop - tower->getPosition()).length(), 120.0f + tower->getRadius() + 1.0f);
    // Half of the one-second stop has passed, so the tank must still be standing.
    frame(30);
    EXPECT_TRUE(tank->isHalted());
    EXPECT_FLOAT_EQ(tank->getPosition().x, stop.x) << "held for the stop-before-shoot second";
    // Now 1.5 s after the halt, past the one-second stop.
    frame(60);
    EXPECT_FALSE(tank->isHalted());
    EXPECT_GT(tank->getPosition().x, stop.x) << "and then drives on";
    // Time for the shells to land: at speed 400 a distance of 120 takes 0.3 s, or 18 frames.
    frame(30);
    EXPECT_LT(tower->getHealth(), health) << "its shells hit the tower";
    EXPECT_FALSE(logOf("sound fire_unit_tank_hit").empty());
}

TEST_F(CannonsTest, WithShootPeriodTwoOnlyTheFirstAndThirdUnitsFire)
{
    cTowerBase* tower = build(Engine::cVector2(400, 340));
    std::vector<cEnemyBase*> gunners;
    // The order of spawning decides who shoots. All four stand at the same point, about 108 units
    // from the tower and well within the radius of 500, so range cannot explain a difference.
    for (int i = 0; i < 4; ++i)
        gunners.push_back(place(3, Engine::cVector2(300, 300)));
    // After 1.5 s at one shot a second, a cannon that fires is in the middle of a reload, so its
    // time left is above zero. One that never fired has none running.
    frame(90);
    const bool expected[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(gunners[i]->getCannons().size(), 1u);
        cCannon& cannon = *gunners[i]->getCannons().front();
        EXPECT_EQ(cannon.isShooter(), expected[i]) << "unit " << i + 1;
        // The thinning holds back the shot only: units that do not fire still pick the tower as
        // their target.
        EXPECT_EQ(cannon.getTarget(), static_cast<iTarget*>(tower)) << "unit " << i + 1 << " sees the tower";
        EXPECT_EQ(cannon.getReload().m_timeLeft > 0.0f, expected[i]) << "unit " << i + 1 << " fired";
    }
}
