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

    const std::string kTowers = "<towers><tower_a><root/><left/><right/></tower_a></towers>";
    // root (3 levels, 10/20/30 coins, 5 experience a level) -> left (100...), right (200...).
    const std::string kHierarchy =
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
            writeData("game/towers_hierarchy.xml", kHierarchy);
            startTowers(unitstest::sFixture(), "", kTowers);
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
