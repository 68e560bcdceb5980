// The stores of bots and friends: listener sets, the bots in use and the friends in the game
// kept in the profile.
#include "common/friendstores.h"

#include "common/botlist.h"
#include "common/gamestate.h"
#include "common/notices.h"
#include "common/profilekeys.h"

#include "engine/reportsystem.h"
#include "recordstream.h"

#include <algorithm>
#include <locale>
#include <sstream>

// Holds the bots and the friends who play the game in memory and moves them to and from the
// profile's keys. Taking a bot into use appends a copy to the used list, stores the new count and
// tells the bots store's listeners; onBotUsed can be one of them and hands the record to
// addFriend, which tells listeners of its own. Used bots are looked up by id in the list of bots,
// so that list has to be filled before loadUsedBots runs. A listener is identified by its function
// alone: adding it again with another context keeps the first context.
void cFriendListeners::add(FriendListener function, void* context)
{
    if (!function)
        return;
    const bool held = std::any_of(m_listeners.begin(), m_listeners.end(),
                                  [function](const std::pair<FriendListener, void*>& entry) { return entry.first == function; });
    if (!held)
        m_listeners.emplace_back(function, context);
}

void cFriendListeners::remove(FriendListener function)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [function](const std::pair<FriendListener, void*>& entry) { return entry.first == function; }),
                      m_listeners.end());
}

void cFriendListeners::notify(const cFriendInfo& info) const
{
    // A listener may change the set; call a copy.
    const auto listeners = m_listeners;
    // A listener removed during this round is still called in it; one added is first called in the
    // next.
    for (const auto& [function, context] : listeners)
        function(info, context);
}

void cBotsStore::refreshBots()
{
    // The used bots and the listeners do not come back by themselves: loadUsedBots and addListener
    // have to follow.
    m_bots.clear();
    m_usedBots.clear();
    m_listeners.clear();
    // The bots of "common/bots.xml". Nothing here queues the social service's bots-list operation:
    // the service lives in a library above this one, and its operation's processor replaces the
    // list (setAllBots) only when something queues it.
    loadBotList();
}

void cBotsStore::saveUsedBots()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    // The index moves on only for a bot with an id, so the keys have no gaps: used ids "a", "" and
    // "b" go to keys 0 and 1. The count is stored by useBot, not here.
    int index = 0;
    for (const cFriendInfo& bot : m_usedBots)
        if (!bot.m_fuid.empty())
            state->setString(formatProfileKey1(kKeyUsedBot, index++), bot.m_fuid.c_str());
}

void cBotsStore::loadBotList()
{
    const cBotList list;
    // The used bots are copies compared by user id, so replacing this list leaves them valid.
    m_bots.clear();
    for (const sBotInfo& bot : list.getBots())
    {
        cFriendInfo info;
        info.m_fuid = bot.id;
        info.m_name = bot.name;
        info.m_email = bot.email;
        info.m_pictureUrl = bot.picture;
        m_bots.push_back(info);
    }
}

// Listeners are not told of bots read back; the friends in the game have their own records, read
// by cFriendsInGameStore::load.
void cBotsStore::loadUsedBots()
{
    const cGameState* state = getGameState();
    if (!state)
        return;
    const int count = state->getIntWithin(getProfileKeyName(kKeyBotsCount), 0, 0, kMaxFriendsInGame);
    for (int i = 0; i < count; ++i)
    {
        const char* id = state->getString(formatProfileKey1(kKeyUsedBot, i), "");
        // A profile read twice must not count its bots twice.
        if (id && *id && isUnused(id))
            m_usedBots.push_back(getBot(id));
    }
}

bool cBotsStore::isUnused(const std::string& id) const
{
    // An id that no bot has also gives false, which is how loadUsedBots skips it and useBot
    // refuses it.
    const auto known = std::find_if(m_bots.begin(), m_bots.end(), [&id](const cFriendInfo& bot) { return bot.m_fuid == id; });
    return known != m_bots.end() && std::find(m_usedBots.begin(), m_usedBots.end(), *known) == m_usedBots.end();
}

bool cBotsStore::hasUnusedBots() const
{
    return std::any_of(m_bots.begin(), m_bots.end(),
                       [this](const cFriendInfo& bot) { return std::find(m_usedBots.begin(), m_usedBots.end(), bot) == m_usedBots.end(); });
}

std::vector<cFriendInfo> cBotsStore::getUnusedBots() const
{
    std::vector<cFriendInfo> unused;
    for (const cFriendInfo& bot : m_bots)
        if (std::find(m_usedBots.begin(), m_usedBots.end(), bot) == m_usedBots.end())
            unused.push_back(bot);
    return unused;
}

std::string cBotsStore::firstUnusedBotId() const
{
    for (const cFriendInfo& bot : m_bots)
        if (std::find(m_usedBots.begin(), m_usedBots.end(), bot) == m_usedBots.end())
            return bot.m_fuid;
    return std::string();
}

cFriendInfo cBotsStore::getBot(const std::string& id) const
{
    for (const cFriendInfo& bot : m_bots)
        if (bot.m_fuid == id)
            return bot;
    return cFriendInfo();
}

