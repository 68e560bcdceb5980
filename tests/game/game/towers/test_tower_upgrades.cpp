// Upgrading a tower: the price of the next step (inside the node, into a branch, in coins or in
// stars), and the upgrade commands of the towers manager.
#include "towerstestkit.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/towers/towerbase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using towerstest::TowersTest;

    const std::string kUpgradeTowers = "<towers><tower_a><root/><left/><right/></tower_a></towers>";
    // root (3 levels, 10/20/30 coins, 5 experience a level) -> left (100...), right (200...).
    const std::string kUpgradeHierarchy =
        "<h><worlds><world world_number=\"0\"><towers>"
        "<node tower_name=\"root\" health=\"100,100,100\" price=\"10,20,30\" experience=\"5,5,5\" sub_levels=\"3\">"
        "<node tower_name=\"left\" health=\"100,100\" price=\"100,110\" experience=\"5,5\" sub_levels=\"2\"/>"
        "<node tower_name=\"right\" health=\"100,100\" price=\"200,210\" experience=\"5,5\" sub_levels=\"2\"/>"
        "</node></towers></world></worlds></h>";

    class TowerUpgradesTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kUpgradeHierarchy);
            startTowers(unitstest::sFixture(), "", kUpgradeTowers);
            loadTowersHierarchies(true);
            m_root = getTowersHierarchy(0)->getRootNode(0);
            m_root->setMaxSubLevel(3);
            m_root->getChild(0)->setMaxSubLevel(2);
            m_root->getChild(1)->setMaxSubLevel(2);
        }

        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }

        cTowerBase* add(int level, float experience)
        {
            const Engine::cVector2 at(100.0f, 100.0f);
            cTowerBase* tower = m_towers->createTower(0, m_root, 0, &at, false);
            tower->setLevel(level);
            tower->setExperience(experience);
            m_towers->addTower(tower);
            return tower;
        }

        cNode* m_root = nullptr;
    };
}

TEST_F(TowerUpgradesTest, TheNextStepIsPricedByLevelBranchReadinessAndCurrency)
{
    struct sCase
    {
        const char* name;
        int level;
        float experience;
        float health;
        const char* path;
        int branch;
        bool askStars;
        int price;
        bool inStars;
    };
    // Ten battle money make a star; the repair of level 0 at half health is 5.
    const sCase cases[] = {
        {"inside the node, ready", 0, 5.0f, 100.0f, "", 1, false, 20, false},
        {"not ready: in stars", 0, 0.0f, 100.0f, "", 0, false, 2, true},
        {"asked in stars", 0, 5.0f, 100.0f, "", 0, true, 2, true},
        {"a ready upgrade also pays the repair", 0, 5.0f, 50.0f, "", 0, false, 25, false},
        {"at the top: the pressed branch", 2, 5.0f, 100.0f, "", 1, false, 200, false},
        {"at the top: the recorded branch wins", 2, 5.0f, 100.0f, "0", 1, false, 100, false},
        {"not ready at the top, at least one star", 2, 0.0f, 100.0f, "", 0, false, 10, true},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        cTowerBase* tower = add(c.level, c.experience);
        tower->getHeroProperties().m_path = c.path;
        tower->setHealth(c.health);
        bool inStars = c.askStars;
        EXPECT_EQ(tower->getUpgradePrice(c.branch, &inStars), c.price) << c.name;
        EXPECT_EQ(inStars, c.inStars) << c.name;
    }
}

TEST_F(TowerUpgradesTest, AnUpgradeStepsInsideTheNodeOrIntoTheRecordedOrPressedBranch)
{
    struct sCase
    {
        const char* name;
        int level;
        const char* path;
        bool left;
        int node; // 0 root, 1 left, 2 right
        int levelAfter;
        const char* pathAfter;
        int money;
    };
    const sCase cases[] = {
        {"a level inside the node", 0, "", false, 0, 1, "", 1000 - 20},
        {"at the top: the pressed branch, recorded", 2, "", false, 2, 0, "1", 1000 - 200},
        {"at the top: the recorded branch", 2, "0", false, 1, 0, "0", 1000 - 100},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        state().setGameMoney(1000);
        cTowerBase* tower = add(c.level, 5.0f);
        tower->getHeroProperties().m_path = c.path;
        m_towers->upgradeTower(tower, c.left);
        ASSERT_EQ(m_towers->getTowers().size(), 1u) << c.name;
        cTowerBase* upgraded = m_towers->getTowers().front();
        cNode* const nodes[] = {m_root, m_root->getChild(0), m_root->getChild(1)};
        EXPECT_EQ(upgraded->getNode(), nodes[c.node]) << c.name;
        EXPECT_EQ(upgraded->getLevel(), c.levelAfter) << c.name;
        EXPECT_EQ(upgraded->getHeroProperties().m_path, c.pathAfter) << c.name;
        EXPECT_EQ(state().getGameMoney(), c.money) << c.name;
    }
}

