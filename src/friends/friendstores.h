// The game state's three stores of other players: bots, social-network friends and friends in
// the game. Only what the game state needs exists so far: no bot is received and no friend
// operation is ever pending, so the bot and friend lists stay as the profile gave them.
#pragma once

#include "friends/friendinfo.h"

#include "singleton.h"

#include <utility>
#include <vector>

// A listener of a store: called with the friend's record and the context given with it.
using FriendListener = void (*)(const cFriendInfo& info, void* context);

// A set of listeners in which each function is held once.
class cFriendListeners
{
public:
    // Adds the function with its context; a function already held is not added again.
    void add(FriendListener function, void* context);
    void clear() { m_listeners.clear(); }
    // Calls every listener with the record, in the order added.
    void notify(const cFriendInfo& info) const;
    size_t size() const { return m_listeners.size(); }

private:
    std::vector<std::pair<FriendListener, void*>> m_listeners;
};

// The computer-played opponents the player has met.
class cBotsStore : public Engine::cSingleton<cBotsStore>
{
public:
    // Empties the bot lists (there is no online service to ask for new ones).
    void reset();
    void addListener(FriendListener function, void* context) { m_listeners.add(function, context); }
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
    // The bot of that user id; a record of "fake" fields when none has it.
    cFriendInfo getBot(const std::string& id) const;
    // Takes an unused bot into use: achievement 32, "buy_bot", "bots_count", then the listeners.
    // False (nothing changes) when no unused bot has that id.
    bool useBot(const std::string& id);

    const std::vector<cFriendInfo>& getBots() const { return m_bots; }
    std::vector<cFriendInfo>& getUsedBots() { return m_usedBots; }
    const cFriendListeners& getListeners() const { return m_listeners; }

private:
    std::vector<cFriendInfo> m_bots;
    std::vector<cFriendInfo> m_usedBots;
    cFriendListeners m_listeners;
};

// The player's social-network friends (none on this platform).
class cFriendsStore
{
public:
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

// The friends who play the game, kept in the profile.
class cFriendsInGameStore
{
public:
    // Reads "friends_in_game_count" records "friend_in_game_%d".
    void load();
    // Writes them back.
    void save();
    // Empties the list and both listener sets.
    void reset();
    // Called when a friend joins, respectively is removed.
    void addListener(FriendListener function, void* context) { m_addedListeners.add(function, context); }
    void addRemovedListener(FriendListener function, void* context) { m_removedListeners.add(function, context); }
    // Appends a friend (nothing when it is listed) and tells the listeners.
    void addFriend(const cFriendInfo& info);
    // Removes a listed friend and tells every friend-removed listener; false when not listed.
    bool removeFriend(const cFriendInfo& info);

    // The bots store's handler: a bot met is added as a friend in the game.
    static void onBotAdded(const cFriendInfo& info, void* context);

    const std::vector<cFriendInfo>& getFriends() const { return m_friends; }
    const cFriendListeners& getAddedListeners() const { return m_addedListeners; }
    const cFriendListeners& getRemovedListeners() const { return m_removedListeners; }

private:
    std::vector<cFriendInfo> m_friends;
    cFriendListeners m_addedListeners;
    cFriendListeners m_removedListeners;
};
