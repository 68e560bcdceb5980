// The first start of a profile.
#include "common/firststart.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "debug.h"

#include <cstdio>

bool initFirstStart()
{
    cGameState* state = getGameState();
    if (!state || state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0) != 0)
        return false;
    state->setInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 1);
    char name[64];
    std::snprintf(name, sizeof(name), getProfileKeyName(kKeyMissionReplay), 0, 0);
    state->setInt(name, 1);
    // Supplies are unlocked by the supplies control, which the game does not have yet.
    Engine::debugLog("(II) initFirstStart: supplies 0 to 5 are not unlocked (no supplies control yet)");
    return false;
}
