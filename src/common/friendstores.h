// The game state's three stores of other players: bots, social-network friends and friends in
// the game. Their lists come from the friends operations' processors; the friends in the game
// and the bots in use are kept in the profile.
#pragma once

#include "common/friendinfo.h"

#include "singleton.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A listener of a store: called with the friend's record and the context given with it.
using FriendListener = void (*)(const cFriendInfo& info, void* context);

// A set of listeners in which each function is held once.
class cFriendListeners
{
public:
    // Adds the function with its context; a null function or one already held is not added.
    void add(FriendListener function, void* context);
    // Forgets the function, if held.
    void remove(FriendListener function);
    void clear() { m_listeners.clear(); }
    // Calls every listener with the record, in the order added.
    void notify(const cFriendInfo& info) const;
    size_t size() const { return m_listeners.size(); }

private:
    std::vector<std::pair<FriendListener, void*>> m_listeners;
};

// The invented players that stand in for friends; a bot taken into use counts as a friend in
// the game.
class cBotsStore : public Engine::cSingleton<cBotsStore>
{
public:
    // Empties both bot lists and the listeners, then fetches the bots list again: without the
    // social service, the bots of "common/bots.xml" at once.
    void refreshBots();
    void addListener(FriendListener function, void* context) { m_listeners.add(function, context); }
    void removeListener(FriendListener function) { m_listeners.remove(function); }
    // Replaces the list of every bot (the used ones stay as they are).
    void setAllBots(const std::vector<cFriendInfo>& bots) { m_bots = bots; }
    // Takes the bots of "common/bots.xml" as every bot there is.
    void loadBotList();
    // Appends the bots "used_bot_%d" names ("bots_count" of them); a missing entry, an unknown
    // bot or one used already is skipped.
    void loadUsedBots();
    // Writes "used_bot_%d" := the user id of each used bot that has one.
    void saveUsedBots();

    bool hasUnusedBots() const;
    // The bots not used yet, in list order.
    std::vector<cFriendInfo> getUnusedBots() const;
    bool isUnused(const std::string& id) const;
    // The user id of the first bot not used yet; empty when every bot is used.
    std::string firstUnusedBotId() const;
    // The bot of that user id; a record of "fake" fields when none has it.
    cFriendInfo getBot(const std::string& id) const;
    // Takes an unused bot into use: achievement 32, "buy_bot", "bots_count", then the listeners.
    // False (nothing changes) when no unused bot has that id.
    bool useBot(const std::string& id);
    // Takes the first unused bot into use; false when there is none.
    bool useFirstUnusedBot();

    const std::vector<cFriendInfo>& getBots() const { return m_bots; }
    std::vector<cFriendInfo>& getUsedBots() { return m_usedBots; }
    const std::vector<cFriendInfo>& getUsedBots() const { return m_usedBots; }
    const cFriendListeners& getListeners() const { return m_listeners; }

private:
    std::vector<cFriendInfo> m_bots;
    std::vector<cFriendInfo> m_usedBots;
    cFriendListeners m_listeners;
};

// The player's social-network friends who do not play the game yet (none without the social
// service); the friends-list processor replaces them.
class cFriendsStore : public Engine::cSingleton<cFriendsStore>
{
public:
    std::vector<cFriendInfo>& getFriends() { return m_friends; }
    const std::vector<cFriendInfo>& getFriends() const { return m_friends; }

private:
    std::vector<cFriendInfo> m_friends;
};

class cGameState;

// The most friends in the game that the profile is read for.
constexpr int kMaxFriendsInGame = 4096;
// Appends the friends in the game as the profile holds them ("friends_in_game_count" records
// "friend_in_game_%d"; absent ones left out).
void readFriendsInGame(const cGameState& state, std::vector<cFriendInfo>& out);

// The friends who play the game (social-network friends who play, and the bots in use), kept
// in the profile.
class cFriendsInGameStore : public Engine::cSingleton<cFriendsInGameStore>
{
public:
    // Replaces the list by the profile's "friends_in_game_count" records "friend_in_game_%d";
    // no listener is told.
    void load();
    // Writes them back.
    void save();
    // Empties the list and both listener sets.
    void clear();
    // Called when a friend joins, respectively is removed.
    void addAddedListener(FriendListener function, void* context) { m_addedListeners.add(function, context); }
    void addRemovedListener(FriendListener function, void* context) { m_removedListeners.add(function, context); }
    void removeAddedListener(FriendListener function) { m_addedListeners.remove(function); }
    void removeRemovedListener(FriendListener function) { m_removedListeners.remove(function); }
    // Appends a friend (nothing when it is listed) and tells the added listeners.
    void addFriend(const cFriendInfo& info);
    // Removes a listed friend and tells the removed listeners with the given record; false
    // (nothing told) when not listed.
    bool removeFriend(const cFriendInfo& info);
    // The list becomes the given one; the added listeners hear of each newcomer, in list order.
    // Friends no longer listed are dropped without a word.
    void setFriends(const std::vector<cFriendInfo>& friends);

    // Whether a friend of the record's user id is listed.
    bool isListed(const cFriendInfo& info) const { return m_listed.count(info.m_fuid) != 0; }

    // The bots store's listener (context: this store): a bot taken into use joins the friends.
    static void onBotUsed(const cFriendInfo& info, void* context);

    const std::vector<cFriendInfo>& getFriends() const { return m_friends; }
    const cFriendListeners& getAddedListeners() const { return m_addedListeners; }
    const cFriendListeners& getRemovedListeners() const { return m_removedListeners; }

private:
    // m_listed made again from the list.
    void indexFriends();
    void listFriend(const cFriendInfo& info);
    void unlistFriend(const cFriendInfo& info);

    std::vector<cFriendInfo> m_friends;
    // How many entries of m_friends each user id has, kept with the list: the test "listed
    // already" made for every newcomer of a list the social network sends, which may hold
    // thousands, must not walk the list.
    std::unordered_map<std::string, unsigned> m_listed;
    cFriendListeners m_addedListeners;
    cFriendListeners m_removedListeners;
};
