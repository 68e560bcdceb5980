// A running battle on a real X display with the default content the build made, against its
// reviewed golden images: the roads along the units' own points, towers of all four families, as
// built and upgraded both ways, enemies of several kinds walking and driving the road, the
// map's objects and the base. One case on the first world's first mission, one on the second
// world's first with a tower's information panel open.
//
// To make the golden images again (after a deliberate change to the art, the layouts or the
// battlefield), run scripts/write-golden.sh, then look at tests/game/game/golden/running_battle_*.png
// before committing.
#include "battlescreenshotkit.h"

#include "common/perks.h"
#include "common/towershierarchy.h"
#include "ember/emberrandom.h"
#include "game/enemies/enemymanager.h"
#include "game/roadlayer.h"
#include "game/towers/towerinfo.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"

#include <string>
#include <vector>

namespace
{
    using namespace battlescreenshot;

    // A tower of a family (0 to 3) at a point: its root (0) or one of its two upgrades (1, 2), at
    // a level inside that node (its rank, each with its own platform).
    struct sTowerAt
    {
        int family;
        int upgrade;
        float x;
        float y;
        int rank = 0;
    };

    class RunningBattleScreenshot : public BattleScreenshotTest
    {
    protected:
        void SetUp() override
        {
            BattleScreenshotTest::SetUp();
            // The ground under the roads, and the effects' pages.
            copyGameData("backgrounds");
            copyGameData("effects");
        }
        void TearDown() override
        {
            // The perks' pictures go back to the resources before those are shut down.
            delete getPerks();
            setPerks(nullptr);
            BattleScreenshotTest::TearDown();
        }

        void placeTowers(const std::vector<sTowerAt>& towers)
        {
            loadTowersHierarchies(true);
            for (const sTowerAt& t : towers)
            {
                cNode* node = getTowersHierarchy(0)->getRootNode(t.family);
                if (node && t.upgrade > 0)
                    node = node->getChild(t.upgrade - 1);
                ASSERT_NE(node, nullptr) << "family " << t.family << " upgrade " << t.upgrade;
                const Engine::cVector2 at(t.x, t.y);
                cTowerBase* tower = getTowersManager()->createTower(t.family, node, 0, &at, false);
                ASSERT_NE(tower, nullptr);
                tower->setLevel(t.rank);
                getTowersManager()->addTower(tower);
            }
        }

        // Enemies by name along the first road, each that far along it.
        void sendEnemies(const std::vector<std::pair<std::string, float>>& enemies)
        {
            for (const auto& [name, offset] : enemies)
            {
                auto id = getUnitIdsByName().find(name);
                ASSERT_NE(id, getUnitIdsByName().end()) << name;
                ASSERT_NE(getEnemyManager()->spawnUnit(id->second, 0xFFFFFFFF, 0, offset), nullptr) << name;
            }
        }

        void expectBattleGolden(const std::string& golden)
        {
            // The battle runs: units move, towers turn and fire; the particles scatter the same way
            // in every run.
            EmberParticles::GetRandom().Seed(93);
            m_screen->setPaused(false);
            // The roads run under the scene along the mission's own roads.
            cWorld* world = m_screen->getWorld();
            ASSERT_NE(world, nullptr);
            ASSERT_NE(world->getRoadLayer(), nullptr);
            for (int i = 0; i < 90; ++i)
                frame();
            ASSERT_FALSE(world->getRoadLayer()->getBends().empty()) << "the roads were drawn";
            expectSceneGolden([&] { m_screen->draw(); }, golden);
        }
    };
}

TEST_F(RunningBattleScreenshot, TheFirstWorldsFirstMissionMatchesTheGoldenImage)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    start(0, 0);
    placeTowers({{0, 0, 224, 288, 1}, {0, 2, 416, 224}, {1, 1, 480, 480, 2}, {2, 0, 608, 352}, {3, 1, 672, 544}, {3, 2, 800, 352, 2}});
    sendEnemies({{"soldier", 500}, {"motorcycle", 700}, {"tank_light", 900}, {"truck", 1100}, {"tank_heavy", 1300}, {"fighter", 1500}});
    // The first tower's information panel, at rank 1 of its root with every rank bought and
    // ready: its upgrade button shows the tower at rank 2 (its chevrons).
    setPerks(new cPerks());
    getTowersHierarchy(0)->getRootNode(0)->setMaxSubLevel(3);
    cTowerBase* first = getTowersManager()->getTowers()[0];
    first->setExperience(1e6f);
    getTowersManager()->getTowerInfo()->select(first);
    expectBattleGolden("game/game/golden/running_battle_world_0.png");
}

TEST_F(RunningBattleScreenshot, TheSecondWorldsFirstMissionMatchesTheGoldenImage)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test command starts Xvfb and sets DISPLAY";
    start(1, 0);
    placeTowers({{1, 0, 288, 160}, {2, 2, 480, 288, 1}, {0, 1, 672, 160}, {3, 0, 736, 352}});
    sendEnemies({{"soldier", 500}, {"sau", 800}, {"tank_light", 1100}, {"bomber", 1300}});
    // The first tower's information panel, its family's upgrades bought in the shop and the tower
    // at its last rank and ready: its upgrade buttons show the towers they build.
    setPerks(new cPerks());
    cNode* root = getTowersHierarchy(0)->getRootNode(1);
    root->setMaxSubLevel(3);
    for (int branch = 0; branch < 2; ++branch)
        root->getChild(branch)->setMaxSubLevel(1);
    cTowerBase* first = getTowersManager()->getTowers()[0];
    first->setLevel(root->getTopLevel());
    first->setExperience(1e6f);
    getTowersManager()->getTowerInfo()->select(first);
    expectBattleGolden("game/game/golden/running_battle_world_1.png");
}
