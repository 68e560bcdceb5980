// The shell's process-wide state.
#include "common/shellstate.h"

#include "debug.h"

#include <set>
#include <string>

// Keeps the shell's current mode, flags, dialogs and screens as plain globals behind accessors,
// without owning the objects pointed to. Mode changes asked for here are passed on to the
// functions given to installAppModeSwitch, which lets code below the shell request a switch
// without depending on it. The setters only store a pointer, so deleting the previous object is
// left to the caller.
int appMode = kModeNone;
int modeLoadState = kLoadNotStarted;

namespace
{
    sShellFlags s_flags;
    sModeLinks s_links;
    cDialog* s_exitConfirmation = nullptr;
    cDialog* s_sorryDialog = nullptr;
    cDialog* s_addStarsDialog = nullptr;
    cSplash* s_splash = nullptr;
    // Indexed directly by mode number; slot 0 stays null because the splash is held in s_splash.
    cScreen* s_screens[6] = {};
    std::set<std::string> s_tracedPieces;
    sAppModeSwitch s_modeSwitch;
}

void installAppModeSwitch(const sAppModeSwitch& modeSwitch)
{
    s_modeSwitch = modeSwitch;
}

void switchAppMode(int mode, bool releaseOld)
{
    // The two function pointers are tested separately, so a switch with only one of them set still
    // serves that one.
    if (s_modeSwitch.setAppMode)
        s_modeSwitch.setAppMode(mode, releaseOld);
    else
        Engine::debugLog("(WW) No mode switch is installed; mode %d is not entered", mode);
}

void unloadAppMode(int mode)
{
    if (s_modeSwitch.unloadMode)
        s_modeSwitch.unloadMode(mode);
    else
        Engine::debugLog("(WW) No mode switch is installed; mode %d is not unloaded", mode);
}

void traceMissingPiece(const char* text)
{
    // The second member of insert's result is true only for a text not yet in the set, which
    // limits each text to one trace.
    if (s_tracedPieces.insert(text).second)
        Engine::debugLog("(II) %s", text);
}

sShellFlags& getShellFlags()
{
    return s_flags;
}

cDialog* getExitConfirmation()
{
    return s_exitConfirmation;
}

void setExitConfirmation(cDialog* dialog)
{
    s_exitConfirmation = dialog;
}

cDialog* getSorryDialog()
{
    return s_sorryDialog;
}

void setSorryDialog(cDialog* dialog)
{
    s_sorryDialog = dialog;
}

cDialog* getAddStarsDialog()
{
    return s_addStarsDialog;
}

void setAddStarsDialog(cDialog* dialog)
{
    s_addStarsDialog = dialog;
}

cSplash* getSplash()
{
    return s_splash;
}

void setSplash(cSplash* splash)
{
    s_splash = splash;
}

cScreen* getModeScreen(int mode)
{
    // The range check keeps -1 and other foreign numbers from indexing outside the array.
    return mode >= kModeMainMenu && mode <= kModeOptions ? s_screens[mode] : nullptr;
}

void setModeScreen(int mode, cScreen* screen)
{
    if (mode >= kModeMainMenu && mode <= kModeOptions)
        s_screens[mode] = screen;
}

sModeLinks& getModeLinks()
{
    return s_links;
}

// Deletes nothing, so owners must have released their objects or still hold pointers of their own.
// The set of traced texts survives as well, so a text traced before the reset is not traced again.
void resetShellState()
{
    appMode = kModeNone;
    modeLoadState = kLoadNotStarted;
    s_flags = sShellFlags();
    s_links = sModeLinks();
    s_exitConfirmation = nullptr;
    s_sorryDialog = nullptr;
    s_addStarsDialog = nullptr;
    s_splash = nullptr;
    // The reference to the pointer is needed to clear the array's slots instead of a copy.
    for (cScreen*& screen : s_screens)
        screen = nullptr;
}
