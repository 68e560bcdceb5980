// The upgrade-path queries: where a tower's upgrades stop with the levels and branches the shop
// has unlocked, and whether anything is left to buy; the tower itself is never changed.
#include "towerstestkit.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/towers/towerbase.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    using towerstest::TowersTest;

    const std::string kPathTowers = "<towers><tower_a><root/><left/><right/><deep/></tower_a></towers>";
    // root (3 levels) -> left (2), right (2) -> deep (1).
    const std::string kPathHierarchy =
        "<h><worlds><world world_number=\"0\"><towers>"
        "<node tower_name=\"root\" health=\"100,100,100\" sub_levels=\"3\">"
        "<node tower_name=\"left\" health=\"100,100\" sub_levels=\"2\"/>"
        "<node tower_name=\"right\" health=\"100,100\" sub_levels=\"2\"><node tower_name=\"deep\" sub_levels=\"1\"/></node>"
        "</node></towers></world></worlds></h>";

    class TowerUpgradePathsTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            writeData("game/towers_hierarchy.xml", kPathHierarchy);
            startTowers(unitstest::sFixture(), "", kPathTowers);
            loadTowersHierarchies(true);
            m_root = getTowersHierarchy(0)->getRootNode(0);
            m_left = m_root->getChild(0);
            m_right = m_root->getChild(1);
            m_deep = m_right->getChild(0);
        }

        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }

        // Unlocked levels of root, left, right, deep.
        void unlock(int root, int left, int right, int deep)
        {
            m_root->setMaxSubLevel(root);
            m_left->setMaxSubLevel(left);
            m_right->setMaxSubLevel(right);
            m_deep->setMaxSubLevel(deep);
        }

        cTowerBase* add(cNode* node)
        {
            const Engine::cVector2 at(100.0f, 100.0f);
            cTowerBase* tower = m_towers->createTower(0, node, 0, &at, false);
            m_towers->addTower(tower);
            return tower;
        }

        cNode* m_root = nullptr;
        cNode* m_left = nullptr;
        cNode* m_right = nullptr;
        cNode* m_deep = nullptr;
    };
}

TEST_F(TowerUpgradePathsTest, TheWalkStopsWhereTheShopStops)
{
    struct sCase
    {
        const char* name;
        int root, left, right, deep;
        const char* path;
        int stop; // 0 root, 1 left, 2 right, 3 deep
    };
    const sCase cases[] = {
        {"only the right branch open, its child locked", 3, 0, 2, 0, "", 2},
        {"only the right branch and its child open", 3, 0, 2, 1, "", 3},
        {"both branches open: a choice to make", 3, 2, 2, 0, "", 0},
        {"no branch open", 3, 0, 0, 0, "", 0},
        {"the root not fully unlocked", 2, 0, 2, 0, "", 0},
        {"a recorded branch stops the walk at its node", 3, 2, 2, 0, "1", 0},
    };
    cNode* const nodes[] = {m_root, m_left, m_right, m_deep};
    for (const sCase& c : cases)
    {
        m_towers->clear();
        unlock(c.root, c.left, c.right, c.deep);
        cTowerBase* tower = add(m_root);
        tower->getHeroProperties().m_path = c.path;
        EXPECT_EQ(m_towers->findUpgradeStopNode(tower, nullptr), nodes[c.stop]) << c.name;
        EXPECT_EQ(tower->getHeroProperties().m_path, c.path) << c.name << ": the tower's record is its own";
        EXPECT_EQ(tower->getLevel(), 0) << c.name;
        EXPECT_EQ(tower->getNode(), m_root) << c.name;
    }
    EXPECT_EQ(m_towers->findUpgradeStopNode(nullptr, m_root), nullptr);
}

TEST_F(TowerUpgradePathsTest, AnythingLeftToBuy)
{
    struct sCase
    {
        const char* name;
        int root, left, right;
        const char* path;
        bool rootAnswer;
    };
    const sCase cases[] = {
        {"a branch open", 3, 2, 0, "", true},
        {"no branch open", 3, 0, 0, "", false},
        {"a recorded branch", 3, 0, 0, "0", true},
    };
    for (const sCase& c : cases)
    {
        m_towers->clear();
        unlock(c.root, c.left, c.right, 0);
        cTowerBase* tower = add(m_root);
        tower->getHeroProperties().m_path = c.path;
        EXPECT_EQ(m_towers->hasAnyUpgrade(tower), c.rootAnswer) << c.name;
    }
    // Below the root the tower's own answer counts: a second level of the branch to buy.
    m_towers->clear();
    unlock(3, 2, 0, 0);
    cTowerBase* branchTower = add(m_left);
    EXPECT_TRUE(m_towers->hasAnyUpgrade(branchTower));
    branchTower->setLevel(1);
    EXPECT_FALSE(m_towers->hasAnyUpgrade(branchTower));
    EXPECT_FALSE(m_towers->hasAnyUpgrade(nullptr));
}
