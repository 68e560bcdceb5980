// Interceptors on the units' harness: a control tower's planes taking off and patrolling, the
// radar handing an enemy fighter to one plane, the battle and the return, hits, smoke, the fall
// and its crash, the manager's replacements, a lost, sold and upgraded tower, and the records
// of planes and control towers in the mission save.
#include "../towers/towerstestkit.h"

#include "common/towershierarchy.h"
#include "game/aircraft/aircraftbase.h"
#include "game/aircraft/interceptor.h"
#include "game/aircraft/interceptorsmanager.h"
#include "game/aircraft/serialisabletween.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/enemies/cannon.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/controltower.h"
#include "game/towers/controltowergun.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using towerstest::TowersTest;


    // The road runs level at y = 300, from left of the screen to x = 1400. The towers in these
    // tests stand above it, at y from 100 to 200.
    const std::string kInterceptorRoad =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {500, 300}, {1400, 300}}) + "</path>";

    // A fighter (id 6), one that stands (id 5), a standing tank (id 2).
    const std::string kInterceptorUnits =
        "<fighter internal_id=\"6\" kind=\"2\" speed=\"20\" health=\"10\" path_deviation=\"0\" self_radius=\"10\" money=\"1\"/>"
        "<kite internal_id=\"5\" kind=\"2\" speed=\"0\" health=\"10\" path_deviation=\"0\" self_radius=\"10\" money=\"1\"/>"
        "<tank internal_id=\"2\" kind=\"1\" speed=\"0\" health=\"1000\" money=\"1\" self_radius=\"8\" path_deviation=\"0\"/>";

    // Keys every plane type shares; each type adds "reload_time" and the acceleration toward a target.
    const std::string kPlane =
        "patrolling_radius=\"0 60\" battle_radius=\"0 40\" battle_distance=\"60\" "
        "rotation_to_target_speed_deg=\"90,90,90\" health=\"20,20,20\" "
        "self_radius=\"8\" falling_speed=\"60,60,60\" acceleration_falling_speed=\"60,60,60\" scale_max=\"1\" scale_min=\"0.5\"";
    // Kept apart from kPlane because "quick" and "still" give their own values for these two
    // attributes, and an XML element may not carry the same attribute twice. The three numbers in
    // each list belong to the three levels.
    const std::string kFlying = " reload_time=\"3,3,3\" acceleration_to_target_speed_deg=\"90,90,90\"";
    const std::string kCannons =
        "<cannons><c type=\"0\" bullet_name=\"icp_mg\" attack_radius=\"200,200,200\" attack_speed=\"0.3,0.3,0.3\" "
        "aiming_type=\"radius\" rotation_speed=\"3600\" half_attack_sector=\"10,10,10\"/></cannons>";

    // "ctrl" flies and fights; "still" turns toward a target without flying (acceleration 0 from
    // no speed); "push" and "boom" fall with a push of 40 or onto a ground enemy.
    const std::string kInterceptors =
        "<interceptors><worlds><world world_number=\"0\">"
        "<ctrl falling_sound=\"icp_fall\" explosion_sound=\"icp_crash\" explode_damage=\"1,1,1\"><interceptor " + kPlane + kFlying + ">" +
        kCannons + "</interceptor></ctrl>"
        "<quick><interceptor " + kPlane + " reload_time=\"0,0,0\" acceleration_to_target_speed_deg=\"90,90,90\"/></quick>"
        "<still><interceptor " + kPlane + " reload_time=\"3,3,3\" acceleration_to_target_speed_deg=\"0,0,0\"/></still>"
        "<push explosion_sound=\"icp_crash\"><interceptor " + kPlane + kFlying + " explode_on_distance=\"40,40,40\"/></push>"
        "<boom explode_chance=\"1,1,1\" explode_damage=\"1,1,1\"><interceptor " + kPlane + kFlying + "/></boom>"
        "</world></worlds></interceptors>";

    // The tower type brings its radar: sectors of 90 and 30 degrees swept at 60 degrees a second.
    // The number of planes is not set here; it comes from the node that build makes.
    const std::string kInterceptorTowers = "<towers><tower_control>"
                                "<ctrl aiming_effect_aim_name=\"tower_aim\"><guns><gun big_sector=\"90\" small_sector=\"30\" "
                                "rotation_speed=\"60\"/></guns></ctrl>"
                                "</tower_control></towers>";

    // The fixture owns the interceptors manager, the parsed XML and the tower nodes. The game and
    // the towers hold plain pointers to them, so these must outlive their use.
    class InterceptorsTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            // The plane types are written to the data folder before the manager is made, so they
            // are in place for any read of the file.
            writeData("game/interceptors.xml", kInterceptors);
            unitstest::sFixture fixture;
            fixture.units = kInterceptorUnits;
            fixture.paths = kInterceptorRoad;
            fixture.appSettings += " APP_SETTINGS_BATTLE_RADIUS_SHIFT_TIME=\"2\"";
            fixture.sounds = "<s name=\"icp_fall\"/><s name=\"icp_crash\"/>";
            fixture.effects = {"parts_fighter", "aircraft_hit_ground", "enemy_hadgehog", "tower_aim"};
            startTowers(fixture, "<icp_mg power=\"4\" speed=\"900\"><bullet/></icp_mg>", kInterceptorTowers);
            m_interceptors = std::make_unique<cInterceptorsManager>();
            // The game gets a plain pointer and the fixture keeps ownership, so TearDown has to
            // take the pointer back before the manager goes.
            game().setInterceptorsManager(m_interceptors.get());
        }

        // The game is detached from the manager first, then the manager is destroyed, then the
        // base class takes down the rest. The check for m_game covers a SetUp that stopped early,
        // as the default content's can when its file is missing.
        void TearDown() override
        {
            if (m_game)
                m_game->setInterceptorsManager(nullptr);
            m_interceptors.reset();
            TowersTest::TearDown();
        }

        // The battle's order: towers, the harness (enemies), bullets, interceptors.
        void frame(int frames = 1)
        {
            // The effects and sounds of each frame are collected before the next one starts. With
            // the step used here, 60 frames make about one second, so 300 frames cover the five
            // seconds of a take-off.
            for (int i = 0; i < frames; ++i)
            {
                m_towers->update(kStep);
                step(1, kStep);
                m_bullets->update(kStep);
                m_interceptors->update(kStep);
                collect();
            }
        }

        // Makes the shop node for one tower type out of text. The node keeps working from the
        // parsed XML, so both are stored for the whole test; unique_ptr keeps their addresses
        // fixed while the vectors grow.
        cNode* node(const std::string& name, const std::string& attributes, const std::string& children = "")
        {
            const std::string text = "<node tower_name=\"" + name + "\" attack_speed=\"2,2,2\" attack_radius=\"250,250,250\" "
                                     "health=\"100,100,100\" sub_levels=\"3\" " + attributes + ">" + children + "</node>";
            m_xml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
            m_nodes.push_back(std::make_unique<cNode>(m_xml.back().get(), nullptr, 0, 1.0f, 1.0f));
            return m_nodes.back().get();
        }

        // A control tower of the type in the living list, topped up to its level's planes.
        cControlTower* build(const std::string& type, const Engine::cVector2& at, const std::string& planes = "2,2,3")
        {
            // The order matters: the tower is created, put in the living list, and then setLevel
            // makes its planes. With "2,2,3" level 0 gets two; with "0,0,0" it gets none and the
            // test makes its own.
            auto* tower = dynamic_cast<cControlTower*>(
                m_towers->createTower(kTowerControl, node(type, "planes=\"" + planes + "\""), 0, &at, false));
            EXPECT_NE(tower, nullptr);
            m_towers->addTower(tower);
            tower->setLevel(0);
            return tower;
        }

        // Asks the manager afresh at each call. Pointers from an earlier list stop being valid
        // once a crashed plane has been freed and replaced, so tests that wait for a replacement
        // call this again.
        std::vector<cInterceptor*> planes(const cTowerBase* tower) { return m_interceptors->getInterceptors(tower); }

        // Puts an aircraft on road 0. Just the ids 5 and 6 are aircraft here; the tank's id 2
        // would fail the cast and return null.
        cAircraftBase* fly(int id, float offset = 0.0f)
        {
            auto* plane = dynamic_cast<cAircraftBase*>(enemies().spawnUnit(id, 0xFFFFFFFF, 0, offset));
            EXPECT_NE(plane, nullptr);
            return plane;
        }

        // Runs at most the given number of frames and stops as soon as the condition holds, which
        // may be before the first one. The condition is asked once more for the result, so it must
        // not change anything.
        template <typename Predicate>
        bool frameUntil(Predicate predicate, int frames)
        {
            for (int i = 0; i < frames && !predicate(); ++i)
                frame();
            return predicate();
        }

        std::unique_ptr<cInterceptorsManager> m_interceptors;
        // Declared before m_nodes, so that the nodes are destroyed before the XML they point into.
        std::vector<std::unique_ptr<Engine::cXML>> m_xml;
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };

    // An in-memory file that grows as it is written and reads back from its start.
    class cMemoryFile : public Engine::iFile
    {
    public:
        // The size counts all bytes written, not those left to read. A test compares it with
        // m_read to see that a record was read to its last byte.
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        // Seeking is refused, so code that skips a record has to read its way past it.
        int32_t seek(int32_t, int) override { return -1; }
        // Gives back what is left when more is asked: with 10 bytes and 8 read, a request for 4
        // returns 2. The count is cut before m_read moves, so m_read stays within the size and the
        // subtraction does not wrap.
        uint32_t read(void* buffer, uint32_t count) override
        {
            count = std::min<uint32_t>(count, getSize() - m_read);
            // An empty vector may return a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (count)
                std::memcpy(buffer, m_bytes.data() + m_read, count);
            m_read += count;
            return count;
        }
        // Appends at the end and leaves m_read alone, so a test can add bytes after a finished
        // record and still read from its start.
        uint32_t write(const void* buffer, uint32_t count) override
        {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            m_bytes.insert(m_bytes.end(), bytes, bytes + count);
            return count;
        }
        void close() override {}
        std::vector<uint8_t> m_bytes;
        uint32_t m_read = 0;
    };
}

