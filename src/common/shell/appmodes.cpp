// Mode switching and the per-frame loading of the entered mode.
#include "common/shell/appmodes.h"

#include "common/adpopup.h"
#include "common/hierarchies.h"
#include "common/loader/resourceloader.h"
#include "common/loader/screen.h"
#include "common/shell/shellstate.h"
#include "common/shell/splash.h"
#include "common/shellaccess.h"
#include "controls/progressbar.h"
#include "debug.h"
#include "effects/explodingmanager.h"
#include "engine/timer.h"
#include "game/gamesoundmanager.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"

namespace
{
    // The loader that enters and leaves a mode: the splash or the mode's screen.
    cResourceLoader* getModeLoader(int mode)
    {
        // The splash has its own pointer, and getModeScreen answers null for mode 0, so it must be
        // picked out first.
        if (mode == kModeSplash)
            return getSplash();
        return getModeScreen(mode);
    }

    void rebuildEmptyHierarchies()
    {
        loadTowersHierarchies(false);
        loadBaseUpgradesHierarchies(false);
    }

    void traceMissingScreen(int mode)
    {
        Engine::debugLog("(WW) The mode %d has no screen; nothing loads or runs in it", mode);
    }
}

// Only begins a switch: it marks the state as loading, unloads the old mode on request and lets
// the new loader enter. The loading itself is done by later calls of advanceModeLoading, until
// that sets kLoadReady.
void setAppMode(int mode, bool releaseOld)
{
    // Asking for the current mode changes nothing, so a load in progress is not restarted.
    if (mode == appMode)
        return;
    modeLoadState = kLoadLoading;
    // Has to run while appMode still names the old mode. On the first switch that is -1, for which
    // unloadMode clears the explosions and returns.
    if (releaseOld)
        unloadMode(appMode);
    appMode = mode;
    Engine::debugLog(" --- Precaching resources for mode: %d", mode);
    // Modes 1 and 2 update the popup state, 0 and 3 to 5 clear it, and a number outside the range
    // leaves it as it was.
    if (mode == kModeMainMenu || mode == kModeSelection)
        updateAdPopupState();
    else if (mode >= kModeSplash && mode <= kModeOptions)
        clearAdPopupState();
    if (cResourceLoader* loader = getModeLoader(mode))
        loader->enter();
    else if (mode >= kModeSplash && mode <= kModeOptions)
        traceMissingScreen(mode);
}

void unloadMode(int mode)
{
    if (cExplodingManager* exploding = getExplodingManager())
        exploding->clearExplosions();
    if (mode < kModeSplash || mode > kModeOptions)
        return;
    if (mode == kModeSplash)
    {
        if (cSplash* splash = getSplash())
        {
            // The order matters: the resources go while the object still exists, and the pointer
            // is cleared after the delete so that getSplash cannot hand out a deleted object.
            splash->unloadAll();
            delete splash;
            setSplash(nullptr);
        }
        return;
    }
    cScreen* screen = getModeScreen(mode);
    if (!screen)
        return;
    // The hero slots are stored before unloadAll, while the screen is still loaded, and only if an
    // exit confirmation is set.
    if (mode == kModeMission && getExitConfirmation())
        screen->storeHeroSlots();
    screen->unloadAll();
    screen->onUnloaded();
}

// Works as a small state machine driven by repeated calls: not started launches the application,
// loading makes one loadPending call on the current splash or screen, and ready does nothing.
void advanceModeLoading()
{
    if (modeLoadState == kLoadNotStarted)
    {
        // Set before startApplication, which ends in setAppMode and so moves the state on to
        // loading. Set afterwards, it would overwrite that and the splash would never load.
        modeLoadState = kLoadReady;
        startApplication();
        return;
    }
    if (modeLoadState != kLoadLoading)
        return;
    bool done = false;
    if (appMode == kModeSplash)
    {
        cSplash* splash = getSplash();
        // A missing splash counts as loaded, so the state cannot stay at loading for ever.
        done = !splash || splash->loadPending();
    }
    else if (cScreen* screen = getModeScreen(appMode))
    {
        // For the mission the hierarchies are rebuilt ahead of every loadPending call; for the
        // selection screen this happens once, after the last one.
        if (appMode == kModeMission)
            rebuildEmptyHierarchies();
        done = screen->loadPending();
        if (done && appMode == kModeMainMenu)
            screen->afterLoad();
        if (done && appMode == kModeSelection)
            rebuildEmptyHierarchies();
    }
    else
    {
        // A mode without a screen has nothing to load.
        done = true;
    }
    if (done)
    {
        modeLoadState = kLoadReady;
        Engine::debugLog(" --- Requested resources has been loaded.");
        if (Engine::iTime* timer = Engine::iTime::getInstance())
            timer->reset();
    }
}

void initRenderer()
{
    // These sizes stand only when there is no graphics object to ask.
    int width = 1024;
    int height = 768;
    if (Engine::iGraphics* graphics = Engine::iGraphics::getInstance())
    {
        width = graphics->getWidth();
        height = graphics->getHeight();
    }
    Engine::debugLog("Screen size %d x %d", width, height);
    getShellFlags().rendererReady = gfxRenderer::getInstance()->init(20000, width, height);
}

bool reinitRenderer()
{
    // The old instance is destroyed first, so that initRenderer initialises a new one. The outcome
    // of that is in the rendererReady flag; the return value is true either way.
    gfxRenderer::destroyInstance();
    initRenderer();
    return true;
}

void startApplication()
{
    // The menu loop of the default content (the screens start and stop it).
    setMenuMusicName("sounds/music_menu.ogg");
    initRenderer();
    if (!getLoadingProgressBar())
        setLoadingProgressBar(new cProgressBar());
    // An existing splash is kept. One must be installed before the switch below, because
    // setAppMode finds its loader through getSplash.
    if (!getSplash())
        setSplash(new cSplash());
    setAppMode(kModeSplash, true);
}
