// The first start of a profile.
#include "shell/firststart.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "controls/suppliescontrol.h"

#include <cstdio>

// The started mark also guards the rest: once it is non-zero, the replay mark and the supplies are
// not touched again.
bool initFirstStart()
{
    cGameState* state = getGameState();
    if (!state || state->getInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 0) != 0)
        return false;
    state->setInt(getProfileKeyName(kKeyNotFirstTimeGameStarted), 1);
    char name[64];
    // The key name is itself a format; the zeros are world and mission.
    std::snprintf(name, sizeof(name), getProfileKeyName(kKeyMissionReplay), 0, 0);
    state->setInt(name, 1);
    for (int kind = 0; kind <= 5; ++kind)
        unlockSupply(kind);
    return false;
}
