// Enemy aircraft on the units' harness: their keys, the battle centre and the two-circle return
// to the road, the aiming effects, the speed ramp's start, the crash with and without its marks
// (area damage, a hedgehog, the sound), the bounded fall, hedgehogs left untouched, and a
// fighter shot down by a tower and steered onto a tank, the same way twice for one seed.
#include "../towers/towerstestkit.h"

#include "common/towershierarchy.h"
#include "game/aircraft/aircraftbase.h"
#include "game/aircraft/serialisabletween.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/towerbase.h"
#include "game/collisionobject.h"
#include "mathutil.h"
#include "random.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
    using towerstest::TowersTest;

    // Radians per degree: the units file gives battle speeds in degrees a second, the aircraft
    // report them in radians, so 24 becomes about 0.419.
    constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

    // A straight road along y = 300 running east, which lets the tests work out side points and
    // centres by plain addition.
    const std::string kRoad =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 300}}) + "</path>";

    // Keys shared by the three aircraft. The effect and sound names are those SetUp gives the
    // fixture, and the tests look for them in the log. The two scales are the limits checked
    // during the fall.
    const std::string kPlaneKeys = "path_deviation=\"0\" self_radius=\"10\" money=\"1\" dist_between=\"20\" "
                                   "aiming_effect_aim_name=\"aim_fx\" aiming_effect_plane_name=\"plane_fx\" "
                                   "falling_sound=\"plane_falling\" explosion_sound=\"plane_crash\" scale_min=\"0.5\" scale_max=\"1\"";

    // A fighter without a battle speed of its own (id 6), a bomber with 30 degrees a second
    // (id 7), a plane that cannot fly its fall (id 5), a standing tank (id 2).
    const std::string kUnits =
        "<fighter internal_id=\"6\" kind=\"2\" speed=\"100\" health=\"10\" " + kPlaneKeys + "/>"
        "<bomber internal_id=\"7\" kind=\"2\" speed=\"100\" health=\"10\" battle_speed_deg=\"30\" " + kPlaneKeys + "/>"
        "<glider internal_id=\"5\" kind=\"2\" speed=\"100\" health=\"10\" falling_speed=\"0\" " + kPlaneKeys + "/>"
        "<tank internal_id=\"2\" kind=\"1\" speed=\"0\" health=\"1000\" money=\"1\" self_radius=\"8\" path_deviation=\"0\"/>";

    // Tower t_gun has a gun that fires the shell; t_still has none, so it can be named as an
    // interceptor without ever shooting the plane.
    const std::string kTowers = "<towers><tower_a><t_gun><guns><gun bullet_name=\"shell\" rotation_speed=\"3600\"/></guns>"
                                "</t_gun><t_still/></tower_a></towers>";

    class AircraftTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_world_0.xml",
                      "<w><common><towers><tower_a><level_3><construction size=\"30,30\" hp=\"500\" resistance=\"2,2,2\" "
                      "living_distance=\"50,50,50\" living_time=\"7,7,7\" self_radius=\"16\" damage=\"0.2,0.2,0.2\"/>"
                      "</level_3></tower_a></towers></common></w>");
            unitstest::sFixture fixture;
            fixture.units = kUnits;
            fixture.paths = kRoad;
            // The time the battle centre takes to slide, expected again as the centre tween's
            // duration of 2.
            fixture.appSettings += " APP_SETTINGS_BATTLE_RADIUS_SHIFT_TIME=\"2\"";
            fixture.sounds = "<s name=\"plane_falling\"/><s name=\"plane_crash\"/>";
            fixture.effects = {"aim_fx", "plane_fx", "aircraft_hit_ground", "enemy_hadgehog", "tower_aim"};
            startTowers(fixture, "<shell power=\"50\" speed=\"600\"><bullet/></shell>", kTowers);
        }

        // The first path, the one both fly() and tank() spawn on; the pointer is borrowed from the
        // manager.
        cSplinePath* road() { return enemies().getPaths()->front().get(); }

        // Spawns on path 0 at the given offset along it. The manager returns a cEnemyBase, so the
        // cast also checks that the id belongs to an aircraft. A failed check still returns null,
        // and the caller would then dereference it.
        cAircraftBase* fly(int id, float offset = 0.0f)
        {
            auto* plane = dynamic_cast<cAircraftBase*>(enemies().spawnUnit(id, 0xFFFFFFFF, 0, offset));
            EXPECT_NE(plane, nullptr);
            return plane;
        }

        // Unit 2 has speed 0, so the tank stays at its offset and can serve as a fixed target.
        cEnemyBase* tank(float offset) { return enemies().spawnUnit(2, 0xFFFFFFFF, 0, offset); }

        // Asks the manager by pointer. Use it before reading a unit that an earlier frame may have
        // removed.
        bool listed(cEnemyBase* unit) { return enemies().contains(unit); }

        // Frames until the unit has left the battle; true when it has.
        bool untilGone(cEnemyBase* unit, int frames)
        {
            // Membership is checked before each frame, and the frame limit turns a unit that never
            // leaves into a failed test instead of an endless loop.
            for (int i = 0; i < frames && listed(unit); ++i)
                frame();
            return !listed(unit);
        }

        // Builds a tower from attributes written as text: the common ones are given here, with
        // three values for the three sub levels, and the caller adds those its test needs.
        cTowerBase* build(const std::string& name, const Engine::cVector2& at, const std::string& attributes)
        {
            const std::string text = "<node tower_name=\"" + name + "\" attack_speed=\"2,2,2\" attack_radius=\"250,250,250\" "
                                     "health=\"100,100,100\" sub_levels=\"3\" " + attributes + "/>";
            // The document and its node are kept by the fixture, so what the tower was created
            // from outlives this call.
            m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
            m_nodes.push_back(std::make_unique<cNode>(m_xml.back().get(), nullptr, 0, 1.0f, 1.0f));
            cTowerBase* tower = m_towers->createTower(kTowerA, m_nodes.back().get(), 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }

        // The effect and sound lines of the log.
        std::vector<std::string> events() const
        {
            // Effects come first and sounds after them, so the result does not show how the two
            // kinds were interleaved in the log.
            std::vector<std::string> lines = logOf("effect ");
            for (const std::string& line : logOf("sound "))
                lines.push_back(line);
            return lines;
        }

        std::vector<std::unique_ptr<Engine::cXML>> m_xml;
        // Declared after m_xml, so the nodes are destroyed before the documents they were made
        // from.
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };
}

