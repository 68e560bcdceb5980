// The options screen through the shell: entered over the main menu and over a screen standing
// for the mission, its sliders applied only beyond the threshold and at most every 0.2 s, the
// credits button, the restart behind its confirmation, the full-screen box when the window
// cannot leave full screen, and stored volumes outside 0 to 1.
#include "../shell/shelltestkit.h"

#include "recordingdesktop.h"

#include "common/baseupgradeshierarchy.h"
#include "common/hierarchies.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "clock.h"
#include "config/settings.h"
#include "graphics/graphics.h"
#include "gui/guimanager.h"
#include "options/options.h"
#include "sound/soundmanager.h"
#include "ui/dialogsmanager.h"
#include "ui/guibuttonex.h"
#include "ui/guislider.h"

#include <cmath>
#include <limits>

using namespace shelltest;

namespace
{
    // The desktop's work area decides whether the window may leave full screen; the desktop's
    // size stays unknown, so the game keeps its default area.
    class cSmallDesktop : public qmtest::cRecordingDesktop
    {
    public:
        explicit cSmallDesktop(int width, int height) : m_width(width), m_height(height) {}
        // Returning true reports the work area as known; its size is what the full-screen tests
        // vary.
        bool getWorkArea(int& width, int& height) override
        {
            width = m_width;
            height = m_height;
            return true;
        }
        void setClipboardText(const std::string& text) override { clipboard = text; }
        std::string clipboard;

    private:
        int m_width;
        int m_height;
    };

    // Centres of the default layout's controls, relative to the dialog's position.
    constexpr int kCloseX = 320, kCloseY = 432;
    // A click lands on these points only with the default layout, so a control moved there has to
    // be moved here as well.
    constexpr int kRestartX = 320, kRestartY = 308;
    constexpr int kCreditsX = 130, kCreditsY = 308;
    constexpr int kFullscreenX = 240, kFullscreenY = 234;
    constexpr int kUserIdX = 100, kUserIdY = 372;
    // The confirmation's buttons, relative to its position.
    constexpr int kConfirmYesX = 130, kConfirmNoX = 350, kConfirmY = 240;

    class OptionsTest : public ShellTest
    {
    protected:
        // Null when the mode has no screen or one of another type, which is why the opening helper
        // checks it before the tests rely on it.
        cOptions* options() { return dynamic_cast<cOptions*>(getModeScreen(kModeOptions)); }

        // The main menu stands in as a test screen; its code 1 opens the options.
        void openFromMainMenu()
        {
            ASSERT_NO_FATAL_FAILURE(startToMainMenu());
            ASSERT_NE(options(), nullptr) << "the staged initialisation creates the options screen";
            m_menu = installScreen(kModeMainMenu, "menu");
            m_menu->m_code = 1;
            ASSERT_TRUE(runUntilLoaded(kModeOptions));
            frame();
        }

        // A battle stands in as a test screen; its code 4 opens the options over it.
        void openFromMission()
        {
            ASSERT_NO_FATAL_FAILURE(startToMainMenu());
            cTestScreen* mission = installScreen(kModeMission, "mission");
            // The shell is sent straight to the mission, without a menu choosing it. The exit code
            // is set after the mission has loaded, so the options open over a loaded screen.
            setAppMode(kModeMission, true);
            ASSERT_TRUE(runUntilLoaded(kModeMission));
            mission->m_code = 4;
            ASSERT_TRUE(runUntilLoaded(kModeOptions));
            frame();
        }

        // A click of the primary pointer over two frames at a point of the options dialog, or
        // of the restart confirmation.
        void click(int x, int y) { clickAt(options()->getPosition(), x, y); }
        // Reads the position through the confirmation, so the restart button has to be clicked
        // first.
        void clickConfirmation(int x, int y) { clickAt(options()->getConfirmation()->getPosition(), x, y); }

        // The default -1 lies outside the range of a volume, so a missing key cannot pass for a
        // stored value.
        float storedVolume(const char* name) { return getGameState()->getFloat(name, -1.0f); }

