// updateFrame and the mode dispatch.
#include "shell/framedispatch.h"

#include "actions/actionsmanager.h"

#include "common/adpopup.h"
#include "common/analytics.h"
#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/loader/resourceupdater.h"
#include "common/loader/screen.h"
#include "common/missionsave.h"
#include "common/pointer.h"
#include "common/profilekeys.h"
#include "common/shellstate.h"
#include "common/tutorialmanager.h"
#include "common/webpictures.h"
#include "game/mission/deerhint.h"
#include "shell/appcallbacks.h"
#include "shell/appmodes.h"
#include "shell/firststart.h"
#include "shell/splash.h"
#include "common/shellaccess.h"
#include "common/shoptabs.h"
#include "common/worldtable.h"
#include "controls/dialog.h"
#include "controls/fadeeffect.h"
#include "controls/notification.h"
#include "ui/tooltip.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "friends/someservice.h"
#include "events/eventsstore.h"
#include "events/reminder.h"
#include "events/seasonalmanagers.h"
#include "common/gamesoundmanager.h"
#include "ui/dialogsmanager.h"
#include "missionselector/selectionmanager.h"
#include "options/options.h"
#include "platform/platform.h"
#include "services/servicemanager.h"
#include "shop/shopextendedview.h"
#include "tournament/tournamenthost.h"

namespace
{
    // The options screen learns where it was opened from before its first load step builds it
    // (the credits button depends on it).
    void passOptionsLinks()
    {
        // Callers must fill the links first: their present values are read here.
        if (auto* options = dynamic_cast<cOptions*>(getModeScreen(kModeOptions)))
            options->setOpenedFrom(getModeLinks().optionsFromMission, getModeLinks().optionsReturnMode);
    }

    // Profile values the dispatch writes when a game state exists.
    void setProfileInt(int key, int value)
    {
        if (cGameState* state = getGameState())
            state->setInt(getProfileKeyName(key), value);
    }

    // Tells the shop where it returns to before mode 4 is entered.
    void prepareShop(int returnMode, bool betweenMissions)
    {
        if (cShopExtendedView* shop = getShopView())
        {
            shop->setReturnMode(returnMode);
            shop->setBetweenMissions(betweenMissions);
        }
    }

    // The caller has checked that the notice exists. It is paid out in the one frame where
    // processInput returns true: the dialog goes first, then 2000 stars are added, announced and
    // saved. Without a game state the notice closes and nothing is paid.
    void updateSorryDialog(float dt)
    {
        cDialog* dialog = getSorryDialog();
        if (!dialog->processInput(dt))
            return;
        delete dialog;
        setSorryDialog(nullptr);
        if (cGameState* state = getGameState())
        {
            cGameState::addStars(2000);
            if (cNotification* notification = getNotification())
            {
                sNotificationRequest request;
                request.kind = 53;
                request.userData = 2000;
                notification->notify(request);
            }
            state->setInt("v_1_01_compensation_recieved", 1);
            state->save();
        }
    }