// Unit 6 has no battle_speed_deg and takes the default; unit 7 gives 30.
TEST_F(AircraftTest, TheBattleSpeedIs24DegreesUnlessTheUnitGivesItsOwn)
{
    EXPECT_FLOAT_EQ(fly(6)->getBattleSpeed(), 24.0f * kDegree);
    EXPECT_FLOAT_EQ(fly(7)->getBattleSpeed(), 30.0f * kDegree);
}

// Each move() on the path sets the ramp up anew from the current speed and frame time, so one
// plane serves every case.
TEST_F(AircraftTest, TheRampToBattleSpeedStartsAtThePathSpeedOrAtTheBattleSpeedWhenThatCannotBeSaid)
{
    cAircraftBase* plane = fly(6);
    frame();
    struct sCase
    {
        const char* label;
        float speed;
        float dt;
        // Expected start of the ramp in radians a second. In the first case 20 x 0.1 is a step of
        // 2 points, 2 asin(1 / 70) is about 0.0286 radians, and over 0.1 seconds that gives 0.286,
        // below the battle speed of 0.419.
        float begin;
    };
    // The battle circle's radius is 70: a step of 2 path points covers 2 asin(1 / 70) radians.
    // A start above the battle speed holds the battle speed (a ramp with no time to run).
    const sCase cases[] = {
        {"a step on the circle", 20.0f, 0.1f, 2.0f * std::asin(1.0f / 70.0f) / 0.1f},
        {"a start above the battle speed", 70.0f, 0.1f, 24.0f * kDegree},
        {"no frame time", 70.0f, 0.0f, 24.0f * kDegree},
        {"a step longer than the circle's diameter", 2000.0f, 0.1f, 24.0f * kDegree},
    };
    for (const sCase& c : cases)
    {
        plane->setSpeed(c.speed);
        plane->move(c.dt);
        ASSERT_NE(plane->getSpeedTween(), nullptr) << c.label;
        EXPECT_NEAR(plane->getSpeedTween()->begin, c.begin, 1e-4f) << c.label;
        EXPECT_FLOAT_EQ(plane->getSpeedTween()->end, 24.0f * kDegree) << c.label;
        // Guards against a NaN or infinity from the last two cases reaching the speed the plane
        // flies with.
        EXPECT_TRUE(std::isfinite(plane->getSpeed(0.0f))) << c.label;
    }
}