TEST_F(InterceptorsTest, PlanesTakeOffFromOffTheScreenAndPatrolTheirTower)
{
    const Engine::cVector2 at(480, 150);
    cControlTower* tower = build("ctrl", at);
    ASSERT_EQ(planes(tower).size(), 2u) << "the level's planes";
    cInterceptor* plane = planes(tower).front();
    // The plane starts 50 units left of the screen's edge. The first plane goes at once, while the
    // second has its reload of 3 s to wait.
    EXPECT_FLOAT_EQ(plane->getPosition().x, -50.0f);
    EXPECT_FALSE(plane->isWaiting());
    EXPECT_TRUE(planes(tower).back()->isWaiting()) << "the others wait their reload";
    frame();
    EXPECT_EQ(plane->getState(), cInterceptor::kStateTakeOff);
    // This makes 300 frames, so the take-off is just about to end. The four frames that follow
    // leave a little room for rounding and for the change of state.
    frame(299);
    EXPECT_EQ(plane->getState(), cInterceptor::kStateTakeOff);
    frame(4);
    EXPECT_EQ(plane->getState(), cInterceptor::kStatePatrol) << "on the circle after 5 s";
    EXPECT_NEAR((plane->getPosition() - at).length(), 60.0f, 1.0f);
    // After 424 frames, about 7 s, the second plane has waited 3 s and flown for 4, less than the
    // five that a take-off lasts.
    frame(120);
    EXPECT_EQ(plane->getState(), cInterceptor::kStatePatrol);
    EXPECT_NEAR((plane->getPosition() - at).length(), 60.0f, 1.0f) << "it circles";
    EXPECT_EQ(planes(tower).back()->getState(), cInterceptor::kStateTakeOff) << "the waiting one is airborne too";
    EXPECT_EQ(game().getTargets(kTargetInterceptor).size(), 2u);
}

