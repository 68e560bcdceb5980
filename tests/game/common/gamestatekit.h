// Ending a test's global game state the way a new run of the program would find things: the
// state unset and deleted, the profile closed without writing it, and the property values,
// profile hooks, hierarchies, world table and configuration forgotten.
#pragma once

#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/worldtable.h"

#include "logic/profile.h"
#include "logic/properties.h"

#include <memory>

namespace gamestatetest
{
    inline void endGameState(std::unique_ptr<cGameState>& state)
    {
        setGameState(nullptr);
        state.reset();
        if (Engine::cProfile* profile = Engine::cProfile::getInstance())
        {
            profile->setReadOnly(true);
            delete profile;
        }
        Engine::cProperties::clearAllValues();
        Engine::cProfile::setStartingValuesHook(nullptr);
        Engine::cProfile::setDamagedProfileHook(nullptr);
        clearHierarchies();
        clearWorldTable();
        delete cGameConfig::getInstance();
    }
}
