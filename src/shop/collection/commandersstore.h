// The player's commanders as the game state holds them: the store with its in-battle lists, and
// the temporary roster rebuilt around a mission. Only what the game state needs exists so far;
// the lists stay empty until the commanders are read from the profile.
#pragma once

#include "shop/collection/commander.h"

#include <vector>

class cFriendInfo;

class cCommandersStore
{
public:
    // Reads the commanders of the profile (none are kept yet).
    void loadCommanders() {}
    // Writes the commanders into the profile (none are kept yet).
    void saveCommanders() {}
    // Empties the three in-battle lists, writes their counts 0 and saves the game state.
    void clearBattleLists();
    // Empties every list.
    void clearAll();

    // The friends-in-game store's handlers: a friend joined or left (nothing to do yet).
    static void onFriendAdded(const cFriendInfo& info, void* context);
    static void onFriendRemoved(const cFriendInfo& info, void* context);

    const std::vector<cCommander>& getCommanders() const { return m_commanders; }
    const std::vector<cCommander>& getAssignedInBattle() const { return m_assignedInBattle; }

private:
    std::vector<cCommander> m_commanders;
    std::vector<cCommander> m_assignedInBattle;
    std::vector<cCommander> m_soldInBattle;
    std::vector<cCommander> m_destroyedInBattle;
};

// A temporary roster of commanders built around a mission start and the game state's load.
struct sCommandersRoster
{
    // Rebuilds the roster from the game state (nothing to rebuild yet).
    void rebuild() {}
};
