// The running mission: null outside a mission, its camera installed as the battlefield camera
// while it runs, the shortcuts null without it or its managers, and the game speed.
#include "game/game.h"

#include "common/gamestate.h"
#include "game/panzoom.h"
#include "game/world.h"

#include "progressfixture.h"

#include <gtest/gtest.h>

TEST(GameSeam, RunningMissionAndItsCameraExistOnlyWhileAMissionRuns)
{
    EXPECT_EQ(getRunningMission(), nullptr);
    EXPECT_EQ(getPanZoom(), nullptr);
    EXPECT_EQ(getTowersManager(), nullptr);
    EXPECT_EQ(getStatistic(), nullptr);
    EXPECT_EQ(getMissionManager(), nullptr);
    {
        // The inner scope destroys the mission before the last checks. Nothing calls
        // setRunningMission(nullptr), so the nulls expected after the brace depend on the mission
        // withdrawing itself when it is destroyed.
        cGame game;
        EXPECT_EQ(getRunningMission(), nullptr) << "built, not yet running";
        setRunningMission(&game);
        EXPECT_EQ(getRunningMission(), &game);
        EXPECT_EQ(getPanZoom(), game.getPanZoom());
        EXPECT_NE(getPanZoom(), nullptr);
        EXPECT_EQ(getEnemyManager(), nullptr) << "no managers before the mission loads";
        EXPECT_EQ(getConstructionsManager(), nullptr);
        EXPECT_EQ(game.getState(), cGame::kRunning);
        EXPECT_FLOAT_EQ(game.getFreezeSlowFactor(), 0.3f);
    }
    EXPECT_EQ(getRunningMission(), nullptr) << "a deleted mission stops being the running one";
    EXPECT_EQ(getPanZoom(), nullptr);
}

using GameSeamProgress = progresstest::ProgressTest;

TEST_F(GameSeamProgress, GameSpeedIsTheSpeedUpFactorWhileSpeedUpIsOn)
{
    EXPECT_EQ(getGameSpeed(), 0) << "no game state";
    cGameState& state = loadState();
    // The factor is set while speed-up is still off, so the speed stays 1. It becomes 3 only when
    // the switch goes on, which shows that both values take part.
    state.setSpeedUpFactor(3);
    EXPECT_EQ(getGameSpeed(), 1);
    state.setSpeedUp(true);
    EXPECT_EQ(getGameSpeed(), 3);
}

TEST_F(GameSeamProgress, LoadingAMissionSetsTheBattleMoneyAndLives)
{
    // The mission comes from the project's own world data, and the expected amounts are read back
    // from the world instead of being written here, so rebalancing the mission does not break the
    // case.
    dataFile("game/world_0.xml", qmtest::readFile(qmtest::sourcePath("../data/game/world_0.xml")));
    cGameState& state = loadState();
    resetWorldSize();
    cWorld world;
    ASSERT_TRUE(world.selectWorld(0));
    ASSERT_TRUE(world.loadMission(1));
    EXPECT_EQ(state.getGameMoney(), world.getMoneyStart());
    EXPECT_GT(world.getMoneyStart(), 0);
    EXPECT_EQ(state.getLives(), world.getLives());
    // The default of -1 tells a key that was never stored from a real number of lives.
    EXPECT_EQ(state.getInt("mission_lives_start", -1), world.getLives());
    resetWorldSize();
}