TEST_F(InterceptorsTest, AReplacementWithoutReloadTakesOffAtOnceAndAPlaneGivenATargetFirstFliesStraightAtIt)
{
    cControlTower* tower = build("quick", Engine::cVector2(480, 150), "0,0,0");
    // The flag asks for a plane that waits out its reload like a replacement. This type reloads in
    // 0 s, so two frames are enough to see it moving.
    cInterceptor* waiting = m_interceptors->createInterceptor(tower, true);
    ASSERT_NE(waiting, nullptr);
    frame(2);
    EXPECT_EQ(waiting->getState(), cInterceptor::kStateTakeOff);
    EXPECT_GT(waiting->getPosition().x, -50.0f) << "no wait on the ground";

    cAircraftBase* kite = fly(5, 400.0f);
    frame();
    cControlTower* other = build("quick", Engine::cVector2(200, 150), "0,0,0");
    // Made without the wait and given a target before its first update, so a take-off has been
    // neither planned nor begun when the plane enters its first state.
    cInterceptor* plane = m_interceptors->createInterceptor(other, false);
    // False hands the enemy to a free plane of the tower and true releases it. The link is kept on
    // both sides: the plane knows its target, the enemy knows the tower that took it.
    m_interceptors->assignTarget(other, kite, false);
    EXPECT_EQ(plane->getTarget(), kite);
    EXPECT_EQ(kite->getInterceptingTower(), other);
    frame();
    EXPECT_EQ(plane->getState(), cInterceptor::kStateToTarget) << "the take-off never happens";
    EXPECT_EQ(plane->getTakeOffXTween(), nullptr);
    const float before = (kite->getPosition() - plane->getPosition()).length();
    // One second of flight has to bring the plane more than 20 units closer. A plane that just
    // turned toward the target would fail this.
    frame(60);
    EXPECT_LT((kite->getPosition() - plane->getPosition()).length(), before - 20.0f) << "it flies at the target";
    EXPECT_EQ(plane->getState(), cInterceptor::kStateToTarget);
}

TEST_F(InterceptorsTest, TheRadarGivesAnAircraftToOneFreePlaneThatFightsItAndReturnsToPatrol)
{
    const Engine::cVector2 at(500, 200);
    cControlTower* tower = build("ctrl", at);
    ASSERT_EQ(tower->getGuns().size(), 1u);
    EXPECT_NE(dynamic_cast<cControlTowerGun*>(tower->getGuns().front()), nullptr);
    // About 6.7 s in, the first plane is on patrol and can be given a target. From here on the
    // test hands out nothing itself; the radar's sweep has to find the fighter.
    frame(400);
    cAircraftBase* fighter = fly(6, 700.0f);
    ASSERT_TRUE(frameUntil([&] { return fighter->getInterceptingTower() != nullptr; }, 600));
    EXPECT_EQ(fighter->getInterceptingTower(), tower);
    const std::vector<cInterceptor*> both = planes(tower);
    cInterceptor* engaged = m_interceptors->findByTarget(tower, fighter);
    ASSERT_NE(engaged, nullptr);
    // Each comparison counts as 0 or 1, so the sum is the number of planes with a target. It is
    // checked again 30 frames later, since the radar goes on sweeping and must not send the second
    // plane.
    EXPECT_EQ((both[0]->getTarget() != nullptr) + (both[1]->getTarget() != nullptr), 1) << "one plane only";
    frame(30);
    EXPECT_EQ((both[0]->getTarget() != nullptr) + (both[1]->getTarget() != nullptr), 1) << "still one";

    // The battle is shared: when the plane enters it, the fighter must have changed to its own
    // battle state too.
    ASSERT_TRUE(frameUntil([&] { return engaged->getState() == cInterceptor::kStateBattle; }, 600));
    EXPECT_EQ(fighter->getState(), cAircraftBase::kStateBattle) << "the fighter circles with it";
    ASSERT_NE(engaged->getCentreXTween(), nullptr);
    // Once the fighter has left the enemies' list its pointer may be stale, so the test does not
    // use it after this line. The plane must drop its target and turn home within ten frames.
    ASSERT_TRUE(frameUntil([&] { return !enemies().contains(fighter); }, 3000)) << "shot down";
    ASSERT_TRUE(frameUntil([&] { return engaged->getState() == cInterceptor::kStateReturn; }, 10));
    EXPECT_EQ(engaged->getTarget(), nullptr);
    ASSERT_TRUE(frameUntil([&] { return engaged->getState() == cInterceptor::kStatePatrol; }, 3000)) << "back on patrol";
    // The patrol circle has a radius of 60 around the tower. The tolerance is wider here than
    // after a take-off, as the plane joins the circle from a flight back.
    EXPECT_NEAR((engaged->getPosition() - at).length(), 60.0f, 2.0f);
}

