// The commanders store's list handling.
#include "shop/collection/commandersstore.h"

#include "common/gamestate.h"
#include "common/profilekeys.h"

// Empties the store's lists in memory. Clearing the in-battle lists also writes their three counts
// as 0 into the game state and saves it, when there is one; the full clear changes memory alone.
// Friend events change nothing here.
void cCommandersStore::clearBattleLists()
{
    m_assignedInBattle.clear();
    m_soldInBattle.clear();
    m_destroyedInBattle.clear();
    if (cGameState* state = getGameState())
    {
        for (int key : {kKeyCommandersAssignedInBattleCount, kKeyCommandersSoldInBattleCount, kKeyCommandersDestroyedInBattleCount})
            state->setInt(getProfileKeyName(key), 0);
        state->save();
    }
}

void cCommandersStore::clearAll()
{
    m_commanders.clear();
    m_assignedInBattle.clear();
    m_soldInBattle.clear();
    m_destroyedInBattle.clear();
}

void cCommandersStore::onFriendAdded(const cFriendInfo&, void*)
{
}

void cCommandersStore::onFriendRemoved(const cFriendInfo&, void*)
{
}
