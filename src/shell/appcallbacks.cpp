// The engine's callbacks into the game.
#include "shell/appcallbacks.h"

#include "actions/actionsmanager.h"

#include "common/achievementmethods.h"
#include "common/apppause.h"
#include "common/operationsregistry.h"
#include "common/shellstate.h"
#include "mainmenu/credits.h"
#include "common/backrequest.h"
#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/loader/resourceloader.h"
#include "common/loader/resourceupdater.h"
#include "common/loader/screen.h"
#include "events/seasonalmanagers.h"
#include "common/messagebox.h"
#include "common/musicswitch.h"
#include "common/perks.h"
#include "common/purchases.h"
#include "common/pointer.h"
#include "common/profilebackup.h"
#include "common/profileswitch.h"
#include "common/profilekeys.h"
#include "shell/appmodes.h"
#include "shell/framedispatch.h"
#include "shell/render.h"
#include "shell/splash.h"
#include "common/shellaccess.h"
#include "common/textmessages.h"
#include "common/webpictures.h"
#include "controls/dialog.h"
#include "controls/notification.h"
#include "ui/progressbar.h"
#include "controls/suppliescontrol.h"
#include "ui/tooltip.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "engine/engine.h"
#include "engine/framelogic.h"
#include "engine/reportsystem.h"
#include "events/eventsstore.h"
#include "events/reminder.h"
#include "friends/socialsetup.h"
#include "common/gamesoundmanager.h"
#include "file/filemanager.h"
#include "gfx/gfxrenderer.h"
#include "messagecenter/messagecenter.h"
#include "graphics/graphics.h"
#include "ui/dialogsmanager.h"
#include "input/input.h"
#include "logic/profile.h"
#include "net/httptransport.h"
#include "platform/platform.h"
#include "resource/resourcemanager.h"
#include "services/servicemanager.h"
#include "signals.h"
#include "textencoding.h"
#include "tournament/tournamenthost.h"
#include "ui/simple_dialog.h"

namespace
{
    cNoNetworkConnectionHandler s_noNetworkHandler;
    sDeveloperHooks s_developerHooks;

    template <class T>
    void deleteAndClear(T*& object)
    {
        delete object;
        object = nullptr;
    }

    void deleteScreen(int mode)
    {
        delete getModeScreen(mode);
        setModeScreen(mode, nullptr);
    }
}

bool onInit(uint32_t)
{
    modeLoadState = kLoadNotStarted;
    appMode = kModeNone;
    if (Engine::iLogic* logic = Engine::iLogic::getInstance())
    {
        logic->setRenderCallback(renderFrame);
        logic->setUpdateCallback(updateFrame);
        logic->setAppPausedCallback(onAppPaused);
        logic->setCloseCallback(requestProfileReload);
        if (Engine::iInput* input = Engine::iInput::getInstance())
        {
            input->addKeyDownHandler(onKeyDown, nullptr);
            input->addTextHandler(onCharTyped, nullptr);
        }
    }
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
        resources->setRestoreCallback(createResourceUpdater);
    if (Engine::iEngine* engine = Engine::iEngine::getInstance())
    {
        engine->httpTransport = Engine::createHttpTransport();
        engine->noInternetSignal.connect(&s_noNetworkHandler, &cNoNetworkConnectionHandler::onNoNetwork);
        engine->fullscreenToggledCallback = onWindowedNotAvailable;
        // The window's close request asks the player; the frame logic's close callback stays
        // the profile reload.
        engine->closeHandler = showExitConfirmation;
    }
    return true;
}

bool onDeinit(uint32_t)
{
    if (Engine::iLogic* logic = Engine::iLogic::getInstance())
        logic->setPaused(true);
    if (cScreen* mission = getModeScreen(kModeMission))
        mission->storeHeroSlots();
    if (cGameState* state = getGameState())
    {
        const char* firstLaunch = getProfileKeyName(kKeyIsFirstLaunch);
        if (state->getInt(firstLaunch, 0) == 1)
            state->setInt(firstLaunch, 0);
    }
    // The tournament notices still waiting are handed to the events store; then the profile is
    // closed as a switch closes it: every holder writes its state into it, what the last frame
    // took or posted (a message's reward paid and saved, its record done) reaches the events
    // file, and the game state saves it. The next start neither loses nor repays any of it.
    handOnTournamentNotices();
    saveClosingProfile();
    unloadMode(appMode);
    destroyTournaments();
    zbk::destroyServiceManager();
    stopWebPictures();
    if (cSplash* splash = getSplash())
    {
        delete splash;
        setSplash(nullptr);
    }
    for (int mode : {kModeMission, kModeOptions, kModeShop, kModeSelection, kModeMainMenu})
        deleteScreen(mode);
    delete getToolTip();
    setToolTip(nullptr);
    delete getPerks();
    setPerks(nullptr);
    clearHierarchies();
    delete getLoadingProgressBar();
    setLoadingProgressBar(nullptr);
    delete getGameSoundManager();
    setGameSoundManager(nullptr);
    if (s_developerHooks.shutdown)
        s_developerHooks.shutdown();
    delete getMessageCenter();
    setMessageCenter(nullptr);
    deleteAndClear(g_dialogsManager);
    delete getPurchases();
    setPurchases(nullptr);
    delete getReminder();
    setReminder(nullptr);
    delete getAddStarsDialog();
    setAddStarsDialog(nullptr);
    delete getSuppliesControl();
    setSuppliesControl(nullptr);
    delete getHalloween2014Manager();
    setHalloween2014Manager(nullptr);
    delete getNewYear2015Manager();
    setNewYear2015Manager(nullptr);
    stopMenuMusic();
    if (Engine::iEngine* engine = Engine::iEngine::getInstance())
    {
        delete engine->httpTransport;
        engine->httpTransport = nullptr;
        engine->noInternetSignal.disconnect(&s_noNetworkHandler, &cNoNetworkConnectionHandler::onNoNetwork);
        engine->closeHandler = nullptr;
        engine->fullscreenToggledCallback = nullptr;
    }
    // The actions write their state into the profile before it goes.
    deleteActionsManager();
    delete getNotification();
    setNotification(nullptr);
    // The social service's operations leave the registry as it goes.
    stopSocialLayer();
    delete getGameState();
    setGameState(nullptr);
    // Last: until the game state is gone a save of it goes into the player's own profile, never
    // into one opened anew.
    delete Engine::cProfile::getInstance();
    delete getEventsStore();
    setEventsStore(nullptr);
    // Last of the owners of operations (the game state's stores) is gone: no operation is left.
    delete getOperationsRegistry();
    setOperationsRegistry(nullptr);
    delete getExplodingManager();
    setExplodingManager(nullptr);
    delete getExitConfirmation();
    setExitConfirmation(nullptr);
    delete getSorryDialog();
    setSorryDialog(nullptr);
    deleteResourceUpdater();
    gfxRenderer::destroyInstance();
    // The game hands the engine no view of its own; the engine's views go through its
    // scavenger as ever, so no freeing flag is raised here.
    return true;
}

