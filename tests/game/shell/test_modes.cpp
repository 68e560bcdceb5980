// The mode switch and the per-frame dispatch over test screens: the return-code table, the
// modes that keep the old mode's resources, frames ended early and the back key per mode.
#include "shelltestkit.h"

#include "common/loader/resourceupdater.h"
#include "common/profilekeys.h"
#include "bank/addstarsdialog.h"
#include "controls/dialog.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/particlerecord.h"
#include "gui/guitext.h"

using namespace shelltest;

// The argument true asks for a switch as elsewhere, yet with the mode unchanged no test screen
// call is logged and the load state stays at ready instead of going back to loading.
TEST_F(ShellTest, SwitchingToTheCurrentModeDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    installScreen(kModeMainMenu, "menu");
    m_log.clear();
    setAppMode(kModeMainMenu, true);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(modeLoadState, kLoadReady);
}

// One long walk through the modes: each block starts in the mode where the block before it ended,
// so the blocks can't be reordered. A screen's m_code is the return code the frame dispatch acts
// on, and the log is cleared before a step whose unload and enter calls are checked.
TEST_F(ShellTest, ReturnCodesSwitchModesAndTheOptionsAndShopKeepTheOldResources)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cTestScreen* menu = installScreen(kModeMainMenu, "menu");
    cTestScreen* selection = installScreen(kModeSelection, "selection");
    cTestScreen* mission = installScreen(kModeMission, "mission");
    cTestScreen* shop = installScreen(kModeShop, "shop");
    cTestScreen* options = installScreen(kModeOptions, "options");
    (void)shop;

    // Main menu 1: the options over the menu, whose resources stay.
    m_log.clear();
    menu->m_code = 1;
    ASSERT_TRUE(runUntilLoaded(kModeOptions));
    EXPECT_FALSE(contains(m_log, "menu unload"));
    EXPECT_EQ(getModeLinks().optionsReturnMode, kModeMainMenu);
    EXPECT_FALSE(getModeLinks().optionsFromMission);
    // The options finish: back to the menu at once, not reloaded.
    m_log.clear();
    options->m_code = 1;
    // A single frame is enough here, where other switches need runUntilLoaded: the menu kept its
    // resources, so there is nothing to load.
    frame();
    EXPECT_EQ(appMode, kModeMainMenu);
    EXPECT_TRUE(contains(m_log, "options unload"));
    EXPECT_FALSE(contains(m_log, "menu enter"));

    // Play on a profile started before: the world selector.
    getGameState()->setInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 1);
    menu->m_code = 2;
    ASSERT_TRUE(runUntilLoaded(kModeSelection));
    // The start mode tells the selection how it was reached: 1 from the menu here, 2 by way of the
    // shop or after an ordinary mission, 3 after a tournament battle.
    EXPECT_EQ(getModeLinks().selectionStartMode, 1);
    EXPECT_TRUE(contains(m_log, "menu unload"));

    // Selection 2: the shop over the selection screen, which keeps its resources.
    m_log.clear();
    selection->m_code = 2;
    ASSERT_TRUE(runUntilLoaded(kModeShop));
    EXPECT_FALSE(contains(m_log, "selection unload"));
    EXPECT_EQ(getModeLinks().shopBackgroundMode, kModeSelection);
    // Already 2 while the shop is still open: it is set on the way into the shop, not on the way
    // back.
    EXPECT_EQ(getModeLinks().selectionStartMode, 2);
    EXPECT_EQ(std::string(getGameState()->getString(getProfileKeyName(kKeyShopLastOpenedPage), "")), "towers");
    EXPECT_EQ(getGameState()->getInt(getProfileKeyName(kKeyPageBaseUpgradesLockedState), 0), 1);

    // The shop leaves by itself; the selection starts the mission.
    setAppMode(kModeSelection, true);
    ASSERT_TRUE(runUntilLoaded(kModeSelection));
    selection->m_code = 3;
    ASSERT_TRUE(runUntilLoaded(kModeMission));

    // Mission 4: the options over the mission, returning to it unreloaded.
    m_log.clear();
    mission->m_code = 4;
    ASSERT_TRUE(runUntilLoaded(kModeOptions));
    EXPECT_TRUE(getModeLinks().optionsFromMission);
    EXPECT_EQ(getModeLinks().optionsReturnMode, kModeMission);
    options->m_code = 1;
    frame();
    EXPECT_EQ(appMode, kModeMission);
    EXPECT_FALSE(contains(m_log, "mission unload"));
    EXPECT_FALSE(contains(m_log, "mission enter"));

    // Mission 2: the shop after the mission, the mission released but drawn behind it.
    m_log.clear();
    mission->m_code = 2;
    ASSERT_TRUE(runUntilLoaded(kModeShop));
    EXPECT_TRUE(contains(m_log, "mission unload"));
    EXPECT_EQ(getModeLinks().shopBackgroundMode, kModeMission);
    EXPECT_TRUE(getModeLinks().shopAfterMission);

    // Mission 3 and 6.
    setAppMode(kModeMission, true);
    ASSERT_TRUE(runUntilLoaded(kModeMission));
    mission->m_code = 3;
    ASSERT_TRUE(runUntilLoaded(kModeSelection));
    EXPECT_EQ(getModeLinks().selectionStartMode, 2);
    selection->m_code = 3;
    ASSERT_TRUE(runUntilLoaded(kModeMission));
    // Back from a tournament battle: the tournament selector.
    getGameState()->setTournamentBattle(true);
    // The same code 3 gave start mode 2 a few lines above; only the tournament flag, set before
    // the code is handled, turns it into 3.
    mission->m_code = 3;
    ASSERT_TRUE(runUntilLoaded(kModeSelection));
    EXPECT_EQ(getModeLinks().selectionStartMode, 3);
    getGameState()->setTournamentBattle(false);
    selection->m_code = 3;
    ASSERT_TRUE(runUntilLoaded(kModeMission));
    mission->m_code = 6;
    ASSERT_TRUE(runUntilLoaded(kModeMainMenu));
}

