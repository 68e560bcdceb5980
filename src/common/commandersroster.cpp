// The commanders roster: every owner's commander kept once across the collection, the deck and
// the hero collection, written back into the profile, and the one-time repair of old profiles.
#include "common/commandersroster.h"

#include "common/commanderlists.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"

#include "logic/profile.h"

#include <algorithm>

namespace
{
    // Commander texts beyond the written count that are deleted (their "DEL_" copies stay).
    constexpr int kStaleCommanderKeys = 100;

    using Sourced = std::vector<std::pair<int, cCommander>>;

    // Removes the entry with the tag, the experience and the owner of the commander; false when
    // there is none.
    bool takeMatch(Sourced& sourced, int tag, const cCommander& commander)
    {
        auto it = std::find_if(sourced.begin(), sourced.end(), [&](const std::pair<int, cCommander>& entry) {
            return entry.first == tag && entry.second.m_experience == commander.m_experience && entry.second == commander;
        });
        if (it == sourced.end())
            return false;
        sourced.erase(it);
        return true;
    }

    // A tower's commander without its match in the sourced list lost to a better copy elsewhere
    // and is emptied.
    void settleCommander(Sourced& sourced, int tag, cHeroTowerProperties& tower)
    {
        if (tower.m_commander.m_kind != 0 && !takeMatch(sourced, tag, tower.m_commander))
            tower.m_commander = cCommander();
    }
}

void sCommandersRoster::rebuild()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    m_commanders.clear();
    m_friends.clear();
    m_slotHeroTowers.clear();
    m_collectionHeroTowers.clear();
    m_sourcedCommanders.clear();

    readSources();
    keepBestOfEachOwner();
    const int written = writeCommanders();
    repairOnce(written);
    writeHeroTowers();
    if (Engine::cProfile* profile = Engine::cProfile::getInstance())
        profile->save();
}

void sCommandersRoster::readSources()
{
    const cGameState& state = *getGameState();
    readFriendsInGame(state, m_friends);
    const int friends = std::clamp(state.getInt(getProfileKeyName(kKeyFriendsInGameCount), 0), 0, kMaxFriendsInGame);
    for (int i = 0; i < friends + kStaleCommanderKeys; ++i)
    {
        cCommander commander;
        if (!readCommanderValue(state, formatProfileKey1(kKeyCommander, i), commander))
            continue;
        m_commanders.push_back(commander);
        m_sourcedCommanders.emplace_back(kFromCommanders, commander);
    }

    // Slot ids by the game state's own rule, so that towers sharing an id are all kept.
    state.readSlotHeroTowers(m_slotHeroTowers);
    for (const auto& [id, tower] : m_slotHeroTowers)
        if (tower.m_commander.m_kind != 0)
            m_sourcedCommanders.emplace_back(kFromDeckSlots, tower.m_commander);

    // Read reversed; their commanders are taken in the profile's order.
    state.readCollectionHeroTowers(m_collectionHeroTowers);
    for (auto it = m_collectionHeroTowers.rbegin(); it != m_collectionHeroTowers.rend(); ++it)
        if (it->m_commander.m_kind != 0)
            m_sourcedCommanders.emplace_back(kFromHeroCollection, it->m_commander);
}

void sCommandersRoster::keepBestOfEachOwner()
{
    // An entry stays when no entry of its owner has more experience, nor as much and comes first.
    Sourced kept;
    for (size_t i = 0; i < m_sourcedCommanders.size(); ++i)
    {
        const cCommander& entry = m_sourcedCommanders[i].second;
        bool beaten = false;
        for (size_t j = 0; j < m_sourcedCommanders.size() && !beaten; ++j)
        {
            const cCommander& other = m_sourcedCommanders[j].second;
            beaten = j != i && other == entry &&
                     (other.m_experience > entry.m_experience || (other.m_experience == entry.m_experience && j < i));
        }
        if (!beaten)
            kept.push_back(m_sourcedCommanders[i]);
    }
    m_sourcedCommanders = kept;
}

int sCommandersRoster::writeCommanders()
{
    cGameState& state = *getGameState();
    Sourced sourced = m_sourcedCommanders;
    int written = 0;
    for (const cCommander& commander : m_commanders)
    {
        if (!takeMatch(sourced, kFromCommanders, commander))
            continue;
        state.setString(formatProfileKey1(kKeyCommander, written), commander.toText().c_str());
        ++written;
    }
    state.setInt(getProfileKeyName(kKeyCommandersAdditional), written);
    state.setInt(getProfileKeyName(kKeyCommandersCount), written);
    for (int i = written; i < written + kStaleCommanderKeys; ++i)
        state.deleteString(formatProfileKey1(kKeyCommander, i));
    return written;
}

void sCommandersRoster::writeHeroTowers()
{
    // The counts are not rewritten: every tower read is written back.
    cGameState& state = *getGameState();
    Sourced sourced = m_sourcedCommanders;
    int k = 0;
    for (auto& [id, tower] : m_slotHeroTowers)
    {
        settleCommander(sourced, kFromDeckSlots, tower);
        state.setInt(formatProfileKey1(kKeyHeroTowerSlotId, k), id);
        state.setString(formatProfileKey1(kKeyHeroTowerSlot, k), tower.toString().c_str());
        ++k;
    }
    sourced = m_sourcedCommanders;
    k = 0;
    for (cHeroTowerProperties& tower : m_collectionHeroTowers)
    {
        settleCommander(sourced, kFromHeroCollection, tower);
        state.setString(formatProfileKey1(kKeyHeroTowersInCollectionSlot, k), tower.toString().c_str());
        ++k;
    }
}

void sCommandersRoster::repairOnce(int written)
{
    cGameState& state = *getGameState();
    const char* assignedSave = getProfileKeyName(kKeyCommandersAssignedInBattleSave);
    const bool fixed = state.getInt(getProfileKeyName(kKeyCommandersFix10900), 0) == 1;
    if (!fixed && (state.getInt(getProfileKeyName(kKeyCommandersFix10700), 0) == 1 ||
                   state.getInt(getProfileKeyName(kKeyCommandersFix10800), 0) == 1))
    {
        deleteMissionSave();
        state.setInt(assignedSave, 0);
    }
    if (fixed)
        return;
    state.setInt(getProfileKeyName(kKeyCommandersFix10900), 1);
    state.setInt(assignedSave, 0);

    // Every friend in the game without a commander anywhere gets a new one.
    Sourced sourced = m_sourcedCommanders;
    for (const cFriendInfo& info : m_friends)
    {
        auto it = std::find_if(sourced.begin(), sourced.end(),
                               [&](const std::pair<int, cCommander>& entry) { return entry.second.m_owner.equals(info); });
        if (it != sourced.end())
        {
            sourced.erase(it);
            continue;
        }
        state.setString(formatProfileKey1(kKeyCommander, written), cCommander(&info).toText().c_str());
        ++written;
    }
    state.setInt(getProfileKeyName(kKeyCommandersAdditional), written);
    state.setInt(getProfileKeyName(kKeyCommandersCount), written);
}
