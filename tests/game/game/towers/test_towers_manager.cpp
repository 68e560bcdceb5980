// The towers manager's lists and per-frame steps, and a tower taking over from another: wrecks
// in the frame of destruction, the base upgrades' bonuses reaching the guns, the turret heading
// and the disabled shake carried over, the hero record's walk down the tree, and the reload bar
// drawn by the battle's state.
#include "towerstestkit.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/towers/gun.h"
#include "game/towers/towerbase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
    using towerstest::TowersTest;

    // The left tower has two guns where the root has one, so the takeover test can see one old
    // turret's heading reach both new ones. Only tower_a's root asks for the reload bar.
    const std::string kManagerTowers =
        "<towers><tower_a><root show_reload=\"1\"><guns><gun bullet_name=\"none\" rotation_speed=\"90\"/></guns></root>"
        "<left><guns><gun bullet_name=\"none\"/><gun bullet_name=\"none\"/></guns></left></tower_a>"
        "<tower_b><root><guns><gun bullet_name=\"none\"/></guns></root></tower_b></towers>";

    // The place of a root node in the list is the kind number used by add. Under root 0, left is
    // child 0 and has two sub-levels, so its last level is 1. The tests' level limits and totals
    // depend on these counts.
    const std::string kManagerHierarchy =
        "<h><worlds><world world_number=\"0\"><towers>"
        "<node tower_name=\"root\" attack_speed=\"2,2,2\" attack_radius=\"100,100,100\" health=\"100,100,100\" sub_levels=\"3\">"
        "<node tower_name=\"left\" attack_speed=\"4,4,4\" health=\"300,300,300\" sub_levels=\"2\"/>"
        "<node tower_name=\"right\" health=\"300,300,300\" sub_levels=\"2\"/></node>"
        "<node tower_name=\"root\" attack_speed=\"1\" health=\"80\" sub_levels=\"3\"/>"
        "</towers></world></worlds></h>";

    class TowersManagerTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            // The hierarchy and bar files are written before the calls that start the towers and
            // load the trees. The root can be fetched only after loading, and the pointer is good
            // until clearHierarchies in TearDown.
            writeData("game/towers_hierarchy.xml", kManagerHierarchy);
            // The reload bar: a red back of 21 x 8 units, 20 units above the tower.
            writeData("game/healthbar.xml", "<healthbar><fire_speed delta=\"0 -20\"><bar_back rect=\"0,0,21,8\" color=\"FFFF0000\"/>"
                                            "<bar_fore rect=\"0,0,21,8\" color=\"FF00FF00\"/></fire_speed></healthbar>");
            startTowers(unitstest::sFixture(), "", kManagerTowers);
            loadTowersHierarchies(true);
            m_root = getTowersHierarchy(0)->getRootNode(0);
        }

        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }

        cTowerBase* add(int kind, float x)
        {
            const Engine::cVector2 at(x, 100.0f);
            cTowerBase* tower = m_towers->createTower(kind, getTowersHierarchy(0)->getRootNode(kind), 0, &at, false);
            // Creating a tower does not put it in the manager's list; addTower does, and from then
            // on the test holds a plain pointer and must not delete it.
            m_towers->addTower(tower);
            return tower;
        }

        cNode* m_root = nullptr;
    };
}

TEST_F(TowersManagerTest, ADestroyedTowerBecomesAWreckInTheSameFrame)
{
    cTowerBase* first = add(0, 100.0f);
    cTowerBase* second = add(0, 200.0f);
    EXPECT_TRUE(m_towers->isOnlyFirstKind());
    cTowerBase* other = add(1, 300.0f);
    EXPECT_FALSE(m_towers->isOnlyFirstKind()) << "a tower of another kind";
    // Setting the health does not move the tower by itself. The next frame takes it out of the
    // living list and into the destroyed one, and the remaining towers keep their order.
    second->setHealth(-1.0f);
    frame();
    EXPECT_EQ(m_towers->getTowers(), (std::vector<cTowerBase*>{first, other}));
    EXPECT_EQ(m_towers->getDestroyedTowers(), std::vector<cTowerBase*>{second});
    EXPECT_TRUE(m_towers->isManagedTower(second)) << "a wreck is still the manager's";
    EXPECT_TRUE(m_towers->isDestroyed(second));
    EXPECT_FALSE(m_towers->isDestroyed(first));
    EXPECT_EQ(m_towers->createTower(4, m_root, 0, nullptr, false), nullptr) << "no tower of kind 4";
    m_towers->clear();
    EXPECT_TRUE(m_towers->getTowers().empty());
    EXPECT_TRUE(m_towers->getDestroyedTowers().empty());
    EXPECT_FALSE(m_towers->isManagedTower(first));
    EXPECT_TRUE(m_towers->isOnlyFirstKind());
}