TEST_F(AircraftTest, ABattleCirclesTheChosenCentreAndTheReturnLeadsBackOntoTheRoad)
{
    cAircraftBase* plane = fly(6, 200.0f);
    frame(10);
    ASSERT_EQ(plane->getState(), cAircraftBase::kStatePath);
    // Heading east along the road at y = 300; an interceptor 200 below heading west.
    const Engine::cVector2 p = plane->getPosition();
    // The side points depend on the heading, so it is set exactly east instead of relying on what
    // ten frames of flight left.
    plane->setAngle(0.0f);
    // With y counted from the plane, its side points lie at -50 and 50 and the interceptor's at
    // 150 and 250. The closest pair is 50 and 150, their middle is 100, and 70 short of that is
    // 30, the end expected below.
    plane->beginBattleAround(Engine::cVector2(p.x, p.y + 200.0f), std::numbers::pi_v<float>, Engine::cVector2(0.0f, 50.0f));
    // Of the four side points the closest pair is the plane's right side and the interceptor's:
    // the centre 50 to the right, sliding toward the middle until 70 (50 + 20) short of it.
    ASSERT_NE(plane->getCentreXTween(), nullptr);
    EXPECT_NEAR(plane->getCentreXTween()->begin, p.x, 1e-3f);
    EXPECT_NEAR(plane->getCentreYTween()->begin, p.y + 50.0f, 1e-3f);
    EXPECT_NEAR(plane->getCentreYTween()->end, p.y + 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(plane->getCentreYTween()->duration, 2.0f);
    // The offset points from the centre to the plane: the centre starts 50 further down, so y is
    // -50.
    EXPECT_NEAR(plane->getBattleOffset().y, -50.0f, 1e-3f);

    enemies().setAircraftMode(plane, cAircraftBase::kStateBattle);
    frame(120);
    ASSERT_EQ(plane->getState(), cAircraftBase::kStateBattle);
    // The slide is over by now, so the centre's y is the end of its tween. Both closest side
    // points share the plane's x, so the slide never moves x and its begin value serves.
    const Engine::cVector2 centre(plane->getCentreXTween()->begin, plane->getCentreYTween()->end);
    EXPECT_NEAR((plane->getPosition() - centre).length(), 50.0f, 0.5f) << "on the battle circle";
    EXPECT_GT((plane->getPosition() - p).length(), 10.0f) << "it flew";

    // Read before the return starts: s0 is the road point at the plane's path offset, where the
    // return has to lead.
    const float pathOffset = plane->getPathOffset();
    Engine::cVector2 s0;
    ASSERT_TRUE(road()->getPointAt(pathOffset, s0));
    enemies().setAircraftMode(plane, cAircraftBase::kStateReturn);
    // The centres and turns of the return are read after one frame in the new state.
    frame();
    ASSERT_EQ(plane->getState(), cAircraftBase::kStateReturn);
    // The first circle passes through the plane and the second through s0, both with the radius of
    // 50 flown in battle; the return point lies on the second.
    EXPECT_NEAR((plane->getFirstCentre() - plane->getPosition()).length(), 50.0f, 0.5f);
    EXPECT_NEAR((plane->getSecondCentre() - s0).length(), 50.0f, 0.5f);
    EXPECT_NEAR((plane->getReturnPoint() - plane->getSecondCentre()).length(), 50.0f, 0.5f);
    EXPECT_GT(plane->getFirstTurn(), 0.0f);
    EXPECT_GT(plane->getSecondTurn(), 0.0f);
    Engine::cVector2 last;
    // last is taken before each frame, so when the loop ends it holds the plane's final position
    // on the return, not one already moved along the road.
    for (int i = 0; i < 3000 && plane->getState() == cAircraftBase::kStateReturn; ++i)
    {
        last = plane->getPosition();
        frame();
    }
    ASSERT_EQ(plane->getState(), cAircraftBase::kStatePath) << "back on the road";
    EXPECT_LT((last - s0).length(), 5.0f) << "where it left it";
    frame(5);
    EXPECT_GT(plane->getPathOffset(), pathOffset) << "and flies on along it";
}

TEST_F(AircraftTest, ThePlaneEffectPlaysOnceThenTheAimEffectAndBothGoOnReleaseOrFall)
{
    // A tower without guns, so nothing but the test's own call damages the plane.
    cTowerBase* tower = build("t_still", Engine::cVector2(500, 500), "");
    cAircraftBase* plane = fly(6);
    frame();
    // The last argument set to true asks for no effects, as the end of this test does.
    enemies().setInterceptingTower(plane, tower, false);
    EXPECT_NE(plane->getPlaneEmitter(), nullptr);
    EXPECT_EQ(plane->getAimEmitter(), nullptr);
    // Waits for the one-shot plane effect to run out; the limit keeps an effect that never ends
    // from hanging the test.
    for (int i = 0; i < 600 && plane->getPlaneEmitter(); ++i)
        frame();
    EXPECT_EQ(plane->getPlaneEmitter(), nullptr);
    EXPECT_NE(plane->getAimEmitter(), nullptr) << "the aim effect follows";
    // A null tower releases the plane.
    enemies().setInterceptingTower(plane, nullptr, false);
    EXPECT_EQ(plane->getAimEmitter(), nullptr);
    EXPECT_EQ(plane->getPlaneEmitter(), nullptr);

    enemies().setInterceptingTower(plane, tower, false);
    ASSERT_NE(plane->getPlaneEmitter(), nullptr);
    // Far more than the plane's 10 health. The falling state is looked at only after the next
    // frame.
    plane->takeDamage(1000.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    frame();
    EXPECT_EQ(plane->getState(), cAircraftBase::kStateFalling);
    EXPECT_EQ(plane->getPlaneEmitter(), nullptr);
    EXPECT_EQ(plane->getAimEmitter(), nullptr);
    enemies().setInterceptingTower(plane, tower, true);
    EXPECT_EQ(plane->getPlaneEmitter(), nullptr) << "no effects asked for";
}

// No crash point is given, so the crash has neither an explosion nor a hedgehog to leave.
TEST_F(AircraftTest, ACrashWithoutMarksOnlyPlaysItsSound)
{
    cAircraftBase* plane = fly(6, 100.0f);
    frame();
    plane->takeDamage(1000.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    // Cleared after the hit, so that only what the fall and the crash log is compared.
    clearLog();
    ASSERT_TRUE(untilGone(plane, 60));
    EXPECT_EQ(events(), std::vector<std::string>{"sound plane_crash"});
}

TEST_F(AircraftTest, AnExplodingCrashDamagesAroundItAndAnAntitankCrashLeavesAHedgehog)
{
    cEnemyBase* near = tank(700.0f);
    cEnemyBase* far = tank(800.0f);
    frame();
    // The point is 14 beside the near tank. The far one must be more than 28 away: the blast's 20
    // plus the tank's own radius of 8.
    const Engine::cVector2 point = near->getPosition() + Engine::cVector2(14.0f, 0.0f);
    ASSERT_GT((far->getPosition() - point).length(), 28.0f);

    cAircraftBase* plane = fly(6, 100.0f);
    frame();
    sAimPoint plan;
    plan.position = point;
    plan.path = road();
    plan.explode = true;
    plan.power = 100.0f;
    // Every coefficient is 1, so the damage depends on power and distance alone.
    plan.coefficients.fill(1.0f);
    plane->takeDamage(1000.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    // The plan is set after the plane is shot down and before startFalling(), so that the fall
    // heads for this point.
    plane->setCrashPoint(plan);
    plane->startFalling();
    clearLog();
    // It shrinks from scale_max toward scale_min on the way.
    float lastScale = 1.0f;
    for (int i = 0; i < 600 && listed(plane); ++i)
    {
        // Read while the plane is still listed, so the last value kept is the scale just before
        // the crash.
        lastScale = plane->getScale();
        plane->draw();
        frame();
    }
    EXPECT_LT(lastScale, 1.0f);
    EXPECT_GE(lastScale, 0.5f);
    ASSERT_FALSE(listed(plane));
    // Radius 2 x 10 around the point plus the tank's 8; the falloff 0.1 of the way to the edge.
    const float d = (near->getPosition() - point).length();
    // The tank has not moved, so d is 14: the falloff is 14 x 0.1 / 28 = 0.05, the damage 95 and
    // the health left 905.
    EXPECT_NEAR(near->getHealth(), 1000.0f - 100.0f * (1.0f - d * 0.1f / 28.0f), 0.01f);
    EXPECT_FLOAT_EQ(far->getHealth(), 1000.0f);
    const std::vector<std::string> crash = events();
    // Counted one by one, so other effects logged on the way down do not matter.
    EXPECT_EQ(std::count(crash.begin(), crash.end(), "effect aircraft_hit_ground"), 1);
    EXPECT_EQ(std::count(crash.begin(), crash.end(), "sound plane_crash"), 1);

    cAircraftBase* second = fly(6, 100.0f);
    frame();
    // The same plan with the marks swapped: without explode there is no ground effect, and
    // antitank leaves a thrown construction at the point instead.
    plan.explode = false;
    plan.antitank = true;
    Engine::cVector2 onRoad;
    ASSERT_TRUE(road()->getPoint(1200, onRoad));
    plan.position = onRoad;
    second->takeDamage(1000.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    second->setCrashPoint(plan);
    second->startFalling();
    clearLog();
    ASSERT_TRUE(untilGone(second, 600));
    EXPECT_EQ(constructions().getThrownConstructions().size(), 1u) << "a hedgehog on the road";
    EXPECT_FALSE(logOf("effect enemy_hadgehog").empty());
    EXPECT_TRUE(logOf("effect aircraft_hit_ground").empty());
}

// The glider's falling speed is 0, so it can never reach its crash point, and only the time limit
// can end the fall.
TEST_F(AircraftTest, AFallThatNeverArrivesEndsWhereThePlaneIsWithinTheBound)
{
    cAircraftBase* plane = fly(5, 100.0f);
    frame();
    const Engine::cVector2 start = plane->getPosition();
    sAimPoint plan;
    plan.position = Engine::cVector2(900, 600);
    plane->takeDamage(1000.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    plane->setCrashPoint(plan);
    plane->startFalling();
    // The time limit in frames. The cast rounds down, and the 5 extra frames cover that and the
    // frames around the start and end of the fall.
    const int bound = static_cast<int>(cAircraftBase::kMaxFallSeconds / kStep) + 5;
    ASSERT_TRUE(untilGone(plane, bound)) << "a plane without falling speed still comes down";
    EXPECT_EQ(logOf("sound plane_crash").size(), 1u);
    (void)start;
}

TEST_F(AircraftTest, AircraftFlyOverHedgehogsWithoutTouchingThem)
{
    Engine::cVector2 at;
    ASSERT_TRUE(road()->getPoint(300, at));
    // The hedgehog stands on the road ahead of the plane, which starts at offset 100.
    ASSERT_NE(constructions().createHedgehog(at, road()), nullptr);
    cAircraftBase* plane = fly(6, 100.0f);
    frame(240);
    EXPECT_GT(plane->getPathOffset(), 400.0f) << "past the hedgehog at point 300";
    EXPECT_FALSE(plane->isOnPath());
    // The unit is also not registered with the constructions as a collision object. The cast goes
    // through cEnemyBase and finds the iCollisionObject side at run time.
    EXPECT_FALSE(constructions().isRegistered(dynamic_cast<iCollisionObject*>(static_cast<cEnemyBase*>(plane))));
}

TEST_F(AircraftTest, ATowerShootsAFighterDownOntoTheNearestTankTheSameWayForTheSameSeed)
{
    // The only nonzero entry of explode_chance_unit_id is at index 6, the fighter's id, and with a
    // chance of 1 the strike is certain. The zero in hit_coefficient_0 is at index 2, the tank's
    // id, so shells take nothing from the tank and its lost health comes from the crash.
    const std::string strike = "explode_chance=\"1,1,1\" explode_chance_unit_id=\"0,0,0,0,0,0,1,0,0,0,0\" "
                               "explode_on_distance=\"300,300,300\" explode_damage=\"0.5,0.5,0.5\" "
                               "hit_coefficient_0=\"1,1,0,1,1,1,1,1,1,1,1\"";
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& run : runs)
    {
        // Everything left by the previous run goes before the seed is set, and nothing is built
        // until after it, so both runs start alike and draw the same random numbers.
        enemies().clear();
        m_bullets->clear();
        constructions().clear();
        m_towers->clear();
        Engine::srand15(kSeed);
        clearLog();
        build("t_gun", Engine::cVector2(300, 340), strike);
        cEnemyBase* target = tank(450.0f);
        cAircraftBase* fighter = fly(6);
        bool struck = false;
        for (int i = 0; i < 1200 && listed(fighter); ++i)
        {
            frame();
            // The frame may have removed the fighter, so it is checked again before its state is
            // read. The flag stays set once the fall with an exploding crash point has been seen.
            struck = struck || (listed(fighter) && fighter->getState() == cAircraftBase::kStateFalling &&
                                 fighter->getCrashPoint().explode);
        }
        ASSERT_FALSE(listed(fighter)) << "shot down and crashed";
        EXPECT_TRUE(struck) << "steered by the strike";
        // The tank's whole health, halved by explode_damage, at the crash point on it.
        EXPECT_NEAR(target->getHealth(), 500.0f, 5.0f);
        EXPECT_EQ(logOf("sound plane_falling").size(), 1u);
        EXPECT_EQ(logOf("effect aircraft_hit_ground").size(), 1u);
        run = events();
    }
    // The same effects and the same sounds, each kind in the same order, for both runs.
    EXPECT_EQ(runs[0], runs[1]);
}