    // False when the frame ends at once (play without a game state).
    bool dispatchMainMenu(float dt)
    {
        if (getSorryDialog())
        {
            updateSorryDialog(dt);
            return true;
        }
        cScreen* menu = getModeScreen(kModeMainMenu);
        const int code = menu ? menu->update(dt) : 0;
        sModeLinks& links = getModeLinks();
        if (code == 1)
        {
            // The menu keeps its resources because the options return to it. The links may follow
            // the switch, as the first load step runs only in advanceModeLoading at the end of
            // this frame; passOptionsLinks must come after both assignments.
            setAppMode(kModeOptions, false);
            links.optionsFromMission = false;
            links.optionsReturnMode = kModeMainMenu;
            passOptionsLinks();
        }
        else if (code == 2)
        {
            cGameState* state = getGameState();
            if (!state)
                return false;
            if (state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0) == 0)
            {
                // The key is 0 only before the first start and initFirstStart sets it to 1, so
                // this direct way into a mission, past the selection screen, is taken once per
                // profile. Its false result is the go-ahead.
                if (!initFirstStart())
                {
                    setAppMode(kModeMission, true);
                    fadeIn(0.4f);
                }
            }
            else
            {
                int worldNumber = 0;
                int mission = 0;
                // Both numbers are written by the call. The save gives a world number, while the
                // game state is set with an index, hence getWorldIndex below; the mission is
                // passed on unchanged.
                if (readResumableMissionSave(worldNumber, mission))
                {
                    // Resume the saved mission.
                    state->setCurrentWorld(getWorldIndex(worldNumber));
                    state->setCurrentMission(mission);
                    Engine::debugLog("play: resuming world number %d, mission %d", worldNumber, mission);
                    setAppMode(kModeMission, true);
                }
                else
                {
                    // Has to precede setAppMode, which hands selectionStartMode to the selection
                    // screen while entering it.
                    links.selectionStartMode = 1;
                    setAppMode(kModeSelection, true);
                }
            }
        }
        // The second test drops a back press in a frame where the menu has just switched mode:
        // appMode is then already the new one.
        if (backPressed && appMode == kModeMainMenu)
            showExitConfirmation();
        return true;
    }

    void dispatchSelection(float dt)
    {
        cScreen* selection = getModeScreen(kModeSelection);
        const int code = selection ? selection->update(dt) : 0;
        sModeLinks& links = getModeLinks();
        if (code == 1)
            setAppMode(kModeMainMenu, true);
        else if (code == 2)
        {
            setProfileInt(kKeyPageBaseUpgradesLockedState, 1);
            if (cGameState* state = getGameState())
                state->setString(getProfileKeyName(kKeyShopLastOpenedPage), getShopTabName(0));
            prepareShop(kModeSelection, false);
            // The selection screen stays loaded, as it is both the shop's background and its
            // return mode. Start mode 2 is meant for the next entry to the selection, so it can be
            // set after the switch.
            setAppMode(kModeShop, false);
            links.selectionStartMode = 2;
            links.shopBackgroundMode = kModeSelection;
            links.shopAfterMission = false;
        }
        else if (code == 3)
            setAppMode(kModeMission, true);
        if (backPressed && appMode == kModeSelection)
            setAppMode(kModeMainMenu, true);
    }

    void dispatchMission(float dt)
    {
        cScreen* mission = getModeScreen(kModeMission);
        const int code = mission ? mission->update(dt) : 0;
        sModeLinks& links = getModeLinks();
        // Codes 1 and 4 open the shop or the options over the battle and keep the mission loaded;
        // codes 2, 3 and 6 release it. Other codes, such as the 0 of a missing screen, change
        // nothing.
        switch (code)
        {
        case 1:
            setProfileInt(kKeyPageBaseUpgradesLockedState, 1);
            setProfileInt(kKeyPageCollectionsLockedState, 2);
            prepareShop(kModeMission, false);
            setAppMode(kModeShop, false);
            links.shopBackgroundMode = kModeMission;
            links.shopAfterMission = false;
            break;
        case 2:
            updateAdPopupState();
            links.selectionStartMode = 2;
            setProfileInt(kKeyPageBaseUpgradesLockedState, 1);
            prepareShop(kModeMission, true);
            setAppMode(kModeShop, true);
            setAnalyticsPlace(3, 0);
            links.shopBackgroundMode = kModeMission;
            links.shopAfterMission = true;
            break;
        case 3:
        {
            // Back from a tournament battle the selection screen opens on the tournament selector.
            const cGameState* state = getGameState();
            // The test covers both the state and the battle, so a missing game state gives 2. The
            // value is chosen before setAppMode reads it.
            links.selectionStartMode = state && state->isTournamentBattle() ? 3 : 2;
            setAppMode(kModeSelection, true);
            break;
        }
        case 4:
            updateAdPopupState();
            setAppMode(kModeOptions, false);
            links.optionsFromMission = true;
            links.optionsReturnMode = kModeMission;
            passOptionsLinks();
            break;
        case 6:
            setAppMode(kModeMainMenu, true);
            break;
        default:
            break;
        }
    }

    void dispatchOptions(float dt)
    {
        cScreen* options = getModeScreen(kModeOptions);
        if (!options || !options->update(dt))
            return;
        const auto* optionsScreen = dynamic_cast<const cOptions*>(options);
        const bool restarted = optionsScreen && optionsScreen->isGameRestarted();
        // setAppMode would set modeLoadState back to loading and enter the return mode anew.
        // Unloading the options and assigning appMode by hand leaves modeLoadState ready, so the
        // screen underneath runs on from the next frame.
        unloadMode(kModeOptions);
        // The return mode kept its resources.
        appMode = getModeLinks().optionsReturnMode;
        Engine::debugLog(" --- The options are closed, back to mode: %d", appMode);
        if (restarted && appMode == kModeMission)
        {
            // The battle belonged to the erased game: it ends without putting its deck copy (the
            // erased game's heroes) back into the profile, and the new game starts at the menu.
            Engine::debugLog(" --- The game started over: the battle under the options ends");
            setAppMode(kModeMainMenu, true);
            return;
        }
        // setAppMode does this when the menu is entered, but it was bypassed here.
        if (appMode == kModeMainMenu)
            updateAdPopupState();
    }

    // False when the frame ends at once.
    bool dispatchMode(float dt)
    {
        switch (appMode)
        {
        case kModeSplash:
            if (cSplash* splash = getSplash(); splash && splash->update(dt))
                setAppMode(kModeMainMenu, true);
            return true;
        case kModeMainMenu:
            return dispatchMainMenu(dt);
        case kModeSelection:
            dispatchSelection(dt);
            return true;
        case kModeMission:
            dispatchMission(dt);
            return true;
        case kModeOptions:
            dispatchOptions(dt);
            return true;
        default:
            // The shop leaves its mode itself.
            return true;
        }
    }

    bool inputWasGoing = false;
    int inputWentToMode = -1;

    // " --- Input goes to mode: N" on the trace when the pointer reaches the mode's screen again:
    // after its loading (which may take no frame of its own when everything it needs is held
    // already), or once a dialog over it has gone. Program tests wait for the line before they
    // click into the screen.
    void traceInputGoing(bool going)
    {
        // Free frames in mode 4 trace the line once; a blocked frame clears inputWasGoing, and the
        // next free one traces it again. The mode is compared too, because closing the options
        // changes appMode with no frame of loading in between.
        if (going && (!inputWasGoing || inputWentToMode != appMode))
        {
            Engine::debugLog(" --- Input goes to mode: %d", appMode);
            traceMemoryHeld();
            inputWentToMode = appMode;
        }
        inputWasGoing = going;
    }

    // Ends a frame early: the back request goes, typed characters and loading wait.
    void endFrameEarly()
    {
        // Without this a back press made under a message would act on the screen once the message
        // goes.
        backPressed = false;
        inputWasGoing = false;
    }
}