        cTestScreen* m_menu = nullptr;
    };
}

TEST_F(OptionsTest, OpenedFromTheMainMenuItShowsItsControlsAndClosesBackToTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    cOptions* screen = options();
    EXPECT_TRUE(screen->isShown());
    EXPECT_FALSE(screen->isOpenedFromMission());
    EXPECT_EQ(screen->getReturnMode(), kModeMainMenu);
    ASSERT_NE(screen->findObject(cOptions::kCommandCredits), nullptr);
    EXPECT_TRUE(screen->findObject(cOptions::kCommandCredits)->isEnabled());
    EXPECT_NE(screen->findObject(cOptions::kCommandVersion), nullptr);
    EXPECT_NE(screen->getFullscreenBox(), nullptr);

    // Emptied here so that the entries checked below come only from closing the options.
    m_log.clear();
    click(kCloseX, kCloseY);
    EXPECT_EQ(appMode, kModeMainMenu);
    // The menu is ready right after the click, with no loading frames in between, because it
    // stayed loaded under the options.
    EXPECT_EQ(modeLoadState, kLoadReady);
    EXPECT_FALSE(screen->isShown());
    // Pointers taken from findObject() or the slider and box getters do not outlive the screen's
    // closing; fetch them again after each opening.
    EXPECT_EQ(screen->findObject(cOptions::kCommandCredits), nullptr) << "leaving deletes the widgets";
    for (const std::string& entry : m_log)
        EXPECT_NE(entry, "menu enter") << "the menu kept its resources";
}

TEST_F(OptionsTest, TheDeviceIdButtonCopiesTheIdToTheClipboard)
{
    // Created before the game starts and kept until the test ends, so the game runs against this
    // desktop the whole time.
    cSmallDesktop desktop(1920, 1080);
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    click(kUserIdX, kUserIdY);
    EXPECT_EQ(desktop.clipboard, Engine::platform::getDeviceId());
}

TEST_F(OptionsTest, ASliderMovedByOneOrLessIsNotAppliedAndByMoreIsWithinTheApplyPeriod)
{
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    cOptions* screen = options();
    Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance();
    ASSERT_NE(sounds, nullptr);

    struct sCase
    {
        const char* key;
        guiSlider* slider;
        // A pointer to the getter lets one loop body check both sliders. The getters answer in
        // slider units, 0 to 100, while the profile stores 0 to 1.
        float (cOptions::*applied)() const;
    };
    for (const sCase& c : {sCase{"Music", screen->getMusicSlider(), &cOptions::getMusicValue},
                           sCase{"Sound", screen->getSoundSlider(), &cOptions::getSoundValue}})
    {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.slider, nullptr);
        const float start = (screen->*c.applied)();
        const float before = storedVolume(c.key);
        // The threshold itself does not count: from 70, a slider at 71 stays unapplied, and only a
        // larger move goes through.
        c.slider->setValue(start + 1.0f);
        // Thirty frames are half a second at 60 a second, more than two apply periods, so it is
        // the threshold and not the period that holds the value back.
        for (int i = 0; i < 30; ++i)
            frame();
        EXPECT_FLOAT_EQ((screen->*c.applied)(), start) << "a move of 1 stays unapplied";
        EXPECT_FLOAT_EQ(storedVolume(c.key), before);

        c.slider->setValue(start - 20.0f);
        // 0.2 s at 60 frames a second, and one frame of slack for the float sum.
        for (int i = 0; i < 13; ++i)
            frame();
        EXPECT_FLOAT_EQ((screen->*c.applied)(), start - 20.0f);
        // From a start of 70 the slider goes to 50, and the profile then holds 0.5.
        EXPECT_NEAR(storedVolume(c.key), (start - 20.0f) / 100.0f, 1e-5f);
    }
    EXPECT_NEAR(sounds->getSoundVolume(), storedVolume("Sound"), 1e-5f);
}

