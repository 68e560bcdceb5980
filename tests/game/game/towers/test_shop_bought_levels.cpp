// What the shop's purchases open in battle: the sub-levels bought for a tower family, kept in the
// profile under the world's shop number, decide which upgrades a tower of that family offers
// once it has the experience (the default trees: a root of three levels and two branches).
#include "towerstestkit.h"

#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "game/towers/towerbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
    using towerstest::TowersTest;

    // A file of the default content (the source tree's data folder).
    std::string defaultContentText(const std::string& name)
    {
        const char* tests = std::getenv("QM_TEST_SOURCE_DIR");
        std::ifstream in(std::string(tests ? tests : ".") + "/../data/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    class ShopBoughtLevelsTest : public TowersTest
    {
    protected:
        void SetUp() override
        {
            TowersTest::SetUp();
            const std::string hierarchy = defaultContentText("game/towers_hierarchy.xml");
            ASSERT_FALSE(hierarchy.empty());
            writeData("game/towers_hierarchy.xml", hierarchy);
            startTowers(unitstest::sFixture(), "", "<towers><tower_a><tower_a/><tower_a_1/><tower_a_2/></tower_a></towers>");
        }

        void TearDown() override
        {
            clearHierarchies();
            TowersTest::TearDown();
        }
    };

    TEST_F(ShopBoughtLevelsTest, ATowerOffersTheUpgradesTheShopSold)
    {
        struct sCase
        {
            const char* what;
            // Profile values of family 0's levels in pre-order (root, branch 0, branch 1); -2
            // writes nothing.
            int root, branch0, branch1;
            int level;
            bool ready;
        };
        const sCase cases[] = {
            {"new profile: the root's second level is not bought", -2, -2, -2, 0, false},
            {"the root's second sub-level bought", 2, -2, -2, 0, true},
            {"the root at its last level, branches opened but not bought", 3, 0, 0, 2, false},
            {"the root complete and branch 1's first sub-level bought", 3, 0, 1, 2, true},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            const int values[] = {c.root, c.branch0, c.branch1};
            for (int level = 0; level < 3; ++level)
            {
                const char* key = formatProfileKey3(kKeyTowerMaxSubLevel, 0, 0, level);
                if (values[level] == -2)
                    state().setInt(key, -1);
                else
                    state().setInt(key, values[level]);
            }
            loadTowersHierarchies(true);
            cNode* root = getTowersHierarchy(0)->getRootNode(0);
            ASSERT_NE(root, nullptr);
            const Engine::cVector2 at(100.0f, 100.0f);
            cTowerBase* tower = m_towers->createTower(0, root, 0, &at, false);
            ASSERT_NE(tower, nullptr);
            tower->setLevel(c.level);
            tower->setExperience(root->m_experience[c.level]);
            EXPECT_EQ(tower->isReadyToUpgrade(), c.ready);
            // Without the experience nothing is offered.
            tower->setExperience(0.0f);
            EXPECT_FALSE(tower->isReadyToUpgrade());
            delete tower;
        }
    }
}
