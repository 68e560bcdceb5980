// The main menu's input: the views over it, the buttons' commands and the play command.
#include "mainmenu/mainmenu.h"

#include "common/adpopup.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/profileswitch.h"
#include "common/shellservices.h"
#include "platform/platform.h"
#include "common/worldtable.h"
#include "config/settings.h"
#include "controls/dialog.h"
#include "controls/starsdialog.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "gui/guimanager.h"
#include "logic/profile.h"
#include "mainmenu/achievements.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/credits.h"
#include "mainmenu/mainmenuhooks.h"
#include "mainmenu/moregames.h"
#include "mainmenu/profilebutton.h"
#include "mainmenu/profiles.h"
#include "net/httptransport.h"
#include "textencoding.h"

#include <cstdio>

namespace
{
    // Decides each frame who gets the player's input and what the menu answers to its caller.
    // update first polls the gift request and makes sure a profile exists, then offers the input
    // to the resume question, the open view and the buttons, in that order, stopping at the first
    // that takes it. A button's id goes through runCommand, which can set the answer to 1 for the
    // options or, through play, to 2. The resume question spans several frames: play opens it and
    // answers 0, and a later update answers 2.
    const char* const kResumeLayout = "game/resume_saved_game_confirmation.xml";
    constexpr int kFirstWorldNumber = 0;
}

void cMainMenu::showResumeDialog()
{
    m_resumeDialog = std::make_unique<cDialog>(kResumeLayout);
    m_resumeDialog->setLeftCallback(&cMainMenu::onResumeConfirmed, this);
    m_resumeDialog->setRightCallback(&cMainMenu::onResumeDeclined, this);
    // Without its layout the question resumes: its other answer drops the saved mission.
    m_resumeDialog->setMissingLayoutAnswer(1);
    m_resumeDialog->show(true);
}

void cMainMenu::onResumeConfirmed(void* menu)
{
    // The callback only hides the dialog. update deletes it once processInput reports the end, and
    // it answers 2 whichever button was pressed.
    if (auto* self = static_cast<cMainMenu*>(menu); self && self->m_resumeDialog)
        self->m_resumeDialog->show(false);
}

void cMainMenu::onResumeDeclined(void* menu)
{
    // Done before the pointer checks, so the save is dropped even without a menu to hide the
    // question on.
    deleteMissionSave();
    if (auto* self = static_cast<cMainMenu*>(menu); self && self->m_resumeDialog)
        self->m_resumeDialog->show(false);
}

void cMainMenu::onProfilesClosed()
{
    cGameState* state = getGameState();
    if (!state || !state->checkProfiles())
        return;
    // No profile is left (or none can be read): the default one is made and opened, the one
    // left behind closed first as a switch closes it.
    saveClosingProfile();
    // The order matters: the closing profile is saved while it is still the current object, then
    // the object is replaced, the game state reset for it, and the opening announced last. The
    // name is "Player" unless the layout supplied another.
    replaceProfileObject(Engine::wideToUtf8(m_defaultProfileName));
    state->resetProfile();
    announceProfileOpened();
}

// The first open view in this order takes the whole frame. The answer is true even in the frame in
// which a view closes, so the input that closed it cannot also press a menu button underneath.
bool cMainMenu::updateViews(float dt)
{
    if (m_giftDialog)
    {
        if (m_giftDialog->processInput(dt))
            closeGiftDialog();
        return true;
    }
    if (m_moreGames && m_moreGames->isActive())
    {
        if (m_moreGames->processInput(dt))
        {
            m_moreGames.reset();
            Engine::debugLog("cMainMenu: the more-games view closed");
        }
        return true;
    }
    if (m_profiles)
    {
        if (m_profiles->processInput(dt))
        {
            m_profiles.reset();
            onProfilesClosed();
            Engine::debugLog("cMainMenu: the profiles dialog closed");
        }
        return true;
    }
    if (m_createProfile)
    {
        if (m_createProfile->processInput(dt))
        {
            m_createProfile.reset();
            Engine::debugLog("cMainMenu: the first-profile form closed");
            // Does nothing unless a gift is held and a usable profile now exists. The message it
            // opens gets its input from the next frame on.
            presentHeldGift();
        }
        return true;
    }
    if (m_achievements)
    {
        if (m_achievements->processInput(dt))
        {
            setBannerShown(true);
            m_achievements.reset();
            Engine::debugLog("cMainMenu: the achievements closed");
        }
        return true;
    }
    return false;
}