TEST_F(OptionsTest, OpenedFromTheMissionTheCreditsAreDisabledAndClosingReturnsToTheMission)
{
    ASSERT_NO_FATAL_FAILURE(openFromMission());
    cOptions* screen = options();
    EXPECT_TRUE(screen->isOpenedFromMission());
    ASSERT_NE(screen->findObject(cOptions::kCommandCredits), nullptr);
    EXPECT_FALSE(screen->findObject(cOptions::kCommandCredits)->isEnabled());
    click(kCreditsX, kCreditsY);
    // The options are the one open layer; the same click over the main menu makes it two.
    EXPECT_EQ(g_dialogsManager->getLayers().size(), 1u) << "no credits over a mission";

    m_log.clear();
    click(kCloseX, kCloseY);
    EXPECT_EQ(appMode, kModeMission);
    for (const std::string& entry : m_log)
        EXPECT_NE(entry, "mission enter");
}

// A restart confirmed over a battle ends that battle at the main menu: the battle is of the
// erased game, and its towers bar would put the deck it started with (the erased heroes) back
// into the new profile.
TEST_F(OptionsTest, ARestartConfirmedOverABattleEndsItWithoutStoringItsHeroes)
{
    ASSERT_NO_FATAL_FAILURE(openFromMission());

    // The mission has been logging since it was entered. Clearing here means that an update or a
    // stored hero slot found below would have happened after the restart was asked for.
    m_log.clear();
    click(kRestartX, kRestartY);
    clickConfirmation(kConfirmYesX, kConfirmY);
    EXPECT_EQ(appMode, kModeMainMenu);
    // The mode changes at once, but the menu was not under the mission, so it still has to load
    // over further frames.
    EXPECT_TRUE(runUntilLoaded(kModeMainMenu));
    EXPECT_TRUE(contains(m_log, "mission unload"));
    EXPECT_FALSE(contains(m_log, "mission storeHeroSlots"));
    EXPECT_FALSE(contains(m_log, "mission update")) << "the battle runs no more";
}

TEST_F(OptionsTest, TheCreditsOpenOverTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    click(kCreditsX, kCreditsY);
    // The options and the credits above them.
    EXPECT_EQ(g_dialogsManager->getLayers().size(), 2u);
}

TEST_F(OptionsTest, RestartCancelledOnlyHidesTheConfirmationAndConfirmedStartsTheProfileOver)
{
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    cOptions* screen = options();
    cGameState* state = getGameState();
    // Each key gets the opposite of what a restart leaves behind: the first goes from 1 to 0, the
    // two dialog keys from 0 to 1. An unchanged value therefore shows up in the checks at the end.
    state->setInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 1);
    state->setInt("halloween_dialog_show", 0);
    state->setInt("new_commanders_dialog_shown", 0);

    click(kRestartX, kRestartY);
    ASSERT_NE(screen->getConfirmation(), nullptr);
    EXPECT_TRUE(screen->getConfirmation()->isShown());
    clickConfirmation(kConfirmNoX, kConfirmY);
    EXPECT_FALSE(screen->getConfirmation()->isShown());
    EXPECT_EQ(appMode, kModeOptions);
    EXPECT_EQ(state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0), 1) << "cancelling keeps the progress";

    {
        // The block ends the file's lifetime before hasMissionSave() looks for it, so the four
        // bytes are no longer held by an open file when the restart erases the save.
        std::unique_ptr<Engine::iFile> save(Engine::iFileManager::getInstance()->createFile(getMissionSavePath(), true));
        ASSERT_NE(save, nullptr);
        ASSERT_EQ(save->write("save", 4), 4u);
    }
    ASSERT_TRUE(hasMissionSave());
    // Cancelling hid the confirmation without using it up, so the same button has to show it
    // again.
    click(kRestartX, kRestartY);
    ASSERT_TRUE(screen->getConfirmation()->isShown());
    clickConfirmation(kConfirmYesX, kConfirmY);
    EXPECT_FALSE(hasMissionSave());
    EXPECT_EQ(appMode, kModeMainMenu) << "a confirmed restart closes the options";
    EXPECT_EQ(state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0), 0) << "the profile started over";
    // The default is 0, so reading 1 proves that the restart writes these keys and does not merely
    // erase them.
    EXPECT_EQ(state->getInt("halloween_dialog_show", 0), 1);
    EXPECT_EQ(state->getInt("new_commanders_dialog_shown", 0), 1);
}

