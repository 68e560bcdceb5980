// The commanders store's collection: lookups, insert and remove, its profile values, and the
// friends-in-game handlers that give a joining friend a commander and take a leaving one's away.
#include "common/commandersstore.h"

#include "common/commanderlists.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"

cCommander* cCommandersStore::getCommander(const unsigned* index)
{
    return index && *index < m_commanders.size() ? &m_commanders[*index] : nullptr;
}

unsigned cCommandersStore::findCommander(const cFriendInfo* owner) const
{
    if (owner)
        for (size_t i = 0; i < m_commanders.size(); ++i)
            if (m_commanders[i].m_owner.equals(*owner))
                return static_cast<unsigned>(i);
    return getCommanderCount();
}

std::vector<cCommander> cCommandersStore::getAssignedInBattle() const
{
    const cGameState* state = getGameState();
    if (!state)
        return {};
    if (state->getInt(getProfileKeyName(kKeyCommandersAssignedInBattleSave), 0) != 1)
        return m_assignedInBattle;
    std::vector<cCommander> saved;
    readCommanderList(*state, kKeyCommandersAssignedInBattleCount, kKeyCommanderAssignedInBattle, saved);
    return saved;
}

void cCommandersStore::insertCommander(const unsigned* index, const cCommander& commander)
{
    // A kind-0 entry would be counted but never written, and an old text would come back.
    if (!index || *index > m_commanders.size() || commander.m_kind == 0)
        return;
    m_commanders.insert(m_commanders.begin() + *index, commander);
    saveCommanders();
}

void cCommandersStore::removeCommander(const unsigned* index)
{
    cGameState* state = getGameState();
    if (!state || !index || *index >= m_commanders.size())
        return;
    state->deleteString(formatProfileKey1(kKeyCommander, static_cast<int>(m_commanders.size()) - 1));
    m_commanders.erase(m_commanders.begin() + *index);
    saveCommanders();
}

void cCommandersStore::saveCommanders()
{
    if (cGameState* state = getGameState())
        writeCommanderList(*state, kKeyCommandersCount, kKeyCommander, m_commanders);
}

void cCommandersStore::loadCommanders()
{
    if (const cGameState* state = getGameState())
        readCommanderList(*state, kKeyCommandersCount, kKeyCommander, m_commanders);
}

void cCommandersStore::clearAll()
{
    m_commanders.clear();
    m_assignedInBattle.clear();
    m_soldInBattle.clear();
    m_destroyedInBattle.clear();
}

void cCommandersStore::onFriendAdded(const cFriendInfo& info, void* context)
{
    if (context && getGameState())
        static_cast<cCommandersStore*>(context)->addFriendCommander(info);
}

void cCommandersStore::onFriendRemoved(const cFriendInfo& info, void* context)
{
    if (context && getGameState())
        static_cast<cCommandersStore*>(context)->removeFriendCommander(info);
}

void cCommandersStore::addFriendCommander(const cFriendInfo& info)
{
    // Without a bots store no new commander can be made: the friend keeps the one it has.
    if (!cBotsStore::getInstance())
        return;
    cGameState* state = getGameState();
    const char* additional = getProfileKeyName(kKeyCommandersAdditional);
    const int shown = state->getInt(additional, 0);
    const unsigned index = findCommander(&info);
    int kept = shown;
    if (index < getCommanderCount())
    {
        removeCommander(&index);
        kept = shown - 1;
    }
    cCommander commander(&info);
    if (m_applyBotStartValues)
        commander.applyBotStartValues(stripUidPrefix(info.m_fuid));
    insertCommander(&index, commander);
    state->setInt(additional, kept + 1);
    m_commanderAdded.emit();
}

void cCommandersStore::removeFriendCommander(const cFriendInfo& info)
{
    cGameState* state = getGameState();
    const char* additional = getProfileKeyName(kKeyCommandersAdditional);
    const int shown = state->getInt(additional, 0);
    const unsigned index = findCommander(&info);
    if (index >= getCommanderCount())
        return;
    removeCommander(&index);
    state->setInt(additional, shown - 1);
    m_commanderRemoved.emit();
}