bool cBotsStore::useBot(const std::string& id)
{
    if (!isUnused(id))
        return false;
    // isUnused has just found the id, so this cannot be the "fake" record getBot gives for an
    // unknown one.
    const cFriendInfo bot = getBot(id);
    m_usedBots.push_back(bot);
    const int used = static_cast<int>(m_usedBots.size());
    // A percentage with three bots as the goal: one gives 33.3, two 66.7, three 100. It is not
    // capped here, so a fourth gives 133.3.
    if (iNotices* notices = getNotices())
        notices->setAchievementProgress(32, static_cast<float>(used) * 100.0f / 3.0f);
    const std::string number = std::to_string(used);
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("buy_bot", "bot_number", number.c_str(), nullptr);
    if (cGameState* state = getGameState())
        state->setInt(getProfileKeyName(kKeyBotsCount), used);
    // Told last, so that a listener asking this store finds the bot already used.
    m_listeners.notify(bot);
    return true;
}

bool cBotsStore::useFirstUnusedBot()
{
    const std::string id = firstUnusedBotId();
    return !id.empty() && useBot(id);
}

void cFriendsInGameStore::load()
{
    // Emptied before the game state is looked up: without one the list ends empty instead of
    // keeping old friends.
    m_friends.clear();
    if (const cGameState* state = getGameState())
        readFriendsInGame(*state, m_friends);
    // readFriendsInGame appends straight to the vector, past listFriend, so the counts have to be
    // made again.
    indexFriends();
}

void cFriendsInGameStore::indexFriends()
{
    m_listed.clear();
    for (const cFriendInfo& info : m_friends)
        listFriend(info);
}

// A count and not a flag, because load and setFriends can put the same id in the list twice: after
// one of two is removed, the count is 1 and the friend is still listed.
void cFriendsInGameStore::listFriend(const cFriendInfo& info)
{
    ++m_listed[info.m_fuid];
}

void cFriendsInGameStore::unlistFriend(const cFriendInfo& info)
{
    const auto found = m_listed.find(info.m_fuid);
    // An id at zero must be erased, since isListed tests only whether the key is there.
    if (found != m_listed.end() && --found->second == 0)
        m_listed.erase(found);
}

void readFriendsInGame(const cGameState& state, std::vector<cFriendInfo>& out)
{
    // A damaged count must not keep the reader looping over billions of absent keys.
    const int count = state.getIntWithin(getProfileKeyName(kKeyFriendsInGameCount), 0, 0, kMaxFriendsInGame);
    for (int i = 0; i < count; ++i)
    {
        const char* text = state.getString(formatProfileKey1(kKeyFriendInGame, i), nullptr);
        if (!text)
            continue;
        cRecordStream in(text);
        cFriendInfo info;
        info.readFromStream(in);
        out.push_back(info);
    }
}

void cFriendsInGameStore::save()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    // Records of an earlier, longer list are not erased; the count stops the reader before them.
    // When 5 friends shrink to 3, records 3 and 4 are no longer read.
    state->setInt(getProfileKeyName(kKeyFriendsInGameCount), static_cast<int>(m_friends.size()));
    for (size_t i = 0; i < m_friends.size(); ++i)
    {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        m_friends[i].writeToStream(out);
        state->setString(formatProfileKey1(kKeyFriendInGame, static_cast<int>(i)), out.str().c_str());
    }
}

void cFriendsInGameStore::clear()
{
    m_friends.clear();
    m_listed.clear();
    m_addedListeners.clear();
    m_removedListeners.clear();
}

void cFriendsInGameStore::addFriend(const cFriendInfo& info)
{
    if (isListed(info))
        return;
    m_friends.push_back(info);
    // Counted before the listeners are told, so a listener that adds the same friend again changes
    // nothing.
    listFriend(info);
    m_addedListeners.notify(info);
}

bool cFriendsInGameStore::removeFriend(const cFriendInfo& info)
{
    if (!isListed(info))
        return false;
    // The given record may be the listed one itself: it is told from a copy.
    const cFriendInfo given = info;
    // isListed guarantees a match, without which erasing end() would be undefined. Only the first
    // entry of that id goes.
    m_friends.erase(std::find(m_friends.begin(), m_friends.end(), given));
    unlistFriend(given);
    m_removedListeners.notify(given);
    return true;
}

// With a and b listed and b, c, c given, c is appended and told once, then the list becomes b, c,
// c and a is gone. While listeners run, the list still holds the old friends as well.
void cFriendsInGameStore::setFriends(const std::vector<cFriendInfo>& friends)
{
    // A copy: a listener may hand in the list it is told from.
    const std::vector<cFriendInfo> incoming = friends;
    for (const cFriendInfo& info : incoming)
        if (!isListed(info))
        {
            m_friends.push_back(info);
            listFriend(info);
            m_addedListeners.notify(info);
        }
    // Overwrites whatever the listeners did to the list meanwhile.
    m_friends = incoming;
    indexFriends();
}

void cFriendsInGameStore::onBotUsed(const cFriendInfo& info, void* context)
{
    if (context)
        static_cast<cFriendsInGameStore*>(context)->addFriend(info);
}