TEST_F(InterceptorsTest, ASaveInTheFightResumesWithThePlaneFlyingBackToItsPatrol)
{
    const Engine::cVector2 at(500, 200);
    cControlTower* tower = build("ctrl", at);
    frame(400);
    cAircraftBase* fighter = fly(6, 700.0f);
    ASSERT_TRUE(frameUntil([&] { return m_interceptors->findByTarget(tower, fighter) != nullptr; }, 1500));
    cInterceptor* engaged = m_interceptors->findByTarget(tower, fighter);
    ASSERT_TRUE(frameUntil([&] { return engaged->getState() == cInterceptor::kStateBattle; }, 600));
    // A few frames into the fight, so that the save holds a battle already under way and not its
    // first moment.
    frame(20);
    cMemoryFile file;
    tower->save(&file);

    // The mission comes back without its enemies: the fighting plane flies home.
    auto* loaded = dynamic_cast<cControlTower*>(m_towers->createTower(kTowerControl, tower->getNode(), 0, &at, false));
    // The new tower stands at the same place and is not given a level, so the planes it has after
    // the load come from the record.
    m_towers->addTower(loaded);
    // The old planes and the enemies are gone before the load. The saved fight then has no target
    // left to link to.
    m_interceptors->removeTower(tower);
    enemies().clear();
    loaded->load(&file);
    const std::vector<cInterceptor*> back = planes(loaded);
    ASSERT_EQ(back.size(), 2u);
    // The test does not rely on the order of the planes in the list; it takes the one that was
    // fighting.
    cInterceptor* fighting = back[0]->getState() == cInterceptor::kStateBattle ? back[0] : back[1];
    ASSERT_EQ(fighting->getState(), cInterceptor::kStateBattle);
    EXPECT_EQ(fighting->getTarget(), nullptr);
    // The plane loads in the battle state but without a target. One update has to notice this and
    // send it home; otherwise it would circle an enemy that no longer exists.
    frame();
    EXPECT_EQ(fighting->getState(), cInterceptor::kStateReturn);
    ASSERT_TRUE(frameUntil([&] { return fighting->getState() == cInterceptor::kStatePatrol; }, 3000));
    EXPECT_NEAR((fighting->getPosition() - at).length(), 60.0f, 2.0f);
}

TEST_F(InterceptorsTest, TheRadarSweepsItsTwoSectorsInTurnAndWithoutSectorsSwitchesEveryFrame)
{
    // A tower without planes, so the radar can sweep but has none to send. It is updated by hand
    // below, not through frame(), so that each pass is exactly one step.
    cControlTower* tower = build("ctrl", Engine::cVector2(480, 150), "0,0,0");
    auto* radar = dynamic_cast<cControlTowerGun*>(tower->getGuns().front());
    ASSERT_NE(radar, nullptr);
    // 60 degrees a second: the small sector (30) takes half a second, the big one (90) 1.5 s.
    int switches = 0;
    bool big = radar->isSweepingBig();
    // 135 steps are 2.25 s. The changes fall at about 0.5 s and 0.5 + 1.5 = 2 s, and the next
    // would come at 2.5 s.
    for (int i = 0; i < 135; ++i)
    {
        radar->update(kStep);
        switches += radar->isSweepingBig() != big;
        big = radar->isSweepingBig();
    }
    EXPECT_EQ(switches, 2) << "small, big, small";

    const std::string text = "<gun rotation_speed=\"60\"/>";
    Engine::cXML element(text.data(), text.size());
    // An element without sector sizes makes each sweep zero degrees wide, so it is finished in the
    // same update that starts it. The element is declared first and so outlives the gun.
    cControlTowerGun bare(tower, &element);
    for (int i = 0; i < 4; ++i)
    {
        const bool before = bare.isSweepingBig();
        bare.update(kStep);
        EXPECT_NE(bare.isSweepingBig(), before) << i;
    }
}

// With a battle distance of 60 the fight starts between 55 and 65. At 64 and 56 it does; at 54 the
// plane is too near and at 80 too far, so it stays on its way to the target.
TEST_F(InterceptorsTest, TheBattleStartsWithinFiveOfTheBattleDistanceButNotNearer)
{
    cControlTower* tower = build("still", Engine::cVector2(480, 100), "0,0,0");
    struct sCase
    {
        float distance;
        bool battle;
    };
    const sCase cases[] = {{64.0f, true}, {56.0f, true}, {54.0f, false}, {80.0f, false}};
    for (const sCase& c : cases)
    {
        cAircraftBase* kite = fly(5, 400.0f);
        frame();
        cInterceptor* plane = m_interceptors->createInterceptor(tower, false);
        m_interceptors->assignTarget(tower, kite, false);
        ASSERT_EQ(plane->getTarget(), kite);
        // This frame takes the plane into the flight toward its target before the test places it.
        // The type has no acceleration, so it then stays at the distance under test.
        frame();
        plane->setPosition(kite->getPosition() + Engine::cVector2(0.0f, -c.distance));
        // A change of state is first requested and then entered by an update, hence two frames.
        frame(2);
        EXPECT_EQ(plane->getState(), c.battle ? cInterceptor::kStateBattle : cInterceptor::kStateToTarget) << c.distance;
        // Clears the tower for the next case, which makes a new plane. Removing a plane must also
        // free its target, or the enemy would stay marked as taken and no other plane could get
        // it.
        m_interceptors->removeTower(tower);
        EXPECT_EQ(kite->getInterceptingTower(), nullptr) << "a removed plane lets go";
    }
}