// Three gates can end the frame early, in this order: the resource updater, the exit confirmation
// and the global pause. Work placed above a gate goes on while it is shut: services, web pictures,
// tournaments and effects run on behind the confirmation and the pause, but not beside the
// updater. Past the gates come the overlays, then the mode's screen, then one loading step.
void updateFrame(float dt)
{
    sShellFlags& flags = getShellFlags();
    // In the splash the request stays pending. Elsewhere it is met before anything else in the
    // frame, so the rest of the frame works on the reloaded state.
    if (appMode != kModeSplash && flags.reloadProfile)
    {
        onReloadProfile();
        flags.reloadProfile = false;
    }
    if (cResourceUpdater* updater = getResourceUpdater())
    {
        const bool finished = updater->update();
        if (finished)
            deleteResourceUpdater();
        // The updater is already deleted when the selection screen is told. The frame still ends
        // below, so the modes run again from the next one.
        if (finished && appMode == kModeSelection)
            if (auto* selection = dynamic_cast<cSelectionManager*>(getModeScreen(kModeSelection)))
                selection->onResourcesUpdated();
        endFrameEarly();
        return;
    }
    if (cEventsStore* events = getEventsStore())
        events->update(dt);
    if (cActionsManager* actions = getActionsManager())
        actions->updateAll(dt);
    zbk::updateServiceManager(dt);
    updateWebPictures(dt);
    updateTournaments(dt);
    if (cSomeService* social = cSomeService::getInstance())
        social->runOperations(dt);
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->updateAll(dt);
    if (cDialog* confirmation = getExitConfirmation())
    {
        if (confirmation->processInput(dt))
        {
            if (confirmation->getResult() == 1)
            {
                if (cGameState* state = getGameState())
                    state->save();
                Engine::platform::quitApplication();
            }
            delete confirmation;
            setExitConfirmation(nullptr);
        }
        endFrameEarly();
        return;
    }
    if (flags.globalPause)
    {
        endFrameEarly();
        return;
    }
    cExplodingManager::clearCounters();
    updatePointers();
    if (cReminder* reminder = getReminder())
        reminder->update(dt);
    if (modeLoadState == kLoadReady)
    {
        if (appMode != kModeSplash)
            if (cNotification* notification = getNotification())
                notification->update(dt);
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->update(dt);
        // Each overlay below gets its update even when an earlier one has set blocked; the flag
        // only keeps the frame from the mode's screen. The tooltip is read here but advanced after
        // the screen, so the frame in which it ends is still blocked.
        bool blocked = false;
        if (cToolTip* toolTip = getToolTip())
            blocked = toolTip->isShowing();
        // The add-stars message holds the frame while it shows, the frame that closes it too.
        if (cDialog* addStars = getAddStarsDialog(); addStars && addStars->isShown())
        {
            addStars->processInput(dt);
            blocked = true;
        }
        if (g_dialogsManager && g_dialogsManager->update(dt))
            blocked = true;
        if (updateTournamentNotices(dt))
            blocked = true;
        traceInputGoing(!blocked && appMode != kModeSplash);
        // A blocked frame skips the dispatch but still reaches the tutorials, the loading step and
        // the clearing below.
        if (!blocked && !dispatchMode(dt))
            return;
        updateDeerTutorial(dt);
        if (cToolTip* toolTip = getToolTip())
            toolTip->advance(dt);
        if (cGameState* state = getGameState())
            if (cTutorialManager* tutorials = state->getTutorialManager())
                tutorials->update(dt);
    }
    else
    {
        traceInputGoing(false);
    }
    backPressed = false;
    // Comes after the dispatch, so a mode entered above gets its first loading step in the same
    // frame.
    advanceModeLoading();
    typedChars.clear();
    // Outside the load check, so the seasonal managers also run while a mode loads.
    if (cHalloween2014Manager* halloween = getHalloween2014Manager())
        halloween->update(dt);
    if (cNewYear2015Manager* newYear = getNewYear2015Manager())
        newYear->update(dt);
}