TEST_F(OptionsTest, TheFullScreenBoxWhenTheWindowCannotLeaveFullScreenStaysCheckedAndShowsTheNotice)
{
    // A work area of 640 by 480 is too small for the game's window, so windowed mode is not
    // available.
    cSmallDesktop desktop(640, 480);
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    ASSERT_FALSE(graphics->isWindowedAvailable());
    guiCheckBox* box = options()->getFullscreenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked()) << "the device fell back to full screen and the box shows it";
    // The start may have left a mode change pending. Clearing it makes the later check speak only
    // about the click.
    graphics->setModeChangePending(false);

    click(kFullscreenX, kFullscreenY);
    // The click would normally uncheck the box; here it ends up checked again, no mode change is
    // asked for, and the notice lies as a second layer over the options.
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(graphics->isModeChangePending());
    EXPECT_EQ(g_dialogsManager->getLayers().size(), 2u) << "the notice is open";
}

TEST_F(OptionsTest, TheFullScreenBoxStoresTheSettingAndAsksForAModeChange)
{
    cSmallDesktop desktop(1920, 1080);
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    ASSERT_TRUE(graphics->isWindowedAvailable());
    guiCheckBox* box = options()->getFullscreenBox();
    ASSERT_NE(box, nullptr);
    const bool before = box->isChecked();

    click(kFullscreenX, kFullscreenY);
    // Starts at the old value, so a read that writes nothing fails the check below.
    bool stored = before;
    Engine::iSettings::getInstance()->getBool("graphics", "fullscreen", stored);
    EXPECT_NE(stored, before);
    // The click only leaves a request; the test does not wait for the mode to change.
    EXPECT_TRUE(graphics->isModeChangePending());
}

TEST(OptionsVolume, StoredVolumesOutsideZeroToOneAreClampedAndANonNumberTakesTheDefault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float stored;
        float expected;
    } cases[] = {{0.5f, 0.5f}, {5.0f, 1.0f}, {-2.0f, 0.0f}, {nan, 0.7f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    // 5 is cut to 1 and -2 raised to 0, while the limits themselves pass unchanged. NaN is neither
    // below 0 nor above 1, so plain clamping would let it through; it takes the default 0.7
    // instead.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(cOptions::sanitizeVolume(c.stored, 0.7f), c.expected) << c.stored;
}

TEST_F(OptionsTest, AStoredSoundAboveOneOpensTheScreenAtTheTopOfTheSlider)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    // The volume has to be stored between the start and the opening, so the steps of
    // openFromMainMenu() are written out here. 5.0 is limited to 1.0, which is 100 on the slider,
    // and the sound manager gets the limited value too.
    getGameState()->setFloat("Sound", 5.0f);
    m_menu = installScreen(kModeMainMenu, "menu");
    m_menu->m_code = 1;
    ASSERT_TRUE(runUntilLoaded(kModeOptions));
    EXPECT_FLOAT_EQ(options()->getSoundValue(), 100.0f);
    EXPECT_FLOAT_EQ(Engine::cSoundManager::getInstance()->getSoundVolume(), 1.0f);
}

TEST_F(OptionsTest, WithoutItsLayoutTheScreenClosesBackToTheMainMenu)
{
    // The empty layout is put in place before the start, so the options screen finds no controls
    // whenever it reads the file.
    dataFile("options/options.xml", "");
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    m_menu = installScreen(kModeMainMenu, "menu");
    m_menu->m_code = 1;
    ASSERT_TRUE(runUntilLoaded(kModeOptions));
    // Without controls the player would have no button to leave by, so the screen closes on its
    // own within this frame.
    frame();
    EXPECT_EQ(appMode, kModeMainMenu);
}

