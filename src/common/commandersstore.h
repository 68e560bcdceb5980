// cCommandersStore: the game state's holder of the player's free commanders (the commanders
// collection) and of the three lists that follow a running battle (the snapshot taken at its
// start, the commanders of sold towers and of destroyed towers). Every list is mirrored in the
// profile as a count and one text per entry, so an interrupted battle can be resumed or undone.
// Friends joining the game get a commander here (one listed again keeps its own), and friends
// removed lose theirs.
//
// A list the social network sends may bring thousands of friends at once, each one a commander:
// the owners are indexed, and a change writes the profile's entries it moved, not the whole
// collection.
#pragma once

#include "common/commander.h"

#include "signals.h"

#include <string>
#include <unordered_map>
#include <vector>

class cFriendInfo;
class cGameState;

class cCommandersStore
{
public:
    cCommandersStore() = default;
    cCommandersStore(const cCommandersStore&) = delete;
    cCommandersStore& operator=(const cCommandersStore&) = delete;

    // --- lookups ---
    // The entry, null beyond the end. Changes go through insertCommander and removeCommander.
    const cCommander* getCommander(const unsigned* index) const;
    unsigned getCommanderCount() const { return static_cast<unsigned>(m_commanders.size()); }
    bool hasCommanders() const { return !m_commanders.empty(); }
    // The index of the first commander of the owner's user id; the count when none (or no owner)
    // is given.
    unsigned findCommander(const cFriendInfo* owner) const;
    // The battle snapshot: read afresh from the profile while one is saved there, else the held one.
    std::vector<cCommander> getAssignedInBattle() const;
    const std::vector<cCommander>& getCommanders() const { return m_commanders; }
    const std::vector<cCommander>& getSoldInBattle() const { return m_soldInBattle; }
    const std::vector<cCommander>& getDestroyedInBattle() const { return m_destroyedInBattle; }

    // --- the collection ---
    // Inserts a copy at index <= count and writes the collection; a larger index, or a commander
    // of kind 0, changes nothing.
    void insertCommander(const unsigned* index, const cCommander& commander);
    // Erases the entry (index < count) and writes the collection; the last text key is deleted
    // (kept as its "DEL_" copy).
    void removeCommander(const unsigned* index);
    // Writes "commanders_count" and one text per entry (the profile is not stored).
    void saveCommanders();
    // The collection's profile values were written by someone else (the roster): the next change
    // writes the whole collection again.
    void onValuesWrittenElsewhere() { m_valuesWritten = false; }
    // Appends the profile's commanders (unreadable texts and kind 0 are left out).
    void loadCommanders();
    // The collection read again from the profile in place of the one held (after the roster
    // rewrote it).
    void reloadCommanders();
    // Empties the four lists.
    void clearAll();

    // --- battle lists (each stores the game state where it says "saves") ---
    // Snapshot of the collection, empty sold and destroyed lists, the save flag 1; saves.
    void startBattle();
    // Writes the snapshot; saves.
    void saveAssignedInBattle();
    // Records the commander of a sold tower; saves.
    void addSoldInBattle(const cCommander* commander);
    // Records the commander of a destroyed tower, or (remove) forgets it when the tower is
    // restored; saves.
    void setDestroyedInBattle(const cCommander* commander, const bool* remove);
    // Puts the sold (respectively destroyed) commanders back into the collection, replacing an
    // entry of the same owner; empties the list. Nothing is saved.
    void returnSoldCommanders();
    void returnDestroyedCommanders();
    // Empties the three battle lists, writes their counts 0 and saves.
    void clearBattleLists();
    // A mission resumed from its save file: the battle lists read back from the profile; saves.
    void reloadBattleLists();
    // A battle left unresolved: its snapshot put back into the collection; saves.
    void restoreAssignedInBattle();

    // --- friends (handlers of the friends-in-game store; the context is the store) ---
    // A friend joined: a new commander for it, when a bots store exists; a friend that has a
    // commander already (in the collection or a hero tower) keeps it.
    static void onFriendAdded(const cFriendInfo& info, void* context);
    // A friend left: its commander is removed.
    static void onFriendRemoved(const cFriendInfo& info, void* context);
    cSignal0& getCommanderAddedSignal() { return m_commanderAdded; }
    cSignal0& getCommanderRemovedSignal() { return m_commanderRemoved; }

    // Set around the bot purchase's adding of the bot as a friend: the next added commander
    // takes the bot's start values.
    bool* getApplyBotStartValuesFlag() { return &m_applyBotStartValues; }

private:
    void addFriendCommander(const cFriendInfo& info);
    // Overwrites the first entry of the same owner, or appends the commander; nothing is written.
    void putBack(const cCommander& commander);
    // The collection's profile values after a change from that index on: the count and the
    // entries from there while the values before it are known to be written, else all of them.
    void writeFrom(size_t index);
    void removeFriendCommander(const cFriendInfo& info);
    // Puts a battle list's commanders back into the collection and empties it.
    void returnBattleList(std::vector<cCommander>& list, int countKey);
    // A saved battle resolved: the three battle lists written with their counts as the lists
    // hold them now, the save flag cleared, and the game state saved.
    void settleBattleLists(cGameState& state) const;

    std::vector<cCommander> m_commanders;
    // The index of the first entry of each owner's user id, made again by the next lookup after a
    // change that moved entries.
    mutable std::unordered_map<std::string, unsigned> m_firstOfOwner;
    mutable bool m_ownersIndexed = true;
    // "commanders_count" and the entries' texts hold the collection as it is: set by a whole
    // write, cleared by a change not written (a load, a battle's return) and by writes of others.
    bool m_valuesWritten = false;
    std::vector<cCommander> m_assignedInBattle;
    std::vector<cCommander> m_soldInBattle;
    std::vector<cCommander> m_destroyedInBattle;
    bool m_applyBotStartValues = false;
    cSignal0 m_commanderAdded;
    cSignal0 m_commanderRemoved;
};
