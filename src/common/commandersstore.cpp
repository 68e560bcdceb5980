// The commanders store's collection: lookups, insert and remove, its profile values, and the
// friends-in-game handlers that give a joining friend a commander (one listed again keeps its
// own) and take a removed one's away.
#include "common/commandersstore.h"

#include "common/commanderlists.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/profilekeys.h"

namespace
{
    // Whether a hero tower of the deck or of the hero collection carries a commander of the owner.
    bool heroTowerCarriesCommanderOf(cGameState& state, const std::string& fuid)
    {
        for (const auto& [slot, tower] : state.getSlotHeroTowers())
            if (tower.m_commander.isOwnedBy(fuid))
                return true;
        for (int i = 0; i < state.getCollectionHeroTowersCount(); ++i)
            if (const cHeroTowerProperties* tower = state.getCollectionHeroTower(i); tower && tower->m_commander.isOwnedBy(fuid))
                return true;
        return false;
    }
}

const cCommander* cCommandersStore::getCommander(const unsigned* index) const
{
    return index && *index < m_commanders.size() ? &m_commanders[*index] : nullptr;
}

unsigned cCommandersStore::findCommander(const cFriendInfo* owner) const
{
    if (!owner)
        return getCommanderCount();
    if (!m_ownersIndexed)
    {
        m_firstOfOwner.clear();
        for (size_t i = 0; i < m_commanders.size(); ++i)
            m_firstOfOwner.emplace(m_commanders[i].m_owner.m_fuid, static_cast<unsigned>(i));
        m_ownersIndexed = true;
    }
    const auto found = m_firstOfOwner.find(owner->m_fuid);
    return found == m_firstOfOwner.end() ? getCommanderCount() : found->second;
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
    const size_t at = *index;
    m_commanders.insert(m_commanders.begin() + static_cast<std::ptrdiff_t>(at), commander);
    if (at + 1 < m_commanders.size())
        m_ownersIndexed = false;
    else if (m_ownersIndexed)
        m_firstOfOwner.emplace(commander.m_owner.m_fuid, static_cast<unsigned>(at));
    writeFrom(at);
}

void cCommandersStore::removeCommander(const unsigned* index)
{
    cGameState* state = getGameState();
    if (!state || !index || *index >= m_commanders.size())
        return;
    state->deleteString(formatProfileKey1(kKeyCommander, static_cast<int>(m_commanders.size()) - 1));
    m_commanders.erase(m_commanders.begin() + *index);
    m_ownersIndexed = false;
    writeFrom(*index);
}

void cCommandersStore::putBack(const cCommander& commander)
{
    const unsigned at = findCommander(&commander.m_owner);
    if (at < m_commanders.size())
        m_commanders[at] = commander;
    else
    {
        m_commanders.push_back(commander);
        m_firstOfOwner.emplace(commander.m_owner.m_fuid, at);
    }
    m_valuesWritten = false;
}

void cCommandersStore::saveCommanders()
{
    if (cGameState* state = getGameState())
    {
        writeCommanderList(*state, kKeyCommandersCount, kKeyCommander, m_commanders);
        m_valuesWritten = true;
    }
}

void cCommandersStore::writeFrom(size_t index)
{
    cGameState* state = getGameState();
    if (!state)
    {
        // A change made while no profile could take it.
        m_valuesWritten = false;
        return;
    }
    if (m_valuesWritten)
        writeCommanderList(*state, kKeyCommandersCount, kKeyCommander, m_commanders, index);
    else
        saveCommanders();
}

void cCommandersStore::loadCommanders()
{
    if (const cGameState* state = getGameState())
    {
        readCommanderList(*state, kKeyCommandersCount, kKeyCommander, m_commanders);
        // Texts left out (unreadable, or absent below the count) leave the keys unlike the list.
        m_valuesWritten = false;
        m_ownersIndexed = false;
    }
}

void cCommandersStore::reloadCommanders()
{
    if (!getGameState())
        return;
    m_commanders.clear();
    m_firstOfOwner.clear();
    loadCommanders();
}

void cCommandersStore::clearAll()
{
    m_commanders.clear();
    m_firstOfOwner.clear();
    m_ownersIndexed = true;
    m_valuesWritten = false;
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
    cGameState* state = getGameState();
    // A friend listed again (one who dropped out of a friends list and came back) keeps the
    // commander it has, in the collection or in a hero tower: its experience and the skills paid
    // for stay.
    if (findCommander(&info) < getCommanderCount() || heroTowerCarriesCommanderOf(*state, info.m_fuid))
        return;
    // Without a bots store no new commander can be made.
    if (!cBotsStore::getInstance())
        return;
    const unsigned index = getCommanderCount();
    cCommander commander(&info);
    if (m_applyBotStartValues)
        commander.applyBotStartValues(stripUidPrefix(info.m_fuid));
    insertCommander(&index, commander);
    state->addInt(getProfileKeyName(kKeyCommandersAdditional), 1);
    m_commanderAdded.emit();
}

void cCommandersStore::removeFriendCommander(const cFriendInfo& info)
{
    cGameState* state = getGameState();
    const unsigned index = findCommander(&info);
    if (index >= getCommanderCount())
        return;
    removeCommander(&index);
    state->addInt(getProfileKeyName(kKeyCommandersAdditional), -1);
    m_commanderRemoved.emit();
}
