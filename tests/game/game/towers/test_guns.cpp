// Guns of towers on the units' harness: bursts, alignment, paused timers, a lost target, the
// alternating muzzle, two guns sharing the enemies, the rocket launcher's salvo, and the base
// upgrades' damage bonus on aimed shots only.
#include "towerstestkit.h"

#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "game/bullets/bulletbase.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/towers/gun.h"
#include "game/towers/katysha.h"
#include "game/towers/towerbase.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
    using towerstest::TowersTest;

    constexpr float kPi = 3.14159265f;

    // A long road, and a short one that a salvo of four cannot fit on.
    const std::string kRoad =
        "<path id=\"0\" base_index=\"0\">" + unitstest::roadPoints({{-40, 300}, {400, 300}, {960, 300}}) + "</path>"
        "<path id=\"1\" base_index=\"0\">" + unitstest::roadPoints({{100, 500}, {120, 500}, {140, 500}, {160, 500}}) + "</path>";

    // One unit kind serves every test. Speed 0 and path deviation 0 keep it at the road offset or
    // position a test gives it, and 100000 health against shots of power 1 keeps it from dying and
    // changing the gun's target midway.
    const std::string kUnits = "<soldier internal_id=\"0\" kind=\"0\" speed=\"0\" health=\"100000\" money=\"10\" "
                               "self_radius=\"8\" path_deviation=\"0\"/>";

    // Bullets that never arrive in a test: only their count matters.
    const std::string kBulletTypes = "<slow power=\"1,1,1\" speed=\"1,1,1\"><bullet/></slow>"
                                     "<rocket range=\"10,10,10\" power=\"1,1,1\" speed=\"100,100,100\"><bullet/></rocket>";

    // Each description isolates one trait: t_effect and t_plain differ only in the muzzle effect,
    // t_turn is the only one that turns slowly, t_burst fires three shots 0.1 s apart, and t_two
    // has two equal guns. At 3600 degrees a second a half turn takes 0.05 s, so alignment hardly
    // delays the other guns. The launcher's lists hold one value per level, so setLevel picks 3, 1
    // or 4 shells.
    const std::string kTowers =
        "<towers><tower_a>"
        "<t_effect><guns><gun bullet_name=\"slow\" rotation_speed=\"3600\" position=\"10,4\" fire_name=\"muzzle\"/></guns></t_effect>"
        "<t_plain><guns><gun bullet_name=\"slow\" rotation_speed=\"3600\" position=\"10,4\"/></guns></t_plain>"
        "<t_turn><guns><gun bullet_name=\"slow\" rotation_speed=\"90\"/></guns></t_turn>"
        "<t_burst><guns><gun bullet_name=\"slow\" rotation_speed=\"3600\" bullet_count_per_time=\"3\" "
        "next_bullet_delay=\"0.1\"/></guns></t_burst>"
        "<t_two><guns><gun bullet_name=\"slow\" rotation_speed=\"3600\"/><gun bullet_name=\"slow\" rotation_speed=\"3600\"/></guns></t_two>"
        "</tower_a><tower_c>"
        "<t_salvo><guns><gun type=\"katysha\" bullet_name=\"rocket\" rotation_speed=\"3600\" shells=\"3,1,4\" "
        "delta_time=\"0.1,0.1,0.1\" aiming_time=\"0.5,0.5,0.5\"/></guns></t_salvo>"
        "</tower_c></towers>";

    // Tests build a tower, put units within its range and step only that tower, either directly or
    // through run(). None of them calls frame(), so timings count from the tower's own first
    // update.
    class GunsTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            unitstest::sFixture fixture;
            fixture.units = kUnits;
            fixture.paths = kRoad;
            fixture.effects = {"muzzle"};
            startTowers(fixture, kBulletTypes, kTowers);
        }

        // A tower of the kind whose node names the description, at (300, 300): range 200,
        // two shots a second.
        cTowerBase* build(int kind, const std::string& name)
        {
            // The node's tower_name selects the description in kTowers, while kind selects the
            // element around it, so the two must match: t_salvo exists only under kTowerC. An
            // attack speed of 2 gives a reload of 1 / 2 = 0.5 s, which the timings in the tests
            // rely on.
            const std::string text = "<node tower_name=\"" + name +
                                     "\" attack_speed=\"2,2,2\" attack_radius=\"200,200,200\" health=\"100,100,100\" sub_levels=\"3\"/>";
            // The tower gets the node as a raw pointer, so both objects are kept in the fixture.
            // Being held by unique_ptr, they keep their addresses when a test builds several
            // towers and the vectors grow.
            m_nodeXml.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
            m_nodes.push_back(std::make_unique<cNode>(m_nodeXml.back().get(), nullptr, 0, 1.0f, 1.0f));
            const Engine::cVector2 at(300, 300);
            cTowerBase* tower = m_towers->createTower(kind, m_nodes.back().get(), 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }

        // Spawns on road 0 at offset 0 and then moves the unit, so the position need not lie on a
        // road. The launcher tests spawn at a road offset instead, because a salvo is laid along
        // the road.
        cEnemyBase* place(const Engine::cVector2& at)
        {
            cEnemyBase* enemy = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 0.0f);
            enemy->setPosition(at);
            return enemy;
        }

        // Tower updates alone (the enemies stand where they were put).
        void run(cTowerBase* tower, float seconds)
        {
            // The tolerance keeps rounding in the summed time from adding one step beyond the time
            // asked for. The pause state is read again at each step and handed to the tower as its
            // running flag.
            for (float t = 0.0f; t < seconds - 1e-4f; t += kStep)
                tower->update(kStep, !state().isPaused());
        }

        // Stands for the number of shots fired since the last m_bullets->clear(), because bullets
        // do not arrive here. Tests that count shots over several cases must clear the bullets
        // between them.
        size_t bullets() const { return m_bullets->getBullets().size(); }

        std::vector<std::unique_ptr<Engine::cXML>> m_nodeXml;
        std::vector<std::unique_ptr<cNode>> m_nodes;
    };
}

