// Leaving one profile and opening another: the holders of a profile's state are told both.
#include "common/profileswitch.h"

#include "common/eventsaccess.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/missionsave.h"
#include "common/savefailures.h"
#include "common/shellservices.h"

#include "debug.h"
#include "logic/profile.h"
#include "signals.h"

#include <utility>

namespace
{
    // Without the message file's text the player is still told, in plain English.
    const wchar_t* const kRestartKeptNotice =
        L"The game was not restarted: the list of profiles cannot be saved into %s. Your progress is kept as it was.";
}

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
    // The records queued for the profile being left (posted by the holders just now or earlier in
    // this frame) are delivered and written into its events file: the next profile's load of the
    // store would drop them.
    if (iEventsStore* events = getEventsStoreAccess())
        events->flushPending(true);
    cGameState* state = getGameState();
    if (!state)
        return true;
    const bool written = state->save();
    if (!written)
        Engine::debugLog("(EE) The profile being left was not saved; the switch goes on");
    return written;
}

void reportUnwrittenList()
{
    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    cGameState* state = getGameState();
    if (!profile || !state || !profile->hasUnwrittenList())
        return;
    Engine::debugLog("(EE) The profile list was not written: %s", Engine::getErrorString().c_str());
    state->getSaveFailures().report(cSaveFailures::kProfileFiles, false, Engine::cProfile::getProfilesFolder());
}

void replaceProfileObject(std::string name)
{
    delete Engine::cProfile::getInstance();
    new Engine::cProfile(name.c_str());
    reportUnwrittenList();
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

namespace
{
    void reportRestartKept(cGameState& state)
    {
        state.getSaveFailures().reportUndone(cSaveFailures::kProfileFiles, Engine::cProfile::getProfilesFolder() + "profiles.xml",
                                             "restartkept", kRestartKeptNotice);
    }
}

bool restartOpenProfile()
{
    cGameState* state = getGameState();
    if (!state)
        return false;
    // Whether the list can record the profile made anew is found before anything is closed or
    // reset: a profile kept leaves the running battle, its banners and every holder as they stood.
    if (Engine::cProfile* profile = Engine::cProfile::getInstance(); profile && !profile->rewriteProfileList())
    {
        Engine::debugLog("(EE) '%s' not started over: the profile list cannot be written (%s); nothing is changed", profile->getName().c_str(),
                         Engine::getErrorString().c_str());
        reportRestartKept(*state);
        return false;
    }
    saveClosingProfile();
    const bool madeAnew = state->resetProfile();
    if (madeAnew)
        deleteMissionSave();
    else
        reportRestartKept(*state);
    announceProfileOpened();
    return madeAnew;
}
