// The callbacks through which the engine drives the game: start and finish, the window going to
// the background, typed keys, the close request and the exit confirmation, the no-network and
// windowed-mode notices, the global pause and the profile reload.
#pragma once

#include <cstdint>

// The engine's start callback: registers the game's frame, pause, close and key handlers, the
// resource updater's factory, the HTTP transport and the two notices. True.
bool onInit(uint32_t userData = 0);
// The engine's finish callback: saves the game state and deletes the screens and managers in
// their fixed order; what does not exist is skipped. True.
bool onDeinit(uint32_t userData = 0);
// The frame logic's activate callback: reports the pause, then onPause.
void onAppPaused(bool paused);
// Pauses (true) or resumes the game: the pending click goes, the mission pauses, the game state
// is saved and the pause signal emitted.
void onPause(bool paused);
// The frame logic's close callback: the next frame outside the splash reloads the profile.
void requestProfileReload();
// The input device's key handler: hands the key to the developer hook when one is installed.
void onKeyDown(uint32_t virtualKey, void* instance);

// Developer tools that the program installs above the shell: a key-down hook that sees every
// key in any mode, and their clean-up, run by onDeinit before the dialogs manager goes.
struct sDeveloperHooks
{
    void (*keyDown)(uint32_t virtualKey) = nullptr;
    void (*shutdown)() = nullptr;
};
void setDeveloperHooks(const sDeveloperHooks& hooks);
// The window's close request and the back key of the main menu: opens the exit confirmation
// (once); without a ready renderer the game quits at once.
void showExitConfirmation();
// The engine's windowed-mode callback: the notice that the game cannot leave full screen.
void onWindowedNotAvailable();
// Stops (true) or resumes every update and drawing of the game.
void setGlobalPause(bool on);
// Reloads the game state from the current profile (after the profile store was replaced).
void onReloadProfile();
// Opens the compensation notice "common/sorrydlg.xml" (replacing an open one); the main menu
// pays it out when it closes.
void showSorryDialog();
// Sets the windowed-mode notice flag.
void setWindowedNoticeShown(bool shown);

// The handler of the engine's no-network signal.
class cNoNetworkConnectionHandler
{
public:
    // Shows the no-network message.
    void onNoNetwork(uint32_t userValue);
};