TEST_F(OptionsTest, LeavingReadsTheFirstWorldsBaseUpgradeLevelsAgain)
{
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
    ASSERT_NE(hierarchy, nullptr) << "the default content";
    cBaseUpgradeNode* reinforcement = hierarchy->getRoot(1)->getChild(0);
    // The level goes into the profile first and loadLevels() copies it into the node. The check
    // that follows proves that this key belongs to this node, which the final checks depend on.
    getGameState()->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 1, 1), 3);
    hierarchy->loadLevels(0);
    ASSERT_EQ(reinforcement->getLevel(), 3);

    click(kRestartX, kRestartY);
    clickConfirmation(kConfirmYesX, kConfirmY);
    EXPECT_EQ(appMode, kModeMainMenu);
    // The test does not call loadLevels() again, so the node can only show 1 because the restart
    // or the leaving read the profile anew.
    EXPECT_EQ(reinforcement->getLevel(), 1) << "the profile started over: the first item as a new player has it";
    // The default -1 shows that level 1 is really stored and not just assumed for a missing key.
    EXPECT_EQ(getGameState()->getInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 1, 1), -1), 1);
}

// What the erased game bought is gone from the hierarchies the shop and the battle read: a tower
// level and a running reinforcement reload. The nodes stay where they are, since a mission under
// the options points at them.
TEST_F(OptionsTest, ARestartTakesTheErasedGamesUpgradesOutOfTheHierarchies)
{
    ASSERT_NO_FATAL_FAILURE(openFromMainMenu());
    struct sClockGuard
    {
        sClockGuard() { Engine::setClock(&clock); }
        // Runs even when an ASSERT leaves the test early. The body takes the clock away from the
        // engine before the member is destroyed, so no pointer to a dead clock remains.
        ~sClockGuard() { Engine::setClock(nullptr); }
        Engine::cManualClock clock;
    } time;
    // Wall time stands still from here on, so a reload cannot run out by itself and look like one
    // the restart removed.
    time.clock.setWallSeconds(1772366400);
    cTowersHierarchy* towers = getTowersHierarchy(0);
    cBaseUpgradesHierarchy* upgrades = getBaseUpgradesHierarchy(0);
    ASSERT_TRUE(towers && upgrades) << "the default content";
    cNode* root = towers->getRootNode(0);
    ASSERT_EQ(root->getMaxSubLevel(), 1);
    // Bought as the shop buys it: into the profile and the node.
    getGameState()->setInt(formatProfileKey3(kKeyTowerMaxSubLevel, 0, 0, 0), 3);
    // The node keeps its own copy of the level. Resetting the profile alone would leave 3 here,
    // which is what the check after the restart would catch.
    root->setMaxSubLevel(3);
    int64_t seconds = 0;
    // True means ready, with no reload running; after startReloadB() the same call answers false.
    ASSERT_TRUE(upgrades->getReloadTimeLeftB(0, &seconds)) << "the first reinforcement comes ready";
    upgrades->startReloadB(0);
    ASSERT_FALSE(upgrades->getReloadTimeLeftB(0, &seconds));

    click(kRestartX, kRestartY);
    clickConfirmation(kConfirmYesX, kConfirmY);
    ASSERT_EQ(appMode, kModeMainMenu);
    // The pointers must be the same objects as before, because the restart resets the nodes in
    // place and does not build new hierarchies. Only then do root and upgrades still point at live
    // data in the checks below.
    ASSERT_EQ(getTowersHierarchy(0), towers);
    ASSERT_EQ(getBaseUpgradesHierarchy(0), upgrades);
    EXPECT_EQ(towers->getRootNode(0), root);
    EXPECT_EQ(root->getMaxSubLevel(), 1);
    EXPECT_TRUE(upgrades->getReloadTimeLeftB(0, &seconds)) << "no reload of the erased game runs";
}