// Each of three holders ends the frame before the load step. The typed characters outlive such a
// frame, but the back request does not.
TEST_F(ShellTest, FramesEndedEarlyNeitherLoadNorForgetTypedCharacters)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    installScreen(kModeSelection, "selection");

    enum eHolder
    {
        kUpdater,
        kConfirmation,
        kPause
    };
    for (eHolder holder : {kUpdater, kConfirmation, kPause})
    {
        // The switch comes before the holder is put up, so the held frame has a load step waiting
        // that it could wrongly take.
        setAppMode(kModeSelection, true);
        ASSERT_EQ(modeLoadState, kLoadLoading);
        if (holder == kUpdater)
            createResourceUpdater();
        else if (holder == kConfirmation)
            showExitConfirmation();
        else
            setGlobalPause(true);
        m_log.clear();
        onCharTyped('a', nullptr);
        // Escape goes last because a later character would cancel the back request; the held frame
        // then has a request to drop and an 'a' to keep.
        onCharTyped(27, nullptr);
        updateFrame(1.0f / 60.0f);
        EXPECT_EQ(modeLoadState, kLoadLoading) << holder;
        EXPECT_FALSE(std::count(m_log.begin(), m_log.end(), "selection load")) << holder;
        EXPECT_TRUE(wasCharTyped('a')) << holder;
        EXPECT_FALSE(backPressed) << holder;
        // The same clean-up serves all three holders, as deleting a null confirmation does
        // nothing. The pointer is set to null after the delete so that the following frames don't
        // reach a freed dialog.
        deleteResourceUpdater();
        delete getExitConfirmation();
        setExitConfirmation(nullptr);
        setGlobalPause(false);
        ASSERT_TRUE(runUntilLoaded(kModeSelection)) << holder;
        EXPECT_FALSE(wasCharTyped('a')) << "a full frame clears them";
        // Without the return to the menu, the next holder's switch to the selection would be to
        // the current mode and do nothing, and the loading check would fail.
        setAppMode(kModeMainMenu, true);
        ASSERT_TRUE(runUntilLoaded(kModeMainMenu));
    }
}