TEST_F(GunsTest, AGunFiresOneShotABurstOnceItsReloadIsOver)
{
    cTowerBase* tower = build(kTowerA, "t_plain");
    // The unit is 50 away, inside the range of 200, and straight along the barrel's starting
    // direction, so no turning delays the first shot.
    place(Engine::cVector2(350, 300));
    ASSERT_EQ(tower->getGuns().size(), 1u);
    cGun* gun = tower->getGuns().front();
    tower->update(kStep, true);
    EXPECT_EQ(bullets(), 1u) << "the first shot leaves at once";
    EXPECT_FALSE(gun->hasBurstTimer()) << "a burst of one deletes its timer";
    // The two runs bracket the reload: 0.45 s after the first shot is still short of 0.5 s, and
    // 0.55 s is past it but well before a third shot at 1.0 s.
    run(tower, 0.45f);
    EXPECT_EQ(bullets(), 1u) << "the reload of 0.5 s runs";
    run(tower, 0.1f);
    EXPECT_EQ(bullets(), 2u);
    EXPECT_EQ(m_bullets->getBullets().front()->getLevel(), 0u);
}

TEST_F(GunsTest, AMisalignedGunWaitsAndFiresOnceAligned)
{
    cTowerBase* tower = build(kTowerA, "t_turn");
    place(Engine::cVector2(300, 400));  // straight below: 90 degrees from the barrel's start
    cGun* gun = tower->getGuns().front();
    int frames = 0;
    // The gun has to turn from 90 degrees off to within 5, so 85 degrees at 90 a second, or about
    // 0.94 s. The limit of 120 updates only ends the loop if no shot ever comes. Once a shot is
    // out the first condition fails and frames is not raised again, so it equals the number of
    // updates run.
    while (bullets() == 0 && frames++ < 120)
    {
        tower->update(kStep, true);
        // The reload is over from the start: only the alignment holds the shot back.
        if (bullets() == 0)
        {
            EXPECT_GE(std::fabs(gun->getTargetAngle() - gun->getAngle()), 5.0f * kPi / 180.0f);
        }
    }
    ASSERT_EQ(bullets(), 1u);
    EXPECT_GT(frames, 1) << "not at once";
    EXPECT_LT(std::fabs(gun->getTargetAngle() - gun->getAngle()), 5.0f * kPi / 180.0f) << "within 5 degrees when it fires";
}

TEST_F(GunsTest, APausedBattleStopsTheTimers)
{
    cTowerBase* tower = build(kTowerA, "t_plain");
    place(Engine::cVector2(350, 300));
    state().setPaused(true);
    // Two seconds would be enough for several reloads of 0.5 s, so even one shot here would show
    // that the pause was ignored.
    run(tower, 2.0f);
    EXPECT_EQ(bullets(), 0u);
    // The paused tower neither chose nor lost anything: once the battle goes on it fires.
    state().setPaused(false);
    tower->update(kStep, true);
    EXPECT_EQ(bullets(), 1u);
}

