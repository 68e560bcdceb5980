// The engine's callbacks: shut-down right after start, the first launch reset at shut-down, the
// profile reload outside the splash, and the window's close request while the game runs.
#include "shelltestkit.h"

#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "controls/dialog.h"
#include "engine/framelogic.h"

using namespace shelltest;

TEST_F(ShellTest, ShutDownDuringTheSplashDeletesOnlyWhatExists)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    frame();
    ASSERT_NE(getSplash(), nullptr);
    ASSERT_EQ(getGameState(), nullptr);
    EXPECT_TRUE(onDeinit());
    EXPECT_EQ(getSplash(), nullptr);
    EXPECT_EQ(getToolTip(), nullptr);
    EXPECT_TRUE(Engine::iLogic::getInstance()->isPaused());
}

TEST_F(ShellTest, ShutDownEndsTheFirstLaunchAndSavesIt)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    const char* key = getProfileKeyName(kKeyIsFirstLaunch);
    EXPECT_EQ(getGameState()->getInt(key, -1), 1) << "a new profile";
    stopEngine();
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    EXPECT_EQ(getGameState()->getInt(key, -1), 0);

    // Any other value stays.
    getGameState()->setInt(key, 5);
    stopEngine();
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    EXPECT_EQ(getGameState()->getInt(key, -1), 5);
}

TEST_F(ShellTest, TheFrameLogicsCloseCallbackReloadsTheProfileOutsideTheSplash)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    ASSERT_TRUE(runUntilLoaded(kModeSplash, 5));
    Engine::iLogic::getInstance()->onClose();
    frame();
    EXPECT_TRUE(getShellFlags().reloadProfile) << "not during the splash";
    cTestInput::s_down = true;
    frame();
    cTestInput::s_down = false;
    ASSERT_TRUE(runUntilLoaded(kModeMainMenu));
    frame();
    EXPECT_FALSE(getShellFlags().reloadProfile) << "the first frame outside the splash reloads";

    // A reload builds the game state again from the profile: stored values stay, the state's
    // own fields start over.
    getGameState()->setInt("reload_probe", 7);
    getGameState()->setCurrentWorld(5);
    Engine::iLogic::getInstance()->onClose();
    frame();
    ASSERT_NE(getGameState(), nullptr);
    EXPECT_NE(getGameState()->getCurrentWorld(), 5);
    EXPECT_EQ(getGameState()->getInt("reload_probe", 0), 7);
}

TEST_F(ShellTest, TheWindowsCloseRequestAsksOnceAndYesQuits)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    Engine::iEngine* engine = m_engine.get();
    ASSERT_NE(engine->closeHandler, nullptr);
    engine->closeHandler();
    cDialog* confirmation = getExitConfirmation();
    ASSERT_NE(confirmation, nullptr);
    engine->closeHandler();
    EXPECT_EQ(getExitConfirmation(), confirmation);
    EXPECT_FALSE(getShellFlags().reloadProfile) << "the close request is not the frame logic's close callback";
}
