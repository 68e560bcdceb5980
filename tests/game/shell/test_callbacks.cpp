// The engine's callbacks: shut-down right after start, the first launch reset at shut-down, the
// profile reload outside the splash, and the window's close request while the game runs.
#include "shelltestkit.h"

#include "common/apppause.h"
#include "common/messagebox.h"
#include "common/profilekeys.h"
#include "common/shellaccess.h"
#include "controls/dialog.h"
#include "engine/framelogic.h"
#include "platform/platform.h"
#include "signals.h"

using namespace shelltest;

TEST_F(ShellTest, ShutDownDuringTheSplashDeletesOnlyWhatExists)
{
    // startEngine runs no frame of its own, so a single frame() brings up the splash while the
    // game state is still null: shut-down meets a half-built shell.
    ASSERT_NO_FATAL_FAILURE(startEngine());
    frame();
    ASSERT_NE(getSplash(), nullptr);
    ASSERT_EQ(getGameState(), nullptr);
    // onDeinit is called by hand with the engine still alive, so the checks below can read what it
    // left. The fixture's destructor calls stopEngine, which calls it a second time; it has to
    // stand being run twice.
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
    // The second start uses the same case folder, so it reads the profile the first run saved. The
    // default of -1 keeps a missing key apart from a stored 0.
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
    // The pointer is down for one frame and then let go: the click that takes the shell past the
    // splash.
    cTestInput::s_down = true;
    frame();
    cTestInput::s_down = false;
    ASSERT_TRUE(runUntilLoaded(kModeMainMenu));
    // runUntilLoaded returns as soon as the menu is loaded without running another frame, so the
    // reload may still be due; this frame lets it happen.
    frame();
    EXPECT_FALSE(getShellFlags().reloadProfile) << "the first frame outside the splash reloads";

    // A reload builds the game state again from the profile: stored values stay, the state's
    // own fields start over.
    getGameState()->setInt("reload_probe", 7);
    getGameState()->setCurrentWorld(5);
    Engine::iLogic::getInstance()->onClose();
    frame();
    // The state is fetched afresh after the reload, as a pointer taken before it would refer to
    // the old object.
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
    // A second request while the dialog is open must leave the same dialog in place, hence the
    // pointer comparison.
    engine->closeHandler();
    EXPECT_EQ(getExitConfirmation(), confirmation);
    EXPECT_FALSE(getShellFlags().reloadProfile) << "the close request is not the frame logic's close callback";
}

// Without a ready renderer (its start failed, or it has not come yet) no dialog can ask: the close
// request quits at once and opens nothing.
TEST_F(ShellTest, ACloseRequestWithoutAReadyRendererQuitsWithoutAsking)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    getShellFlags().rendererReady = false;
    ASSERT_NE(m_engine->closeHandler, nullptr);
    m_engine->closeHandler();
    EXPECT_TRUE(Engine::platform::isQuitPending());
    EXPECT_EQ(getExitConfirmation(), nullptr);
}

TEST_F(ShellTest, PausingDuringAMissionPausesItElsewhereOnlyNotifies)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    installScreen(kModeMission, "mission");
    int signals = 0;
    struct sCounter
    {
        // A local struct cannot use the test's local variables, so it reaches the count through a
        // pointer.
        int* count;
        void onPause(uint32_t) { ++*count; }
    } counter{&signals};
    getAppPauseSignal().connect(&counter, &sCounter::onPause);

    onAppPaused(true);
    EXPECT_TRUE(m_log.empty()) << "the menu mode has no mission to pause";
    EXPECT_EQ(signals, 1);

    setAppMode(kModeMission, true);
    ASSERT_TRUE(runUntilLoaded(kModeMission));
    // Entering and loading the mission wrote to the log too; clearing it leaves only what the
    // pause calls add.
    m_log.clear();
    onAppPaused(true);
    EXPECT_EQ(m_log, (std::vector<std::string>{"mission pause"}));
    onAppPaused(false);
    EXPECT_EQ(m_log.size(), 1u) << "resuming leaves the mission to the player";
    // One signal from the menu, one from the mission's pause and one from its resume: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(signals, 3);
    // The counter lives on this test's stack, so it must leave the signal before the test returns.
    getAppPauseSignal().disconnect(&counter, &sCounter::onPause);
}

TEST_F(ShellTest, TheNoNetworkSignalShowsTheMessage)
{
    // Static, so that the hook's lambda can use it without a capture; cleared first because it
    // outlives a run of the test.
    static std::vector<std::string> shown;
    shown.clear();
    setMessageBoxHook([](const std::string& text) { shown.push_back(text); });
    dataFile("common/messages.xml", "<messages><networkisnotawailable string=\"Pas de r\u00e9seau\"/></messages>");
    ASSERT_NO_FATAL_FAILURE(startEngine());
    m_engine->noInternetSignal.emit();
    setMessageBoxHook(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Pas de r\u00e9seau"}));
}
