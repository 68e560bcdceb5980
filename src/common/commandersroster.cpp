// The commanders roster: every owner's commander kept once across the collection, the deck and
// the hero collection, written back into the profile, and the one-time repair of old profiles.
#include "common/commandersroster.h"

#include "common/commanderlists.h"
#include "common/commandersstore.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"

#include "logic/profile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace
{
    // Commander texts beyond the written count that are deleted (their "DEL_" copies stay).
    constexpr int kStaleCommanderKeys = 100;

    using Sourced = std::vector<std::pair<int, cCommander>>;

    // The sourced list, from which entries are taken, each at most once, found by their
    // owner: a damaged profile may hold thousands of commanders, each looked for in turn.
    class cSourcedByOwner
    {
    public:
        explicit cSourcedByOwner(const Sourced& sourced) : m_sourced(sourced), m_taken(sourced.size(), false)
        {
            for (size_t i = 0; i < sourced.size(); ++i)
                m_byOwner[sourced[i].second.m_owner.m_fuid].push_back(i);
        }

        // Takes the first entry of the owner, in list order, not taken yet that the test accepts;
        // false when there is none.
        template <class tTest>
        bool take(const std::string& owner, tTest test)
        {
            const auto group = m_byOwner.find(owner);
            if (group == m_byOwner.end())
                return false;
            for (size_t i : group->second)
                if (!m_taken[i] && test(m_sourced[i]))
                {
                    m_taken[i] = true;
                    return true;
                }
            return false;
        }

    private:
        const Sourced& m_sourced;
        std::vector<bool> m_taken;
        std::unordered_map<std::string, std::vector<size_t>> m_byOwner;
    };

    // Takes the entry with the tag, the experience and the owner of the commander; false when
    // there is none.
    bool takeMatch(cSourcedByOwner& sourced, int tag, const cCommander& commander)
    {
        return sourced.take(commander.m_owner.m_fuid, [&](const std::pair<int, cCommander>& entry) {
            return entry.first == tag && entry.second.m_experience == commander.m_experience;
        });
    }

    // A tower's commander without its match in the sourced list lost to a better copy elsewhere
    // and is emptied.
    void settleCommander(cSourcedByOwner& sourced, int tag, cHeroTowerProperties& tower)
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
    // The store's collection may differ from what was written here.
    state->getCommandersStore().onValuesWrittenElsewhere();
    if (Engine::cProfile* profile = Engine::cProfile::getInstance())
        state->storeProfile(*profile);
}

void sCommandersRoster::readSources()
{
    const cGameState& state = *getGameState();
    readFriendsInGame(state, m_friends);
    // Every friend has had a commander, and so may one that a later friends list dropped: the
    // collection's own count is read as well, so that a list that shrank loses no commander.
    const int friends = state.getIntWithin(getProfileKeyName(kKeyFriendsInGameCount), 0, 0, kMaxFriendsInGame);
    const int listed = state.getIntWithin(getProfileKeyName(kKeyCommandersCount), 0, 0, kMaxFriendsInGame);
    for (int i = 0; i < std::max(friends, listed) + kStaleCommanderKeys; ++i)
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
    // An entry stays when no entry of its owner has more experience, nor as much and comes first:
    // the first entry of each owner's highest experience. An experience that compares with
    // nothing (no stored text gives one) is never beaten and never beats.
    std::unordered_map<std::string, size_t> best;
    for (size_t i = 0; i < m_sourcedCommanders.size(); ++i)
    {
        const cCommander& entry = m_sourcedCommanders[i].second;
        if (std::isnan(entry.m_experience))
            continue;
        const auto [held, first] = best.emplace(entry.m_owner.m_fuid, i);
        if (!first && entry.m_experience > m_sourcedCommanders[held->second].second.m_experience)
            held->second = i;
    }
    Sourced kept;
    for (size_t i = 0; i < m_sourcedCommanders.size(); ++i)
    {
        const cCommander& entry = m_sourcedCommanders[i].second;
        if (std::isnan(entry.m_experience) || best.at(entry.m_owner.m_fuid) == i)
            kept.push_back(m_sourcedCommanders[i]);
    }
    m_sourcedCommanders = kept;
}

int sCommandersRoster::writeCommanders()
{
    cGameState& state = *getGameState();
    cSourcedByOwner sourced(m_sourcedCommanders);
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
    // Every tower read is written back, and the counts say how many (a record that did not
    // parse was not read: its stale text past the count is never read again).
    cGameState& state = *getGameState();
    cSourcedByOwner slotSourced(m_sourcedCommanders);
    int k = 0;
    for (auto& [id, tower] : m_slotHeroTowers)
    {
        settleCommander(slotSourced, kFromDeckSlots, tower);
        state.setInt(formatProfileKey1(kKeyHeroTowerSlotId, k), id);
        state.setString(formatProfileKey1(kKeyHeroTowerSlot, k), tower.toString().c_str());
        ++k;
    }
    state.setInt(getProfileKeyName(kKeyHeroTowersCount), k);
    cSourcedByOwner collectionSourced(m_sourcedCommanders);
    k = 0;
    for (cHeroTowerProperties& tower : m_collectionHeroTowers)
    {
        settleCommander(collectionSourced, kFromHeroCollection, tower);
        state.setString(formatProfileKey1(kKeyHeroTowersInCollectionSlot, k), tower.toString().c_str());
        ++k;
    }
    state.setInt(getProfileKeyName(kKeyHeroTowersInCollection), k);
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
    cSourcedByOwner sourced(m_sourcedCommanders);
    for (const cFriendInfo& info : m_friends)
    {
        if (sourced.take(info.m_fuid, [](const std::pair<int, cCommander>&) { return true; }))
            continue;
        state.setString(formatProfileKey1(kKeyCommander, written), cCommander(&info).toText().c_str());
        ++written;
    }
    state.setInt(getProfileKeyName(kKeyCommandersAdditional), written);
    state.setInt(getProfileKeyName(kKeyCommandersCount), written);
}
