// renderFrame: what each mode draws and the overlays above it.
#include "shell/render.h"

#include "common/gamestate.h"
#include "common/loader/resourceloader.h"
#include "common/loader/resourceupdater.h"
#include "common/loader/screen.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "common/tutorialmanager.h"
#include "controls/dialog.h"
#include "controls/notification.h"
#include "gfx/gfxrenderer.h"
#include "shell/appmodes.h"
#include "shell/splash.h"
#include "tournament/tournamenthost.h"
#include "ui/dialogsmanager.h"
#include "ui/progressbar.h"
#include "ui/tooltip.h"

namespace
{
    // A mode without a screen gets an opaque black clear instead, so callers need no null check of
    // their own.
    void drawScreen(int mode)
    {
        if (cScreen* screen = getModeScreen(mode))
            screen->draw();
        else
            gfxRenderer::getInstance()->clear(0.0f, 0.0f, 0.0f, 1.0f);
    }

    void drawMode(gfxRenderer& renderer)
    {
        switch (appMode)
        {
        case kModeSplash:
            renderer.clear(0.0f, 0.0f, 0.0f, 1.0f);
            if (cSplash* splash = getSplash())
                splash->draw();
            break;
        case kModeMainMenu:
            drawScreen(kModeMainMenu);
            if (cDialog* sorry = getSorryDialog())
                sorry->draw();
            break;
        case kModeSelection:
        case kModeMission:
            drawScreen(appMode);
            break;
        // Only the screen behind the shop is drawn here. A background mode other than mission or
        // selection draws nothing, not even a clear.
        case kModeShop:
            // The shop itself is a dialog of the dialogs manager.
            if (getModeLinks().shopBackgroundMode == kModeMission)
                drawScreen(kModeMission);
            else if (getModeLinks().shopBackgroundMode == kModeSelection)
                drawScreen(kModeSelection);
            break;
        // The screen to return to is drawn first, so that the options screen lands on top of it.
        case kModeOptions:
            if (getModeLinks().optionsReturnMode == kModeMission)
                drawScreen(kModeMission);
            else if (getModeLinks().optionsReturnMode == kModeMainMenu)
                drawScreen(kModeMainMenu);
            drawScreen(kModeOptions);
            break;
        default:
            break;
        }
    }
}

// Paints back to front: what is drawn later covers what came before, so the order of the calls is
// the stacking order.
void renderFrame()
{
    // Leaves before beginScene, so a paused frame opens no scene that would need closing.
    if (getShellFlags().globalPause)
        return;
    followDisplaySize();
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->beginScene();
    const bool fullscreenDialog = g_dialogsManager && g_dialogsManager->hasFullscreen();
    // While an updater exists it has the frame to itself: no screen, dialog or exit confirmation
    // is drawn. This early return needs its own endScene to match the beginScene above.
    if (cResourceUpdater* updater = getResourceUpdater())
    {
        updater->draw();
        renderer->endScene();
        return;
    }
    if (modeLoadState == kLoadLoading)
    {
        renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
        if (cProgressBar* bar = getLoadingProgressBar())
            bar->render();
    }
    else if (modeLoadState == kLoadReady)
    {
        // A fullscreen dialog replaces the mode's drawing, but the dialogs manager and the
        // overlays below still run.
        if (!fullscreenDialog)
            drawMode(*renderer);
        if (g_dialogsManager)
            g_dialogsManager->render();
        drawTournamentNotices();
        // Notifications are held back during the splash; the other overlays have no such
        // condition.
        if (appMode != kModeSplash)
            if (cNotification* notification = getNotification())
                notification->draw();
        if (cGameState* state = getGameState())
            if (cTutorialManager* tutorials = state->getTutorialManager())
                tutorials->draw();
        if (cToolTip* toolTip = getToolTip())
            toolTip->draw();
        if (cDialog* addStars = getAddStarsDialog())
            addStars->draw();
    }
    // Stands outside the load state branches, so the confirmation also appears over the loading
    // bar, and above every other overlay.
    if (cDialog* confirmation = getExitConfirmation())
        confirmation->draw();
    renderer->endScene();
}