TEST_F(GunsTest, ALostTargetResetsTheBurstAndTheNextTargetIsShotAtOnce)
{
    cTowerBase* tower = build(kTowerA, "t_burst");
    place(Engine::cVector2(350, 300));
    cGun* gun = tower->getGuns().front();
    tower->update(kStep, true);
    ASSERT_EQ(bullets(), 1u);
    EXPECT_EQ(gun->getShotsInBurst(), 1u);
    enemies().clear();
    // The loss is noticed in the tower's update, so this step is needed between removing the enemy
    // and checking that the burst count is back to 0.
    tower->update(kStep, true);
    EXPECT_EQ(gun->getShotsInBurst(), 0u);
    // 0.15 s lies between the burst's delay of 0.1 s and the reload of 0.5 s, so one timer has run
    // out and the other has not. The shot at the next target can then only come from the burst
    // timer, and both timers must have counted on without a target.
    run(tower, 0.15f);
    ASSERT_LT(gun->getReloadRemaining(), 0.5f);
    ASSERT_GT(gun->getReloadRemaining(), 0.0f) << "the reload still runs";
    place(Engine::cVector2(350, 300));
    tower->update(kStep, true);
    EXPECT_EQ(bullets(), 2u) << "the expired burst timer remains";
}

TEST_F(GunsTest, TheMuzzleSideAlternatesOnlyWithAMuzzleEffect)
{
    struct sCase
    {
        const char* description;
        float sides[2];
    };
    // The sides are the muzzle's y offset after the first and after the second shot. The
    // description starts at 4: with the effect each shot flips it, giving -4 and then 4, and
    // without it the offset stays 4.
    const sCase cases[] = {{"t_effect", {-4.0f, 4.0f}}, {"t_plain", {4.0f, 4.0f}}};
    for (const sCase& c : cases)
    {
        cTowerBase* tower = build(kTowerA, c.description);
        place(Engine::cVector2(350, 300));
        cGun* gun = tower->getGuns().front();
        tower->update(kStep, true);
        EXPECT_FLOAT_EQ(gun->getMuzzleOffset().y, c.sides[0]) << c.description;
        run(tower, 0.5f);
        EXPECT_FLOAT_EQ(gun->getMuzzleOffset().y, c.sides[1]) << c.description;
        // Both cases build at the same place, so the old tower and unit must go or the next tower
        // would have a second enemy to choose from. The gun pointer is not to be used after this.
        m_towers->clear();
        enemies().clear();
    }
}

TEST_F(GunsTest, TwoGunsOfOneTowerTakeTwoEnemies)
{
    cTowerBase* tower = build(kTowerA, "t_two");
    cEnemyBase* first = place(Engine::cVector2(350, 300));
    cEnemyBase* second = place(Engine::cVector2(250, 300));
    tower->update(kStep, true);
    ASSERT_EQ(tower->getGuns().size(), 2u);
    cEnemyBase* a = tower->getGuns()[0]->getTarget();
    cEnemyBase* b = tower->getGuns()[1]->getTarget();
    // Which gun takes which enemy is left open, as both are 50 away; what must not happen is both
    // guns taking the same one in a single update.
    EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
    EXPECT_EQ(tower->getTargetsThisFrame().size(), 2u);
}

TEST_F(GunsTest, ARocketSalvoLaysCentreAndPairsAlongTheRoad)
{
    struct sCase
    {
        int level;
        float offset;
        size_t rockets;
        const char* what;
    };
    const cSplinePath* road = (*enemies().getPaths())[0].get();
    const float count = static_cast<float>(road->getPointsCount());
    // The salvo grows by pairs around the centre until the shell count is reached: for 4 shells it
    // goes 1, 3, 5 and stops, one rocket over. Offsets are in road points, and the middle of the
    // road leaves room on both sides.
    const sCase cases[] = {
        {0, count / 2.0f, 3u, "shells 3: the centre and one pair"},
        {1, count / 2.0f, 1u, "shells 1: the centre alone"},
        {2, count / 2.0f, 5u, "shells 4: the pair that passes it ends the salvo"},
    };
    for (const sCase& c : cases)
    {
        cTowerBase* tower = build(kTowerC, "t_salvo");
        tower->setLevel(c.level);
        cEnemyBase* enemy = enemies().spawnUnit(0, 0xFFFFFFFF, 0, c.offset);
        ASSERT_NE(enemy, nullptr);
        // The tower is moved after the spawn to stand 100 from the unit, half its range of 200,
        // wherever the road's middle lies.
        tower->setPosition(enemy->getPosition() + Engine::cVector2(0, -100));
        auto* launcher = dynamic_cast<cKatysha*>(tower->getGuns().front());
        ASSERT_NE(launcher, nullptr);
        // Aiming 0.5 s, then a step every 0.1 s; the next salvo's first rocket comes after 1.2 s.
        run(tower, 0.9f);
        EXPECT_EQ(bullets(), c.rockets) << c.what;
        // An index back at 0 shows that the salvo finished, so the rocket count is its full number
        // and not a count taken midway.
        EXPECT_EQ(launcher->getPairIndex(), 0) << c.what;
        // Every rocket of the salvo lands together with the centre one.
        float flight = -1.0f;
        // A negative flight means that no rocket has been read yet; the first one sets the time
        // that the others are compared with.
        for (cBulletBase* rocket : m_bullets->getBullets())
        {
            const float time = rocket->getDistanceLeft() / rocket->getSpeed();
            if (flight < 0.0f)
                flight = time;
            EXPECT_NEAR(time, flight, 1e-3f) << c.what;
        }
        m_bullets->clear();
        m_towers->clear();
        enemies().clear();
    }
}

