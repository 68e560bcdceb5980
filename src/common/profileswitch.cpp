// Leaving one profile and opening another: the holders of a profile's state are told both.
#include "common/profileswitch.h"

#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/shellservices.h"

#include "debug.h"
#include "logic/profile.h"
#include "signals.h"

#include <utility>

cSignal0& getProfileClosingSignal()
{
    static cSignal0 signal;
    return signal;
}

cSignal0& getProfileOpenedSignal()
{
    static cSignal0 signal;
    return signal;
}

void reloadProgress()
{
    if (cGameState* state = getGameState())
        state->load();
    reloadHierarchyLevels();
}

bool saveClosingProfile()
{
    getProfileClosingSignal().emit();
    cGameState* state = getGameState();
    if (!state)
        return true;
    const bool written = state->save();
    if (!written)
        Engine::debugLog("(EE) The profile being left was not saved; the switch goes on");
    return written;
}

void replaceProfileObject(std::string name)
{
    delete Engine::cProfile::getInstance();
    new Engine::cProfile(name.c_str());
}

void announceProfileOpened()
{
    reloadProgress();
    getProfileOpenedSignal().emit();
    onProfileSwitched();
}

void switchProfile(std::string name)
{
    saveClosingProfile();
    replaceProfileObject(std::move(name));
    announceProfileOpened();
}
