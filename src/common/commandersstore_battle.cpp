// The commanders store's battle lists: the snapshot taken when a battle starts, the commanders
// of towers sold or destroyed during it, their return to the collection at its end, and the
// resume or undo of a battle the program was closed in.
#include "common/commandersstore.h"

#include "common/commanderlists.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"

#include <algorithm>

namespace
{
    // Appends a commander to a battle list and its profile values: the text under the next index
    // and the count one more.
    void appendToBattleList(cGameState& state, int countKey, int itemKey, std::vector<cCommander>& list,
                            const cCommander& commander)
    {
        // Below the readers' bound, so that the entry is read back and the count never overflows.
        const int count = state.getIntWithin(getProfileKeyName(countKey), 0, 0, kMaxCommanderListEntries - 1);
        state.setString(formatProfileKey1(itemKey, count), commander.toText().c_str());
        state.setInt(getProfileKeyName(countKey), count + 1);
        list.push_back(commander);
    }
}

void cCommandersStore::settleBattleLists(cGameState& state) const
{
    // The lists are written whole, not just counted: an entry dropped as unreadable must not
    // leave the count pointing at a key it no longer covers.
    writeCommanderList(state, kKeyCommandersAssignedInBattleCount, kKeyCommanderAssignedInBattle, m_assignedInBattle);
    writeCommanderList(state, kKeyCommandersSoldInBattleCount, kKeyCommanderSoldInBattle, m_soldInBattle);
    writeCommanderList(state, kKeyCommandersDestroyedInBattleCount, kKeyCommanderDestroyedInBattle, m_destroyedInBattle);
    state.setInt(getProfileKeyName(kKeyCommandersAssignedInBattleSave), 0);
    state.save();
}

void cCommandersStore::startBattle()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    state->setInt(getProfileKeyName(kKeyCommandersAssignedInBattleSave), 1);
    m_assignedInBattle = m_commanders;
    // Written with the rest of the start, which one save stores whole.
    writeCommanderList(*state, kKeyCommandersAssignedInBattleCount, kKeyCommanderAssignedInBattle, m_assignedInBattle);
    m_soldInBattle.clear();
    state->setInt(getProfileKeyName(kKeyCommandersSoldInBattleCount), 0);
    m_destroyedInBattle.clear();
    state->setInt(getProfileKeyName(kKeyCommandersDestroyedInBattleCount), 0);
    state->save();
}

void cCommandersStore::saveAssignedInBattle()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    writeCommanderList(*state, kKeyCommandersAssignedInBattleCount, kKeyCommanderAssignedInBattle, m_assignedInBattle);
    state->save();
}

void cCommandersStore::addSoldInBattle(const cCommander* commander)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    if (commander && commander->m_kind != 0)
        appendToBattleList(*state, kKeyCommandersSoldInBattleCount, kKeyCommanderSoldInBattle, m_soldInBattle, *commander);
    state->save();
}

void cCommandersStore::setDestroyedInBattle(const cCommander* commander, const bool* remove)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    if (commander && commander->m_kind != 0)
    {
        if (remove && *remove)
        {
            std::erase(m_destroyedInBattle, *commander);
            writeCommanderList(*state, kKeyCommandersDestroyedInBattleCount, kKeyCommanderDestroyedInBattle, m_destroyedInBattle);
        }
        else
            appendToBattleList(*state, kKeyCommandersDestroyedInBattleCount, kKeyCommanderDestroyedInBattle,
                               m_destroyedInBattle, *commander);
    }
    state->save();
}

void cCommandersStore::returnSoldCommanders()
{
    returnBattleList(m_soldInBattle, kKeyCommandersSoldInBattleCount);
}

void cCommandersStore::returnDestroyedCommanders()
{
    returnBattleList(m_destroyedInBattle, kKeyCommandersDestroyedInBattleCount);
}

void cCommandersStore::returnBattleList(std::vector<cCommander>& list, int countKey)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    for (const cCommander& commander : list)
        putBack(commander);
    list.clear();
    state->setInt(getProfileKeyName(countKey), 0);
    state->setInt(getProfileKeyName(kKeyCommandersAdditional), static_cast<int>(m_commanders.size()));
}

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

void cCommandersStore::reloadBattleLists()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    m_soldInBattle.clear();
    readCommanderList(*state, kKeyCommandersSoldInBattleCount, kKeyCommanderSoldInBattle, m_soldInBattle);
    m_destroyedInBattle.clear();
    readCommanderList(*state, kKeyCommandersDestroyedInBattleCount, kKeyCommanderDestroyedInBattle, m_destroyedInBattle);
    readCommanderList(*state, kKeyCommandersAssignedInBattleCount, kKeyCommanderAssignedInBattle, m_assignedInBattle);
    settleBattleLists(*state);
}

void cCommandersStore::restoreAssignedInBattle()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    if (state->getInt(getProfileKeyName(kKeyCommandersAssignedInBattleSave), 0) == 1)
    {
        m_assignedInBattle.clear();
        readCommanderList(*state, kKeyCommandersAssignedInBattleCount, kKeyCommanderAssignedInBattle, m_assignedInBattle);
        for (const cCommander& commander : m_assignedInBattle)
            putBack(commander);
        state->setInt(getProfileKeyName(kKeyCommandersAdditional), static_cast<int>(m_commanders.size()));
    }
    settleBattleLists(*state);
}
