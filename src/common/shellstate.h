// The application shell's process-wide state: the current mode and its loading state, the
// frame's flags (profile reload, global pause, renderer ready, windowed-mode notice), the exit
// confirmation, and the screens of the six modes with the values the shell hands between them.
#pragma once

class cDialog;
class cScreen;
class cSplash;

// Application modes.
enum eAppMode
{
    kModeNone = -1,
    kModeSplash = 0,
    kModeMainMenu = 1,
    kModeSelection = 2,
    kModeMission = 3,
    kModeShop = 4,
    kModeOptions = 5,
};

// Loading states of the current mode.
enum eModeLoadState
{
    kLoadNotStarted = 0,
    kLoadReady = 1,
    kLoadLoading = 2,
};

// The current mode (-1 before the first switch) and its loading state.
extern int appMode;
extern int modeLoadState;

struct sShellFlags
{
    // Set by requestProfileReload; the next frame outside the splash reloads the profile.
    bool reloadProfile = false;
    // While set nothing is updated or drawn.
    bool globalPause = false;
    // The last sprite-renderer initialisation succeeded.
    bool rendererReady = false;
    // Set while the windowed-mode notice is open.
    bool windowedNotice = false;
};
sShellFlags& getShellFlags();

// The exit confirmation, or null when none is open.
cDialog* getExitConfirmation();
void setExitConfirmation(cDialog* dialog);
// The compensation notice of the main menu, or null.
cDialog* getSorryDialog();
void setSorryDialog(cDialog* dialog);
// The message about stars added (made by the staged initialisation, shown by whoever adds
// stars), or null; while shown it takes the frame's input before the screens.
cDialog* getAddStarsDialog();
void setAddStarsDialog(cDialog* dialog);

// The splash screen, or null once mode 0 was left.
cSplash* getSplash();
void setSplash(cSplash* splash);
// The screen of a mode 1-5, or null while it has none (its issue has not built it, or the
// shell deleted it); the splash is not among them.
cScreen* getModeScreen(int mode);
// Installs the screen of a mode 1-5 (null clears it); the shell owns it and deletes it at
// shut-down. Another mode number does nothing.
void setModeScreen(int mode, cScreen* screen);

// Values the shell hands to the screens it switches to.
struct sModeLinks
{
    // The selection screen's sub-mode on entry: 1 worlds, 2 missions.
    int selectionStartMode = 1;
    // What the shop draws behind it: 2 the selection screen, 3 the mission.
    int shopBackgroundMode = 2;
    bool shopAfterMission = false;
    // The options screen was opened from the mission, and the mode it returns to (1 or 3).
    bool optionsFromMission = false;
    int optionsReturnMode = 1;
};
sModeLinks& getModeLinks();

// The shell's mode switch (setAppMode and unloadMode of shell/appmodes.h) for the screens and
// dialogs below the shell: the program installs it at start-up. Without it a request is traced
// and nothing changes.
struct sAppModeSwitch
{
    void (*setAppMode)(int mode, bool releaseOld) = nullptr;
    void (*unloadMode)(int mode) = nullptr;
};
void installAppModeSwitch(const sAppModeSwitch& modeSwitch);
void switchAppMode(int mode, bool releaseOld);
void unloadAppMode(int mode);

// Traces the text once per run: a call site whose object the shell does not have says so
// instead of doing nothing in silence.
void traceMissingPiece(const char* text);

// Puts every value of this file back to its start (the screens are not deleted; the mode switch
// stays installed).
void resetShellState();