int cMainMenu::update(float dt)
{
    // The gift answer arrives in here.
    if (m_giftTransport)
        m_giftTransport->update();
    // No usable profile: the first-profile form comes up over everything and stays.
    if (!hasUsableProfile())
    {
        // This runs every frame until a profile exists, so a form that closes without one is
        // opened again on the next update.
        m_profiles.reset();
        openFirstProfileDialog();
    }
    if (m_resumeDialog)
    {
        // The back key cancels the question: the menu stays and so does the saved mission.
        if (isBackPressed())
        {
            clearBackPressed();
            Engine::debugLog("cMainMenu: the resume question is closed, the save is kept");
            m_resumeDialog.reset();
            return 0;
        }
        if (m_resumeDialog->processInput(dt))
        {
            m_resumeDialog.reset();
            return 2;
        }
        return 0;
    }
    if (m_buttons)
    {
        // Stays false when there are no settings, which hides the exit button. Reading it each
        // frame lets a changed option take effect without rebuilding the menu.
        bool fullscreen = false;
        if (Engine::iSettings* settings = Engine::iSettings::getInstance())
            settings->getBool("graphics", "fullscreen", fullscreen);
        m_buttons->setObjectVisible(kExit, fullscreen);
    }
    if (updateViews(dt) || !m_buttons)
        return 0;
    // runCommand writes this only for the options and play commands; after any other the menu
    // answers 0 and stays.
    int code = 0;
    runCommand(m_buttons->update(dt), code);
    return code;
}

void cMainMenu::runCommand(int command, int& code)
{
    const sMainMenuHooks& hooks = getMainMenuHooks();
    switch (command)
    {
    case kCredits:
    {
        auto* credits = new cCredits();
        // No member of the menu keeps this pointer, so the flag is set before the view is shown to
        // have it delete itself on closing.
        credits->m_deleteOnClose = true;
        credits->show();
        break;
    }
    case kOptions:
        updateAdPopupState();
        setBannerShown(true);
        code = 1;
        break;
    case kPlay:
        code = play();
        break;
    case kProfiles:
        m_profiles = std::make_unique<cProfiles>();
        m_profiles->show(true);
        break;
    case kExit:
        if (hooks.showExitConfirmation)
            hooks.showExitConfirmation();
        else
            Engine::debugLog("cMainMenu: exit pressed, but no shell asks before quitting");
        break;
    case kAchievements:
        if (isAdsEnabled())
            Engine::platform::showInterstitial("Achievements");
        setBannerShown(false);
        m_achievements = std::make_unique<cAchievements>();
        m_achievements->show(true);
        break;
    case kMoreGames:
        setBannerShown(false);
        if (!m_moreGames)
            m_moreGames = std::make_unique<cMoregames>();
        m_moreGames->activate(true);
        break;
    // kSubscribe and kMessageCenter also end here: the menu itself does nothing for these ids.
    default:
        break;
    }
}

int cMainMenu::play()
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
    // A missing value reads as 0, so the direct start into the first mission needs a stored 1.
    if (state->getInt("is_first_launch", 0) == 1)
    {
        const int world = getWorldIndex(kFirstWorldNumber);
        char key[64];
        // With world index 2 the key is "world_2_mission_0_state". The fixed text takes 21
        // characters and an int at most 11, so 64 is ample.
        std::snprintf(key, sizeof key, "world_%d_mission_%d_state", world, 0);
        if (state->getInt(key, 0) == 0)
        {
            // Cleared before the hook runs, so even when the hook takes over and answers true, the
            // next press of play follows the ordinary path below.
            state->setInt("is_first_launch", 0);
            const sMainMenuHooks& hooks = getMainMenuHooks();
            if (hooks.initFirstStart && hooks.initFirstStart())
                return 0;
            if (Engine::iReportSystem* reports = Engine::getReportSystem())
                reports->logEventWithParams("first_run_into_game", static_cast<const char*>(nullptr));
            // World and mission are set and saved before startMission is called, so the chosen
            // mission is already in the state by then.
            state->setCurrentWorld(world);
            state->setCurrentMission(0);
            state->save();
            playMenuMusic(true);
            Engine::debugLog("cMainMenu: first mission, world index %d, mission 0", world);
            if (hooks.startMission)
                hooks.startMission();
            else
                Engine::debugLog("cMainMenu: no shell to start the first mission");
            return 0;
        }
    }
    // A save that cannot be resumed offers no "Resume".
    int worldNumber = 0;
    int mission = 0;
    // With nothing to resume the menu is left at once with 2. Otherwise the answer is 0 for now,
    // and the 2 comes from update once the question is answered.
    if (!readResumableMissionSave(worldNumber, mission))
        return 2;
    showResumeDialog();
    return 0;
}
