// Reading the progress again after the open profile changed.
#include "common/profileswitch.h"

#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/shellservices.h"

#include "logic/profile.h"

void reloadProgress()
{
    if (cGameState* state = getGameState())
        state->load();
    reloadHierarchyLevels();
}

void switchProfile(std::string name)
{
    delete Engine::cProfile::getInstance();
    new Engine::cProfile(name.c_str());
    reloadProgress();
    onProfileSwitched();
}