void onAppPaused(bool paused)
{
    Engine::debugLog("onAppPaused %d", paused ? 1 : 0);
    if (Engine::iReportSystem* report = Engine::getReportSystem())
    {
        if (paused)
            report->onSessionPaused();
        else
            report->onSessionResumed();
    }
    onPause(paused);
}

void onPause(bool paused)
{
    Engine::debugLog("onPause %d", paused ? 1 : 0);
    if (paused)
    {
        if (auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance()))
            input->resetPrimaryButton();
        resetPointers();
        if (appMode == kModeMission)
            if (cScreen* mission = getModeScreen(kModeMission))
                mission->onPause(true);
    }
    if (cGameState* state = getGameState())
        state->save();
    updatePlayDaysAchievement();
    checkPlatformAchievements();
    updateAchievementSet24To28();
    // The credits stop scrolling while the game is paused.
    if (cCredits* credits = getCredits())
        credits->setPaused(paused);
    getAppPauseSignal().emit();
    Engine::debugLog(" --- Game %spaused.", paused ? "" : "un");
}

void requestProfileReload()
{
    getShellFlags().reloadProfile = true;
}

void onKeyDown(uint32_t virtualKey, void*)
{
    if (s_developerHooks.keyDown)
        s_developerHooks.keyDown(virtualKey);
}

void setDeveloperHooks(const sDeveloperHooks& hooks)
{
    s_developerHooks = hooks;
}

void showExitConfirmation()
{
    // Before the renderer is ready there is no dialog to ask with: the game quits.
    if (!getShellFlags().rendererReady)
    {
        Engine::platform::quitApplication();
        return;
    }
    if (getExitConfirmation())
    {
        Engine::debugLog("A close request while the exit confirmation shows: nothing more opens");
        return;
    }
    cDialog* dialog = new cDialog("mainmenu/confirmation_exit.xml");
    setExitConfirmation(dialog);
    dialog->show(true);
    Engine::debugLog("The exit confirmation is open");
}

void cNoNetworkConnectionHandler::onNoNetwork(uint32_t)
{
    showMessageBox(Engine::wideToUtf8(findTextMessage("common/messages.xml", "networkisnotawailable")));
}

void showSorryDialog()
{
    delete getSorryDialog();
    cDialog* dialog = new cDialog("common/sorrydlg.xml");
    setSorryDialog(dialog);
    dialog->show(true);
}

void setWindowedNoticeShown(bool shown)
{
    getShellFlags().windowedNotice = shown;
}

void onWindowedNotAvailable()
{
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    if (!graphics || graphics->isWindowedAvailable() || getShellFlags().windowedNotice)
        return;
    setWindowedNoticeShown(true);
    cSimpleDialog* dialog = new cSimpleDialog("common/windowed_not_available_dlg.xml");
    dialog->bindCommand("close", [dialog]() {
        dialog->hide();
        setWindowedNoticeShown(false);
    });
    dialog->m_deleteOnClose = true;
    dialog->show();
}

void setGlobalPause(bool on)
{
    Engine::debugLog(on ? "Global PAUSE: ON" : "Global PAUSE: off");
    getShellFlags().globalPause = on;
}

void onReloadProfile()
{
    if (Engine::iFileManager* files = Engine::iFileManager::getInstance())
        files->flush();
    Engine::debugLog("onReloadProfile");
    // What the holders keep in memory (the running actions among them) goes into the profile
    // that is left; replacing the game state writes it.
    getProfileClosingSignal().emit();
    const bool saving = isProfileSavingEnabled();
    setProfileSavingEnabled(false);
    replaceGameState();
    // The progress is read from the files again and every holder reads its state from them.
    announceProfileOpened();
    if (cEventsStore* events = getEventsStore())
        events->load();
    setProfileSavingEnabled(saving);
    // The reloaded profile keeps the online login's user id as the old one did.
    getGameState()->subscribeLoginClient();
    rebuildTournaments();
}