TEST_F(TowersManagerTest, TheBaseUpgradesBonusesReachTheGunsOfTheirKind)
{
    cTowerBase* a = add(0, 100.0f);
    cTowerBase* b = add(1, 200.0f);
    m_towers->setAttackSpeedBonus(0, 2.0f);
    m_towers->setDamageBonus(0, 0.25f);
    // No tower here has kind 7. The bonus for it must leave the towers of kinds 0 and 1 as they
    // are.
    m_towers->setDamageBonus(7, 1.0f);
    frame();
    cGun* gun = a->getGuns().front();
    EXPECT_FLOAT_EQ(gun->getDamageBonus(), 0.25f);
    // The bonus is added to the speed and does not multiply it: 2 + 2 = 4 shots, so the reload
    // time is 1 / 4 = 0.25. The tower of kind 1 had no bonus set and keeps a damage bonus of 0.
    EXPECT_FLOAT_EQ(gun->getReloadTime(), 1.0f / (2.0f + 2.0f)) << "the addend joins the attack speed";
    EXPECT_TRUE(a->showsBaseUpgradesIcon());
    EXPECT_FLOAT_EQ(b->getGuns().front()->getDamageBonus(), 0.0f);
    EXPECT_FALSE(b->showsBaseUpgradesIcon());
}

TEST_F(TowersManagerTest, AnUpgradedTowerKeepsItsPlaceHeadingExperienceAndShake)
{
    cTowerBase* old = add(0, 150.0f);
    old->getGuns().front()->setAngle(1.25f);
    // The experience as the battle keeps it: the tower's and its record's in step.
    old->setExperience(42.0f);
    old->getHeroProperties().m_value = 42.0f;
    sShakeParameters shake;
    shake.m_amplitude = 3.0f;
    shake.m_endTime = 2.0f;
    old->setDisabled(true, shake);

    cNode* left = m_root->getChild(0);
    // This tower is never given to the manager, so the test owns it and frees it before TearDown
    // clears the trees. It is created without a position, so the 150 checked below can come only
    // from copyFrom.
    std::unique_ptr<cTowerBase> upgraded(m_towers->createTower(0, left, 0, nullptr, false));
    upgraded->copyFrom(old);
    EXPECT_FLOAT_EQ(upgraded->getPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(upgraded->getExperience(), 42.0f);
    ASSERT_EQ(upgraded->getGuns().size(), 2u);
    for (cGun* gun : upgraded->getGuns())
    {
        EXPECT_FLOAT_EQ(gun->getAngle(), 1.25f) << "turrets keep their heading";
        // The target angle must be carried over with the angle. If it stayed at its starting
        // value, the new turret would begin to turn away at once.
        EXPECT_FLOAT_EQ(gun->getTargetAngle(), 1.25f);
        EXPECT_TRUE(gun->isShaking());
    }
    EXPECT_TRUE(upgraded->isDisabled());
    EXPECT_EQ(upgraded->getKind(), 0) << "the record taken over keeps the kind";
    EXPECT_EQ(upgraded->getHeroProperties().m_steps, 1) << "the record reaches the new node's depth";
    EXPECT_EQ(upgraded->getHeroProperties().m_rank, 0);
    // Health is not carried over: the new node's 300 counts, not the old tower's 100.
    EXPECT_FLOAT_EQ(upgraded->getHealth(), 300.0f);

    // The record's path leads back to the node, at its level.
    cHeroTowerProperties& hero = upgraded->getHeroProperties();
    hero.m_kind = 0;
    // Branch 0 at step 0 leads from the root to its first child, and m_rank gives the level inside
    // that node. refreshNode reads both from the record, so they must be set before it is called.
    hero.setSubLevel(0, 0);
    hero.m_rank = 1;
    upgraded->refreshNode();
    EXPECT_EQ(upgraded->getNode(), left);
    EXPECT_EQ(upgraded->getLevel(), 1);
    EXPECT_EQ(upgraded->getTotalLevel(), 3 + 1) << "the root's three levels and this one";
    upgraded->setLevel(5);
    EXPECT_EQ(upgraded->getLevel(), 1) << "held at the node's last level";
}

TEST_F(TowersManagerTest, TheReloadBarShowsOnlyWhileTheBattleRunsOrWaitsForItsNextWave)
{
    // The first kind's root shows its reload.
    cTowerBase* tower = add(0, 300.0f);
    ASSERT_TRUE(tower->showsReload());
    // Each pair holds a battle state and whether the bar may be seen in it. A new state needs a
    // row here.
    const std::pair<int, bool> cases[] = {
        {cGame::kRunning, true},           {cGame::kMenuOpen, false}, {cGame::kWaveCleared, true},
        {cGame::kCollectingHeroes, false}, {cGame::kDefeat, false},   {cGame::kDefeatAccepted, false},
        {cGame::kMissionOver, false},
    };
    for (const auto& [missionState, shown] : cases)
    {
        game().setState(missionState);
        // The picture is wiped before each draw; otherwise a bar from an earlier state would still
        // be seen in a state that hides it.
        m_renderer->clear(0, 0, 0, 1);
        tower->draw(0, 1.0f);
        // The tower stands at y 100 and the bar starts 20 above it, at 80. With a height of 8 its
        // middle is at 84, where a pixel that is not black means the bar was drawn.
        EXPECT_EQ(!gfxtest::near(at(300.0f, 84.0f), gfxtest::kBlack), shown) << "state " << missionState;
    }
    game().setState(cGame::kRunning);
}
