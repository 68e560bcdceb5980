// Mode switching and the per-frame loading of the entered mode.
#include "shell/appmodes.h"

#include "common/adpopup.h"
#include "common/gamesoundmanager.h"
#include "common/hierarchies.h"
#include "common/loader/resourceloader.h"
#include "common/loader/screen.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "debug.h"
#include "device/device.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/particlerecord.h"
#include "engine/timer.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"
#include "missionselector/selectionmanager.h"
#include "platform/platform.h"
#include "resource/soundresource.h"
#include "shell/splash.h"
#include "ui/progressbar.h"

namespace
{
    // The quads the sprite renderer batches before it draws.
    constexpr int kRendererQuads = 20000;

    // The graphics device's reset count when the sprite renderer was made: a later reset put the
    // device's own states and projection in place of those the renderer's caches remember.
    uint32_t s_rendererDeviceResets = 0;

    uint32_t deviceResetCount()
    {
        Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
        return graphics ? graphics->getResetCount() : 0;
    }

    // The loader that enters and leaves a mode: the splash or the mode's screen.
    cResourceLoader* getModeLoader(int mode)
    {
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

void setAppMode(int mode, bool releaseOld)
{
    if (mode == appMode)
        return;
    modeLoadState = kLoadLoading;
    if (releaseOld)
        unloadMode(appMode);
    appMode = mode;
    Engine::debugLog(" --- Precaching resources for mode: %d", mode);
    if (mode == kModeMainMenu || mode == kModeSelection)
        updateAdPopupState();
    else if (mode >= kModeSplash && mode <= kModeOptions)
        clearAdPopupState();
    // The selection screen opens on the sub-mode the shell chose for it.
    if (mode == kModeSelection)
        if (auto* selection = dynamic_cast<cSelectionManager*>(getModeScreen(mode)))
            selection->setStartMode(getModeLinks().selectionStartMode);
    if (cResourceLoader* loader = getModeLoader(mode))
        loader->enter();
    else if (mode >= kModeSplash && mode <= kModeOptions)
        traceMissingScreen(mode);
}

void installShellModeSwitch()
{
    installAppModeSwitch({setAppMode, unloadMode});
}

namespace
{
    void unloadScreen(int mode)
    {
        if (mode == kModeSplash)
        {
            if (cSplash* splash = getSplash())
            {
                splash->unloadAll();
                delete splash;
                setSplash(nullptr);
            }
            return;
        }
        cScreen* screen = getModeScreen(mode);
        if (!screen)
            return;
        if (mode == kModeMission && getExitConfirmation())
            screen->storeHeroSlots();
        screen->unloadAll();
        screen->onUnloaded();
    }
}

void unloadMode(int mode)
{
    cExplodingManager* exploding = getExplodingManager();
    if (exploding)
        exploding->clearExplosions();
    if (mode < kModeSplash || mode > kModeOptions)
        return;
    unloadScreen(mode);
    // The particle files that only the left mode's effects used go with it.
    if (exploding)
        exploding->freeUnusedParticles();
}

void advanceModeLoading()
{
    if (modeLoadState == kLoadNotStarted)
    {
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
        done = !splash || splash->loadPending();
    }
    else if (cScreen* screen = getModeScreen(appMode))
    {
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
        Engine::platform::returnFreeMemory();
        traceMemoryHeld();
        if (Engine::iTime* timer = Engine::iTime::getInstance())
            timer->reset();
    }
}

// " --- Memory held: ..." on the trace: the bytes the counted holders keep (textures as the
// resources count them on the device, the devices' CPU copies of texture pixels, decoded
// sounds) and the particle libraries loaded. The memory benchmark reads it.
void traceMemoryHeld()
{
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    int libraries = 0;
    if (cExplodingManager* exploding = getExplodingManager())
        for (const auto& entry : exploding->getRecords())
            libraries += entry.second->m_file ? 1 : 0;
    Engine::debugLog(" --- Memory held: textures %u KB, texture copies %llu KB, sounds %llu KB, particle libraries %d",
                     graphics ? graphics->getTextureMemory() / 1024 : 0u,
                     static_cast<unsigned long long>(Engine::deviceTextureCopyBytes() / 1024),
                     static_cast<unsigned long long>(Engine::cSoundResource::getHeldBytes() / 1024), libraries);
}

void initRenderer()
{
    int width = 1024;
    int height = 768;
    if (Engine::iGraphics* graphics = Engine::iGraphics::getInstance())
    {
        width = graphics->getWidth();
        height = graphics->getHeight();
    }
    Engine::debugLog("Screen size %d x %d", width, height);
    getShellFlags().rendererReady = gfxRenderer::getInstance()->init(kRendererQuads, width, height);
    s_rendererDeviceResets = deviceResetCount();
}

bool reinitRenderer()
{
    gfxRenderer::destroyInstance();
    // The logical size stays until the next scene begins: that scene takes the display's size
    // and raises the size-changed flag, so that the screens lay themselves out again.
    getShellFlags().rendererReady = gfxRenderer::getInstance()->init(kRendererQuads, -1, -1);
    s_rendererDeviceResets = deviceResetCount();
    Engine::debugLog("The renderer is new for the display");
    return true;
}

void followDisplaySize()
{
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    if (!graphics || !getShellFlags().rendererReady)
        return;
    // A reset that kept the game size (a window resized in proportion, a mode switched at the
    // game's own aspect) leaves the renderer's state caches untrue all the same.
    if (graphics->getWidth() != gfxRenderer::getScreenWidth() || graphics->getHeight() != gfxRenderer::getScreenHeight() ||
        graphics->getResetCount() != s_rendererDeviceResets)
        reinitRenderer();
}

void startApplication()
{
    // The menu loop of the default content (the screens start and stop it).
    setMenuMusicName("sounds/music_menu.ogg");
    initRenderer();
    if (!getLoadingProgressBar())
        setLoadingProgressBar(new cProgressBar());
    if (!getSplash())
        setSplash(new cSplash());
    setAppMode(kModeSplash, true);
}