TEST_F(GunsTest, ASalvoNearTheRoadsStartStaysOnTheRoad)
{
    cTowerBase* tower = build(kTowerC, "t_salvo");
    cEnemyBase* enemy = enemies().spawnUnit(0, 0xFFFFFFFF, 0, 5.0f);
    tower->setPosition(enemy->getPosition() + Engine::cVector2(0, -100));
    auto* launcher = dynamic_cast<cKatysha*>(tower->getGuns().front());
    // Aiming takes 0.5 s, so after 0.1 s the launcher has chosen its aim point and has fired
    // nothing.
    run(tower, 0.1f);
    ASSERT_TRUE(launcher->isAiming());
    // Half the salvo's length is the spacing times the rocket's range of 10 times the 3 shells of
    // level 0. The unit at offset 5 is nearer to the road's start than that, so the aim point is
    // pushed forward to this distance.
    const float half = cKatysha::kSpacingPerRange * 10.0f * 3.0f;
    EXPECT_NEAR(launcher->getAimDistance(), half, 1e-3f) << "the whole salvo fits on the road";
    run(tower, 0.8f);
    EXPECT_EQ(bullets(), 3u);
}

TEST_F(GunsTest, RocketsWhosePointsFallOffTheRoadAreNotFiredButCounted)
{
    const cSplinePath* road = (*enemies().getPaths())[1].get();
    const float count = static_cast<float>(road->getPointsCount());
    const float half = cKatysha::kSpacingPerRange * 10.0f * 4.0f;
    // These two guards hold the premise of the test: with the centre at half, the far end of the
    // salvo reaches 2 * half, beyond the last road point. If the road or the spacing changes, the
    // test stops here instead of passing without a rocket off the road.
    ASSERT_GT(count, half) << "the centre fits";
    ASSERT_LT(count, 2.0f * half) << "the salvo does not";
    cTowerBase* tower = build(kTowerC, "t_salvo");
    tower->setLevel(2);  // shells 4
    cEnemyBase* enemy = enemies().spawnUnit(0, 0xFFFFFFFF, 1, 1.0f);
    ASSERT_NE(enemy, nullptr);
    tower->setPosition(enemy->getPosition() + Engine::cVector2(0, -100));
    auto* launcher = dynamic_cast<cKatysha*>(tower->getGuns().front());
    run(tower, 0.9f);
    EXPECT_NEAR(launcher->getAimDistance(), half, 1e-3f) << "clamped to the road's start";
    EXPECT_LT(bullets(), 5u) << "the rocket past the road's end is not fired";
    EXPECT_GE(bullets(), 3u);
    // The skipped rocket still counts towards the 4 shells. Otherwise the launcher would remain in
    // the middle of its salvo and the index would not return to 0.
    EXPECT_EQ(launcher->getPairIndex(), 0) << "the salvo ended all the same";
}

TEST_F(GunsTest, TheBaseUpgradesDamageBonusGoesWithAimedShotsButNotWithRockets)
{
    struct sCase
    {
        int kind;
        const char* name;
        float bonus;
        const char* what;
    };
    const sCase cases[] = {
        {kTowerA, "t_plain", 0.5f, "a gun's shot carries the bonus"},
        {kTowerC, "t_salvo", 0.0f, "a rocket is the tower's without the bonus"},
    };
    const cSplinePath* road = (*enemies().getPaths())[0].get();
    for (const sCase& c : cases)
    {
        cTowerBase* tower = build(c.kind, c.name);
        cEnemyBase* enemy = enemies().spawnUnit(0, 0xFFFFFFFF, 0, static_cast<float>(road->getPointsCount()) / 2.0f);
        ASSERT_NE(enemy, nullptr);
        tower->setPosition(enemy->getPosition() + Engine::cVector2(0, -100));
        // Set before the first update, so that every bullet checked below was fired with the bonus
        // in force.
        tower->setDamageBonus(0.5f);
        // 0.9 s covers both kinds: the gun only needs a quarter turn of 0.025 s, while the
        // launcher aims for 0.5 s before its first rocket.
        run(tower, 0.9f);
        ASSERT_GT(bullets(), 0u) << c.what;
        for (cBulletBase* bullet : m_bullets->getBullets())
        {
            EXPECT_FLOAT_EQ(bullet->getDamageBonus(), c.bonus) << c.what;
            EXPECT_EQ(bullet->getSourceTower(), tower) << c.what;
        }
        m_bullets->clear();
        m_towers->clear();
        enemies().clear();
    }
}