TEST_F(ShellTest, TheBackKeyOpensTheConfirmationOnTheMenuAndLeavesTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    installScreen(kModeMainMenu, "menu");
    installScreen(kModeSelection, "selection");
    installScreen(kModeMission, "mission");

    // Mission: ignored by the shell.
    setAppMode(kModeMission, true);
    ASSERT_TRUE(runUntilLoaded(kModeMission));
    onCharTyped(27, nullptr);
    frame();
    EXPECT_EQ(appMode, kModeMission);
    EXPECT_EQ(getExitConfirmation(), nullptr);

    // Selection: back to the menu.
    setAppMode(kModeSelection, true);
    ASSERT_TRUE(runUntilLoaded(kModeSelection));
    // Character 14 stands in for escape here, so both back codes are tried through a real frame.
    onCharTyped(14, nullptr);
    frame();
    EXPECT_EQ(appMode, kModeMainMenu);
    ASSERT_TRUE(runUntilLoaded(kModeMainMenu));

    // Menu: the exit confirmation, once, however often the window is closed.
    onCharTyped(27, nullptr);
    frame();
    cDialog* confirmation = getExitConfirmation();
    ASSERT_NE(confirmation, nullptr);
    // Closing the window asks for the same confirmation; the equal pointer shows that the open
    // dialog is kept and no second one made.
    static_cast<Engine::iEngine*>(m_engine.get())->closeHandler();
    EXPECT_EQ(getExitConfirmation(), confirmation);
}

// Runs without the engine, on the global input state alone, which is why it clears that state
// itself before each case and at the end.
TEST(ShellBackRequest, CharactersFourteenAndEscapeAreBackUntilAnotherFollows)
{
    const std::vector<std::pair<std::vector<uint32_t>, bool>> cases = {
        {{27}, true}, {{14}, true}, {{'a', 27}, true}, {{27, 'a'}, false}, {{14, 13}, false}, {{'x'}, false}};
    for (const auto& [typed, back] : cases)
    {
        backPressed = false;
        typedChars.clear();
        for (uint32_t c : typed)
            onCharTyped(c, nullptr);
        EXPECT_EQ(backPressed, back) << typed.size();
        // Back characters are recorded as typed like the others, whether or not the request still
        // stands.
        for (uint32_t c : typed)
            EXPECT_TRUE(wasCharTyped(static_cast<uint16_t>(c)));
    }
    backPressed = false;
    typedChars.clear();
}

TEST_F(ShellTest, TheAddStarsMessageHoldsTheScreenWhileItShowsAndTheBackKeyClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    installScreen(kModeMainMenu, "menu");
    // The cast gives null for a missing dialog and for one of another type, so the check below
    // covers both.
    auto* dialog = dynamic_cast<cAddStarsDialog*>(getAddStarsDialog());
    ASSERT_NE(dialog, nullptr) << "the staged initialisation makes it";
    dialog->setAmount(25);
    dialog->show(true);
    ASSERT_TRUE(dialog->isShown());
    ASSERT_NE(dialog->getText(), nullptr);
    EXPECT_NE(dialog->getText()->getText().find(L"25"), std::wstring::npos);

    m_log.clear();
    frame();
    frame();
    EXPECT_FALSE(contains(m_log, "menu update")) << "the menu waits under the message";

    // Its layout has no right button: the back key is its left one, and the menu never sees it.
    onCharTyped(27, nullptr);
    frame();
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(getExitConfirmation(), nullptr);
    // The menu gets one more frame, as the one that closes the message need not update it.
    frame();
    EXPECT_TRUE(contains(m_log, "menu update"));
}

TEST_F(ShellTest, LeavingAModeUnloadsTheParticleFilesThatNoLiveEffectUses)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    installScreen(kModeSelection, "selection");
    cExplodingManager* effects = getExplodingManager();
    ASSERT_NE(effects, nullptr);
    // True only while the record holds its file: a record may stay in the map after its file is
    // unloaded, so finding the name is not enough.
    const auto loaded = [&](const char* name) {
        auto found = effects->getRecords().find(name);
        return found != effects->getRecords().end() && found->second->m_file != nullptr;
    };
    ASSERT_NE(effects->explode("hit_ground", nullptr, true), nullptr);
    // The test owns this emitter, so it outlives the mode switch, unlike the explosion, which the
    // manager keeps in its own list.
    std::unique_ptr<cEmitter> kept(effects->createEmitter("enemy_in_fire", nullptr, true));
    ASSERT_NE(kept, nullptr);
    // Without this check, the later one that the file is gone would also pass if it had never been
    // loaded.
    ASSERT_TRUE(loaded("hit_ground"));

    setAppMode(kModeSelection, true);
    // No frame has run since the switch: the explosions and their files go within setAppMode
    // itself.
    EXPECT_TRUE(effects->getExplosions().empty());
    EXPECT_FALSE(loaded("hit_ground")) << "its explosion went with the mode";
    EXPECT_TRUE(loaded("enemy_in_fire")) << "a live emitter keeps its file";
    kept.reset();
}