TEST_F(TowerUpgradesTest, StarsForATowerNotReadyBuyItsExperienceAndTheNextClickUpgrades)
{
    state().setGameMoney(1000);
    state().setStars(10);
    cTowerBase* tower = add(0, 0.0f);
    m_towers->upgradeTower(tower, true);
    EXPECT_EQ(state().getStars(), 8) << "20 battle money are 2 stars";
    EXPECT_EQ(tower->getLevel(), 0);
    EXPECT_TRUE(tower->isReadyToUpgrade());
    EXPECT_EQ(state().getGameMoney(), 1000);
    m_towers->upgradeTower(tower, true);
    EXPECT_EQ(tower->getLevel(), 1);
    EXPECT_EQ(state().getGameMoney(), 980);
}

TEST_F(TowerUpgradesTest, ShortOfMoneyTheStarOfferIsPricedForThePressedBranch)
{
    // At the top with both branches open; right is 200 battle money, 20 stars (left: 10).
    state().setGameMoney(0);
    cTowerBase* tower = add(2, 5.0f);
    m_towers->upgradeTower(tower, false);
    EXPECT_EQ(m_towers->getPendingUpgrade(), tower);
    EXPECT_EQ(tower->getLevel(), 2);
    state().setStars(15);
    m_towers->confirmStarUpgrade();
    EXPECT_EQ(m_towers->getTowers().front()->getNode(), m_root) << "15 stars do not pay for the right branch";
    state().setStars(25);
    m_towers->confirmStarUpgrade();
    EXPECT_EQ(m_towers->getTowers().front()->getNode(), m_root->getChild(1));
    EXPECT_EQ(state().getStars(), 5);
    EXPECT_EQ(m_towers->getPendingUpgrade(), nullptr);
    m_towers->confirmStarUpgrade();
    EXPECT_EQ(state().getStars(), 5) << "nothing waits any more";
}

TEST_F(TowerUpgradesTest, TheHeroWalkGoesAsFarAsTheUnlockedLevelsGo)
{
    struct sCase
    {
        const char* name;
        int root, left, right;
        const char* path;
        int node; // 0 root, 1 left, 2 right
        int level;
        bool selected;
        bool heroMode;
    };
    const sCase cases[] = {
        {"one branch open: to its last unlocked level, then nothing left", 3, 2, 0, "", 1, 1, false, false},
        {"both branches open: stops at the choice", 3, 2, 2, "", 0, 2, true, true},
        {"the recorded branch", 3, 2, 2, "1", 2, 1, false, false},
        {"the root not fully unlocked: rests there, selected", 2, 2, 0, "", 0, 1, true, true},
        {"a last node only partly unlocked: nothing leads on", 3, 1, 0, "", 1, 0, false, false},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        m_root->setMaxSubLevel(c.root);
        m_root->getChild(0)->setMaxSubLevel(c.left);
        m_root->getChild(1)->setMaxSubLevel(c.right);
        cTowerBase* tower = add(0, 0.0f);
        tower->getHeroProperties().m_path = c.path;
        m_towers->heroUpgradeToMax(tower, true);
        ASSERT_EQ(m_towers->getTowers().size(), 1u) << c.name;
        cTowerBase* walked = m_towers->getTowers().front();
        cNode* const nodes[] = {m_root, m_root->getChild(0), m_root->getChild(1)};
        EXPECT_EQ(walked->getNode(), nodes[c.node]) << c.name;
        EXPECT_EQ(walked->getLevel(), c.level) << c.name;
        EXPECT_EQ(m_towers->getSelectedTower() == walked, c.selected) << c.name;
        EXPECT_EQ(walked->isHeroUpgradeMode(), c.heroMode) << c.name;
    }
}
