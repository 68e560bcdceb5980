// What the end of a battle leaves behind on the default content: a victory ends the repair that
// was running, sends the building hint back to its start and raises the world's two achievements
// (completed missions, three-medal missions); either end drops the tower still being dragged and
// the allied units on the field.
#include "missionscreenkit.h"

#include "common/achievementids.h"
#include "common/tutorial.h"
#include "common/tutorialmakers.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "gui/guiobject.h"
#include "gui/guimanager.h"
#include "logic/achievements.h"

namespace
{
    using namespace missionscreentest;

    // The repair button's face in the default layout.
    constexpr int kRepairX = 568, kRepairY = 40;
    // The second world's achievements: its completed missions and its three-medal missions.
    constexpr int kWorldCompleted = 2;
    constexpr int kWorldThreeMedals = 5;

    class MissionEndProgressTest : public MissionScreenTest
    {
    protected:
        void SetUp() override
        {
            MissionScreenTest::SetUp();
            // The achievements' numbers live in the profile's own store.
            registerAchievements();
            Engine::setAchievementsSystem(new Engine::cAchievementsSystem);
        }
        void TearDown() override
        {
            Engine::setAchievementsSystem(nullptr);
            clearAchievements();
            MissionScreenTest::TearDown();
        }
        cTowerBase* addTower(float x, float y)
        {
            loadTowersHierarchies(true);
            Engine::cVector2 at(x, y);
            m_screen->getWorld()->snapToTowerPlace(at);
            cTowerBase* tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            getTowersManager()->addTower(tower);
            return tower;
        }
    };
}

TEST_F(MissionEndProgressTest, AVictoryEndsTheRepairRewindsTheBuildingHintAndRaisesTheWorldsAchievements)
{
    // The second world's first mission, with its second done with three medals and its third
    // with two.
    start(1, 0, [](cGameState& state) {
        state.setInt("new_packs_already_shown", 1);
        state.setInt("autorepairs", 1);
        state.setInt("world_1_mission_1_state", 4);
        state.setInt("world_1_mission_2_state", 3);
    });
    ASSERT_EQ(m_screen->getWorld()->getWorldNumber(), 1);
    const int missions = m_screen->getWorld()->getMissionNodeCount();
    ASSERT_GE(missions, 3);
    cTowerBase* tower = addTower(330.0f, 340.0f);
    m_screen->setPaused(false);
    click(kRepairX, kRepairY);
    guiObject* repair = m_screen->getHud()->getObject(cMissionScreen::kHudRepair);
    ASSERT_NE(repair, nullptr);
    ASSERT_FALSE(repair->isEnabled()) << "the repair runs";
    ASSERT_TRUE(tower->isAutoRepair());
    cTutorialManager* tutorials = getTutorialManager();
    // The building hint as a plain step (its own pointer lives in the help screens).
    const TutorialMaker maker = getTutorialMaker(1);
    setTutorialMaker(1, [](Engine::iXML* config) -> cTutorial* { return new cTutorial(1, config); });
    tutorials->setEnabled(1, true);
    tutorials->setDone(1, false);
    cTutorial* building = tutorials->createTutorial(1);
    setTutorialMaker(1, maker);
    ASSERT_NE(building, nullptr);
    building->setStep(2);

    // 12 lives: two medals.
    winWith(12);
    EXPECT_EQ(m_state->getInt("world_1_mission_0_state", 0), 3);
    EXPECT_TRUE(repair->isEnabled()) << "the repair ends with the mission";
    EXPECT_FALSE(tower->isAutoRepair());
    ASSERT_EQ(tutorials->getTutorial(1), building);
    EXPECT_EQ(building->getStep(), 0) << "the building hint starts over";
    // Three missions completed, one of them with three medals.
    EXPECT_EQ(m_notification->getAchievementProgress(kWorldCompleted), 300 / missions);
    EXPECT_EQ(m_notification->getAchievementProgress(kWorldThreeMedals), 100 / missions);
    EXPECT_EQ(Engine::getAchievementsSystem()->getValue(getAchievementNames().at(kWorldCompleted)), 300 / missions) << "kept in the profile";
    EXPECT_LE(m_notification->getAchievementProgress(1), 0) << "the first world's achievement is not this one's";
}

TEST_F(MissionEndProgressTest, EitherEndDropsTheTowerBeingDraggedAndTheAlliedUnits)
{
    for (const int kind : {6, 8})
    {
        start();
        loadTowersHierarchies(true);
        cTowersManager* towers = getTowersManager();
        towers->createFloatingTower(0, cTowersManager::kFloatingBought, 0);
        ASSERT_TRUE(towers->isFloating()) << kind;
        cBaseUpgradesManager* upgrades = getBaseUpgradesManager();
        upgrades->enqueueUnits(0, 1, 1);
        upgrades->update(cBaseUpgradesManager::kSpawnPeriod + 0.5f);
        ASSERT_EQ(upgrades->getUnits().size(), 1u) << kind;

        m_screen->endBattle(kind);
        EXPECT_FALSE(towers->isFloating()) << kind;
        EXPECT_TRUE(towers->getTowers().empty()) << kind << ": the dragged tower is not built";
        EXPECT_TRUE(upgrades->getUnits().empty()) << kind;
        TearDown();
        SetUp();
    }
}