TEST_F(InterceptorsTest, HitsSmokeOnceAtTheThresholdAndNothingHappensAtZeroHealth)
{
    cControlTower* tower = build("ctrl", Engine::cVector2(480, 150), "1,1,1");
    cInterceptor* plane = planes(tower).front();
    frame();
    // 20 - 13 leaves 7, which is 35 percent. The next point of damage makes it 6, exactly 30
    // percent, so the threshold itself counts as smoking.
    plane->takeDamage(13.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    EXPECT_EQ(plane->getSmoke(), nullptr) << "7 left of 20 is above 30 %";
    plane->takeDamage(1.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    cEmitter* smoke = plane->getSmoke();
    EXPECT_NE(smoke, nullptr) << "exactly 30 % smokes";
    EXPECT_EQ(plane->getHealthPercent(), 30);
    plane->takeDamage(1.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    EXPECT_EQ(plane->getSmoke(), smoke) << "one smoke only";
    // The health stops at 0 rather than going below it. The fall is just requested here; the plane
    // enters it in a later update.
    plane->takeDamage(100.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    EXPECT_FLOAT_EQ(plane->getHealth(), 0.0f);
    EXPECT_EQ(plane->getRequestedState(), cInterceptor::kStateFalling);
    // Effects still waiting are collected and the log is emptied, so anything found afterwards
    // belongs to the last hit, which strikes a plane that is already finished.
    collect();
    clearLog();
    plane->takeDamage(100.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    collect();
    EXPECT_TRUE(logOf("effect hit_air").empty());
    EXPECT_FLOAT_EQ(plane->getHealth(), 0.0f);
}

TEST_F(InterceptorsTest, ACrashPointAtThePlaneIsPushedForwardAndACrashWithoutMarksShowsOnlyItsEffectsAndSound)
{
    cControlTower* tower = build("push", Engine::cVector2(480, 150), "1,1,1");
    cInterceptor* plane = planes(tower).front();
    frame(400);
    // Position and heading are taken before the hit, as the crash point is planned from them when
    // the fall begins.
    const Engine::cVector2 position = plane->getPosition();
    const float heading = plane->getAngle();
    plane->takeDamage(100.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    collect();
    clearLog();
    // Just the planes are updated, and once, so the fall starts from the saved position and the
    // result can be checked to a thousandth.
    m_interceptors->update(kStep);
    ASSERT_EQ(plane->getState(), cInterceptor::kStateFalling);
    // The "push" type has no chance to explode, so its crash point would be where it already is.
    // It is moved 40 units along the heading instead: a heading of 0 would add (40, 0).
    const Engine::cVector2 expected = position + Engine::cVector2(std::cos(heading), std::sin(heading)) * 40.0f;
    EXPECT_NEAR(plane->getCrashPoint().position.x, expected.x, 1e-3f);
    EXPECT_NEAR(plane->getCrashPoint().position.y, expected.y, 1e-3f);
    EXPECT_FALSE(plane->getCrashPoint().explode);
    // The replacement (it waits) stands in for the crashed plane.
    ASSERT_TRUE(frameUntil([&] { return planes(tower).front()->isWaiting(); }, 600));
    // (The crash's own "exploding_technics" emitter goes with the plane, unlisted.)
    const std::vector<std::string> expectedLog = {"effect parts_fighter", "sound icp_crash"};
    // Effects and sounds are compared as two groups, effects first, so their order relative to
    // each other does not matter. This type names no falling sound, which leaves the crash as the
    // one sound expected.
    std::vector<std::string> lines = logOf("effect ");
    for (const std::string& line : logOf("sound "))
        lines.push_back(line);
    EXPECT_EQ(lines, expectedLog);
}

TEST_F(InterceptorsTest, AnExplosionWithoutTheAntitankRollHurtsNoEnemyButShowsItsMark)
{
    // The tank has a speed of 0, so it is still at the planned crash point when the plane comes
    // down.
    cEnemyBase* tank = enemies().spawnUnit(2, 0xFFFFFFFF, 0, 1000.0f);
    cControlTower* tower = build("boom", Engine::cVector2(480, 150), "1,1,1");
    cInterceptor* plane = planes(tower).front();
    frame(400);
    plane->takeDamage(100.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    frame();
    // An explode_chance of 1 makes the explosion certain, and the type gives no antitank chance.
    // The crash point then goes to the ground enemy, with 2 units allowed as a margin.
    ASSERT_TRUE(plane->getCrashPoint().explode);
    EXPECT_FALSE(plane->getCrashPoint().antitank);
    EXPECT_NEAR((plane->getCrashPoint().position - tank->getPosition()).length(), 0.0f, 2.0f) << "on the tank";
    const float health = tank->getHealth();
    clearLog();
    ASSERT_TRUE(frameUntil([&] { return planes(tower).front()->isWaiting(); }, 1200));
    // The strike reaches the tank, but its coefficients are all zero, so no damage comes of it.
    // The mark on the ground is shown all the same, and once.
    EXPECT_FLOAT_EQ(tank->getHealth(), health) << "eleven zero coefficients";
    EXPECT_EQ(logOf("effect aircraft_hit_ground").size(), 1u);
}

TEST_F(InterceptorsTest, CrashedPlanesAreReplacedInOrderUnlessTheirTowerIsLost)
{
    cControlTower* tower = build("ctrl", Engine::cVector2(480, 150));
    frame(10);
    m_interceptors->shootDownAll(tower);
    // The first plane in the list is no longer down once its replacement has taken its place. The
    // list is read again after this, because the crashed planes have been freed.
    ASSERT_TRUE(frameUntil([&] { return !planes(tower).front()->isDown(); }, 2400));
    const std::vector<cInterceptor*> replaced = planes(tower);
    ASSERT_EQ(replaced.size(), 2u) << "one replacement per plane";
    EXPECT_TRUE(replaced[0]->isWaiting());
    EXPECT_TRUE(replaced[1]->isWaiting());
    EXPECT_EQ(replaced[0]->getRequestedState(), cInterceptor::kStateTakeOff);
    // Two seconds are less than the reload of 3 s, so the plane is still at its start. Another 300
    // frames make 7 s, enough for it to be on its way.
    frame(120);
    EXPECT_FLOAT_EQ(replaced[0]->getPosition().x, -50.0f) << "they wait their reload on the ground";
    frame(300);
    EXPECT_GT(replaced[0]->getPosition().x, -50.0f);

    // The tower falls: its planes fall with it and are not replaced.
    tower->takeDamage(1000.0f, tower->getPosition(), kDamageDirect, nullptr);
    tower->takeDamage(1000.0f, tower->getPosition(), kDamageDirect, nullptr);
    // The planes are down as soon as the tower is lost, without a frame in between.
    EXPECT_TRUE(planes(tower).front()->isDown());
    // The list has to run empty. While the tower stood, each crashed plane was followed by a new
    // one.
    ASSERT_TRUE(frameUntil([&] { return planes(tower).empty(); }, 2400));
    EXPECT_TRUE(m_towers->isDestroyed(tower));
}

// An enemy's shot is aimed at a plane that crashes while it flies; the manager frees the plane and
// makes its replacement in the same update (as the allocator hands the freed block back first, at
// its address). The replacement waits on the ground far from the impact: the shot misses it.
TEST_F(InterceptorsTest, AReplacementMadeAtAFreedTargetsAddressTakesNoAimedHit)
{
    cControlTower* tower = build("ctrl", Engine::cVector2(480, 150), "1,1,1");
    cInterceptor* plane = planes(tower).front();
    frame(400);
    // The aim is copied, since the plane moves and is later freed while the shot still needs the
    // point.
    const Engine::cVector2 aim = plane->getPosition();
    cBulletBase* shot = m_bullets->createTargetedBullet("icp_mg", aim + Engine::cVector2(0, 300), aim, 1.0f, plane);
    ASSERT_NE(shot, nullptr);
    // Kept for its address alone, to be compared later. Nothing is read through it once the plane
    // is gone.
    const void* freed = plane;
    plane->takeDamage(1000.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    // Only the planes move until the replacement stands in; the shot waits in the air.
    for (int i = 0; i < 2400 && !planes(tower).front()->isWaiting(); ++i)
        m_interceptors->update(kStep);
    // Read from the list again, as the old pointer belongs to the freed plane even if both share
    // an address.
    cInterceptor* replacement = planes(tower).front();
    ASSERT_TRUE(replacement->isWaiting());
    // Whether the allocator reuses the block is not in the test's hands. The test holds in both
    // cases, and a failure report says which one it was.
    SCOPED_TRACE(static_cast<const void*>(replacement) == freed ? "made at the freed one's address" : "made elsewhere");
    const float health = replacement->getHealth();
    // The shot is updated by hand until update reports that it has ended, at most ten seconds. It
    // still carries the old target's address, so the hit must be decided by more than that
    // pointer.
    for (int i = 0; i < 600 && !shot->update(kStep); ++i)
    {
    }
    EXPECT_FLOAT_EQ(replacement->getHealth(), health);
}

TEST_F(InterceptorsTest, ARequestedFallSurvivesARelease)
{
    cControlTower* tower = build("still", Engine::cVector2(480, 100), "1,1,1");
    cAircraftBase* kite = fly(5, 400.0f);
    frame();
    cInterceptor* plane = planes(tower).front();
    m_interceptors->assignTarget(tower, kite, false);
    frame();
    // The hit requests the fall, but no update has run, so the plane is not falling yet. The
    // release that follows would normally send it home and must not replace the waiting request.
    plane->takeDamage(100.0f, Engine::cVector2(0, 0), kDamageDirect, nullptr);
    m_interceptors->assignTarget(tower, kite, true);
    EXPECT_EQ(plane->getRequestedState(), cInterceptor::kStateFalling);
    EXPECT_EQ(plane->getTarget(), nullptr);
    // The requested fall alone has to bar the plane from a new target, before the falling state is
    // entered.
    m_interceptors->assignTarget(tower, kite, false);
    EXPECT_EQ(plane->getTarget(), nullptr) << "a falling plane gets no target";
}

TEST_F(InterceptorsTest, AnUpgradeKeepsEveryPlanesFlightAndAddsWhatTheNewLevelAllows)
{
    const Engine::cVector2 at(480, 150);
    cControlTower* old = build("ctrl", at);
    frame(200);
    const std::vector<cInterceptor*> before = planes(old);
    ASSERT_EQ(before.size(), 2u);
    // An uneven health marks this plane, so the test can tell a plane carried over from one made
    // new with full health.
    before[0]->setHealth(7.0f);
    struct sFlight
    {
        int state;
        Engine::cVector2 position;
        float heading;
    };
    // State, position and heading are copied before the upgrade. At about 3.3 s the first plane is
    // in its take-off and the second has hardly left its wait, so the two flights differ.
    std::vector<sFlight> flights;
    for (cInterceptor* plane : before)
        flights.push_back({plane->getState(), plane->getPosition(), plane->getAngle()});

    auto* next = dynamic_cast<cControlTower*>(
        m_towers->createTower(kTowerControl, node("ctrl", "planes=\"3,3,3\""), 0, nullptr, false));
    ASSERT_NE(next, nullptr);
    // copyFrom has to come before setLevel. It moves the two flying planes to the new tower;
    // setLevel then adds just the third. In the other order three new planes would be made first.
    next->copyFrom(old);
    next->setLevel(0);
    EXPECT_TRUE(planes(old).empty());
    const std::vector<cInterceptor*> after = planes(next);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0]->getState(), cInterceptor::kStateNone) << "the new plane comes first";
    for (size_t i = 0; i < flights.size(); ++i)
    {
        // The new plane stands at index 0, so the planes carried over follow in their old order
        // from index 1.
        EXPECT_EQ(after[i + 1]->getState(), flights[i].state);
        EXPECT_FLOAT_EQ(after[i + 1]->getPosition().x, flights[i].position.x);
        EXPECT_FLOAT_EQ(after[i + 1]->getPosition().y, flights[i].position.y);
        EXPECT_FLOAT_EQ(after[i + 1]->getAngle(), flights[i].heading);
        EXPECT_EQ(after[i + 1]->getTower(), next);
    }
    EXPECT_FLOAT_EQ(after[1]->getHealth(), 7.0f);
    // This tower was not put in the living list, so the test deletes it. Its planes must go with
    // it, as they hold a pointer to it.
    delete next;
    EXPECT_TRUE(planes(next).empty()) << "a deleted tower takes its planes along";
}

TEST_F(InterceptorsTest, APlanesRecordRoundTripsAndAReturningPlaneReplansFromWhereItWas)
{
    const Engine::cVector2 at(480, 150);
    cControlTower* tower = build("ctrl", at, "1,1,1");
    cInterceptor* plane = planes(tower).front();
    frame(100);
    ASSERT_EQ(plane->getState(), cInterceptor::kStateTakeOff);
    plane->setHealth(11.0f);
    // The return is forced during the take-off, so the record holds both the take-off's tweens and
    // a return under way.
    plane->requestState(cInterceptor::kStateReturn);
    frame();
    ASSERT_EQ(plane->getState(), cInterceptor::kStateReturn);
    cMemoryFile file;
    plane->save(&file);

    // A second plane made directly for the same tower, with the type's element looked up through
    // the manager. It lives on the stack and ends with the test.
    cInterceptor copy(m_interceptors->getWorldNode() ? m_interceptors->findTypeElement(tower) : nullptr, tower, false);
    ASSERT_TRUE(copy.loadRecord(&file));
    // A record has to be read to its last byte; anything left over would shift whatever is saved
    // after it.
    EXPECT_EQ(file.m_read, file.getSize());
    EXPECT_EQ(copy.getState(), cInterceptor::kStateReturn);
    EXPECT_FLOAT_EQ(copy.getPosition().x, plane->getPosition().x);
    EXPECT_FLOAT_EQ(copy.getPosition().y, plane->getPosition().y);
    EXPECT_FLOAT_EQ(copy.getAngle(), plane->getAngle());
    EXPECT_FLOAT_EQ(copy.getHealth(), 11.0f);
    EXPECT_FLOAT_EQ(copy.getPatrolOffset().x, plane->getPatrolOffset().x);
    ASSERT_NE(copy.getTakeOffXTween(), nullptr);
    EXPECT_FLOAT_EQ(copy.getTakeOffXTween()->time, plane->getTakeOffXTween()->time);
    ASSERT_NE(copy.getSpeedTween(), nullptr);
    EXPECT_FLOAT_EQ(copy.getSpeedTween()->end, plane->getSpeedTween()->end);
    // The return's offset, arc and exit follow from position and heading. Since those agree with
    // the original's, the copy must arrive at the same plan.
    EXPECT_FLOAT_EQ(copy.getReturnOffset().x, plane->getReturnOffset().x);
    EXPECT_FLOAT_EQ(copy.getReturnArc(), plane->getReturnArc()) << "the same plan from the same place";
    EXPECT_FLOAT_EQ(copy.getReturnExit().x, plane->getReturnExit().x);

    // Every shorter record is refused.
    for (size_t size = 0; size < file.m_bytes.size(); ++size)
    {
        cMemoryFile shortFile;
        shortFile.m_bytes.assign(file.m_bytes.begin(), file.m_bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(cInterceptor::skipRecord(&shortFile)) << size;
    }
}

TEST_F(InterceptorsTest, AControlTowerSavesItsPlanesAndASaveWhosePlanesCannotBeMadeStillLoads)
{
    const Engine::cVector2 at(480, 150);
    cControlTower* tower = build("ctrl", at);
    frame(100);
    const Engine::cVector2 first = planes(tower)[0]->getPosition();
    cMemoryFile file;
    tower->save(&file);

    // Loaded with the manager: two planes where they were.
    auto* loaded = dynamic_cast<cControlTower*>(
        m_towers->createTower(kTowerControl, tower->getNode(), 0, nullptr, false));
    // The tower gets no level before the load, so both planes and their flights come from the
    // record alone.
    loaded->load(&file);
    EXPECT_EQ(file.m_read, file.getSize());
    ASSERT_EQ(planes(loaded).size(), 2u);
    EXPECT_FLOAT_EQ(planes(loaded)[0]->getPosition().x, first.x);
    EXPECT_EQ(planes(loaded)[0]->getState(), planes(tower)[0]->getState());
    // Not in the living list, so the test deletes it. This also removes its planes before the next
    // part.
    delete loaded;

    // Without a manager that can make them, the planes' records are read past.
    game().setInterceptorsManager(nullptr);
    cMemoryFile again;
    again.m_bytes = file.m_bytes;
    // A value placed right after the tower's record. If the load read a byte too many or too few,
    // the next four bytes would not give it back.
    uint32_t marker = 0xC0FFEE;
    again.write(&marker, sizeof(marker));
    auto* bare = dynamic_cast<cControlTower*>(m_towers->createTower(kTowerControl, tower->getNode(), 0, nullptr, false));
    bare->load(&again);
    uint32_t next = 0;
    ASSERT_EQ(again.read(&next, sizeof(next)), sizeof(next));
    EXPECT_EQ(next, marker) << "the record after the tower is where it should be";
    delete bare;
    // The game gets its manager back, as the last part must be refused because of the count and
    // not for want of a manager.
    game().setInterceptorsManager(m_interceptors.get());

    // A huge count is refused: no plane is made.
    cMemoryFile huge;
    cMemoryFile base;
    // The qualified call writes just the base part of the record. A control tower's record goes on
    // with the number of planes and then the planes, so the test can put its own number there.
    tower->cTowerBase::save(&base);
    huge.m_bytes = base.m_bytes;
    // Nearly 2^32 planes with no data behind them. The count has to be refused before it is used
    // to make or reserve anything.
    const uint32_t count = 0xFFFFFFF0u;
    huge.write(&count, sizeof(count));
    auto* refused = dynamic_cast<cControlTower*>(m_towers->createTower(kTowerControl, tower->getNode(), 0, nullptr, false));
    refused->load(&huge);
    EXPECT_TRUE(planes(refused).empty());
    delete refused;
}

TEST_F(InterceptorsTest, TheTowersRecordCarriesControlTowersWithTheirPlanes)
{
    cControlTower* tower = build("ctrl", Engine::cVector2(480, 150));
    frame(100);
    cMemoryFile file;
    m_towers->save(&file);
    // A hierarchy of control towers is not in the shop, so the loaded tower's path leads to
    // no node and it is skipped; the record is read whole all the same.
    m_interceptors->clear();
    // Planes and towers are both emptied before the load, so nothing from before can be mistaken
    // for something loaded.
    m_towers->clear();
    // A tower that cannot be placed does not make the record bad. The load succeeds and still has
    // to read past that tower's planes to the end.
    EXPECT_TRUE(m_towers->loadRecord(&file));
    EXPECT_EQ(file.m_read, file.getSize());

    // A record cut inside the planes refuses the whole record.
    (void)tower;
    // Nine cuts, taking 5, 12, 19 and so on up to 61 bytes off the end, so the record breaks off
    // at different fields.
    for (size_t cut = 1; cut < 60; cut += 7)
    {
        cMemoryFile shortFile;
        shortFile.m_bytes.assign(file.m_bytes.begin(), file.m_bytes.end() - static_cast<std::ptrdiff_t>(cut + 4));
        EXPECT_FALSE(m_towers->loadRecord(&shortFile)) << cut;
    }
}

namespace
{
    // A file of the default content (the source tree's data folder).
    std::string defaultContent(const std::string& name)
    {
        // Without the variable, the path starts from the current folder. A file that cannot be
        // opened gives an empty string, which a caller has to check for itself.
        const char* tests = std::getenv("QM_TEST_SOURCE_DIR");
        std::ifstream in(std::string(tests ? tests : ".") + "/../data/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The text between the first <tag ...> (or <tag>) and the last </tag>.
    std::string inner(const std::string& text, const std::string& tag)
    {
        // The two searches let "world" match "<world>" and "<world " but not "<worlds>". A search
        // that finds nothing returns the largest size_t, so min picks the one that did; if neither
        // did, the next search fails too and the result is empty.
        size_t open = std::min(text.find("<" + tag + ">"), text.find("<" + tag + " "));
        const size_t start = text.find('>', open);
        // The last closing tag is taken, so with several elements of the same name the result runs
        // from inside the first to inside the last. For "<bullets><b/></bullets>" it is "<b/>".
        const size_t end = text.rfind("</" + tag + ">");
        if (open == std::string::npos || start == std::string::npos || end == std::string::npos || end < start)
            return {};
        return text.substr(start + 1, end - start - 1);
    }

    // Runs the same fixture on the game's own data. SetUp calls the one of TowersTest and skips
    // that of InterceptorsTest, which would write the small test planes; TearDown is inherited
    // unchanged.
    class DefaultInterceptorsTest : public InterceptorsTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            const std::string interceptors = defaultContent("game/interceptors.xml");
            // Stops the set-up when the content is missing. The manager has not been made at that
            // point, which TearDown allows for.
            ASSERT_FALSE(interceptors.empty());
            writeData("game/interceptors.xml", interceptors);
            unitstest::sFixture fixture;
            fixture.units = kInterceptorUnits;
            fixture.paths = kInterceptorRoad;
            // The start takes the inside of the two root elements, not whole documents, just as
            // the other fixture passes bare elements.
            startTowers(fixture, inner(defaultContent("game/bullets.xml"), "bullets"),
                        inner(defaultContent("game/towers.xml"), "world"));
            m_interceptors = std::make_unique<cInterceptorsManager>();
            game().setInterceptorsManager(m_interceptors.get());
        }
    };
}

TEST_F(DefaultInterceptorsTest, TheDefaultControlTowerHasItsRadarAndArmedPlanes)
{
    cControlTower* tower = build("tower_control", Engine::cVector2(480, 150), "2,2,2");
    ASSERT_EQ(tower->getGuns().size(), 1u);
    EXPECT_NE(dynamic_cast<cControlTowerGun*>(tower->getGuns().front()), nullptr);
    EXPECT_NE(tower->getFlag(), nullptr);
    EXPECT_EQ(tower->getAimingEffectName(), "aircraft_aim_target");
    ASSERT_EQ(planes(tower).size(), 2u);
    const cInterceptor* plane = planes(tower).front();
    // Compared with the test types, which have one cannon or none, this checks that all cannons
    // listed for a plane are read.
    EXPECT_EQ(plane->getCannons().size(), 2u) << "a main and a second cannon";
    EXPECT_FLOAT_EQ(plane->getMaxHealth(), 60.0f);
    // Each cannon must name a bullet that the default bullets file defines. The space after the
    // name keeps a name from matching a longer one that begins with it.
    for (const auto& cannon : plane->getCannons())
        EXPECT_NE(defaultContent("game/bullets.xml").find("<" + cannon->getBulletName() + " "), std::string::npos);
    // The default planes have to manage the whole way from the start to the patrol within about
    // 6.7 s, which checks their data in flight and not just its reading.
    frame(400);
    EXPECT_EQ(plane->getState(), cInterceptor::kStatePatrol);
}
