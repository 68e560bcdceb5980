// The friends operations and their processors.
#include "friends/friendsoperations.h"

#include "common/achievementmethods.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "events/eventsstore.h"
#include "events/friendseventinfo.h"
#include "friends/someservice.h"

#include "common/splitwords.h"

#include "debug.h"
#include "engine/reportsystem.h"
#include "social/facebookcomponent.h"
#include "textencoding.h"

#include <algorithm>
#include <list>
#include <unordered_set>

namespace Friends
{
    // Carries lists of bots and friends from their providers into the stores. Operations collect
    // the data over repeated updates, and processors then copy an operation's result into a store
    // or the social service; a processor handed another type of operation does nothing, since its
    // dynamic_cast gives null. The stores link the steps: the used bots loaded by the bots
    // processor are read by the game friends operation, and the friends processor filters against
    // the friends-in-game store. The order in which they run therefore changes the result.
    void cGetBotsListOperation::onBotsList(bool ok, const std::vector<sBotInfo>& bots)
    {
        if (ok && m_status != OPERATION_FINISHED)
            m_bots = bots;
        if (m_status != OPERATION_FINISHED)
            m_status = ok ? OPERATION_FINISHED : OPERATION_FAILED;
    }

    int cGetFriendsListOperation::update(float dt)
    {
        cSomeService* service = cSomeService::getInstance();
        // m_status is left alone here, so a later update can still go on once the service exists.
        if (!service)
            return OPERATION_FAILED;
        // The social step has its own status so that the fetched friends are appended once, on the
        // update that sees it finish; later calls skip this block.
        if (m_socialStatus == OPERATION_RUNNING)
        {
            m_socialStatus = m_socialOperation.update(dt);
            if (m_socialStatus == OPERATION_FINISHED)
            {
                const std::vector<cFriendInfo> fetched = cSomeService::usersToFriends(m_socialOperation.getUsers());
                m_friends.insert(m_friends.end(), fetched.begin(), fetched.end());
            }
        }
        if (m_socialStatus != OPERATION_RUNNING)
            m_status = m_socialStatus == OPERATION_FINISHED ? OPERATION_FINISHED : OPERATION_FAILED;
        return m_status;
    }

    cGetGameFriendsListOperation::cGetGameFriendsListOperation()
    {
        // Starting from the stored list means that the social friends already known survive when
        // the request fails, since they are dropped only after a good answer.
        if (cFriendsInGameStore* store = cFriendsInGameStore::getInstance())
            m_friends = store->getFriends();
    }

    void cGetGameFriendsListOperation::dropKind(int kind)
    {
        m_friends.erase(std::remove_if(m_friends.begin(), m_friends.end(),
                                       [kind](const cFriendInfo& info)
                                       { return cSomeService::getUidKind(info.m_fuid) == kind; }),
                        m_friends.end());
    }

    int cGetGameFriendsListOperation::update(float dt)
    {
        cGameState* state = getGameState();
        if (!state || !cSomeService::getInstance())
            return OPERATION_FAILED;
        if (m_botsStatus == OPERATION_RUNNING)
        {
            // This step runs on the first update only and counts as finished even without a bots
            // store. That is why a failed social step still ends the whole operation as finished.
            m_botsStatus = OPERATION_FINISHED;
            // Clears the stored entries of kind 0 first; the used bots are then added afresh, so
            // one no longer in use does not linger from the old list.
            dropKind(0);
            if (cBotsStore* bots = cBotsStore::getInstance())
            {
                // The bots file's ids are whole uids of their own form: a used bot already listed
                // is replaced too, never listed twice.
                const std::vector<cFriendInfo>& used = bots->getUsedBots();
                m_friends.erase(std::remove_if(m_friends.begin(), m_friends.end(),
                                               [&used](const cFriendInfo& info)
                                               { return std::find(used.begin(), used.end(), info) != used.end(); }),
                                m_friends.end());
                m_friends.insert(m_friends.end(), used.begin(), used.end());
            }
        }
        if (m_socialStatus == OPERATION_RUNNING)
        {
            m_socialStatus = m_socialOperation.update(dt);
            if (m_socialStatus == OPERATION_FINISHED)
            {
                // Done only now that a good answer is here: the new list replaces the old entries
                // of kind 1 instead of being added to them.
                dropKind(1);
                for (const cFriendInfo& info : cSomeService::usersToFriends(m_socialOperation.getUsers()))
                {
                    m_friends.push_back(info);
                    // The "nfrb_" value marks a friend as seen. The event needs a missing mark and
                    // a nonzero "need_recieve_bonus", which is 0 until a first list has been
                    // handled. So if the first list holds A and B, both are marked silently; if C
                    // appears in the next one, only C is announced, and only once.
                    const std::string seen = "nfrb_" + info.m_fuid;
                    if (state->getInt("need_recieve_bonus", 0) != 0 && state->getInt(seen.c_str(), 0) == 0)
                        postFriendsEvent("friends_new_friend_appeared", info, {});
                    state->setInt(seen.c_str(), 1);
                }
                // Set after the loop, so the whole first list passes with the flag at 0; set
                // inside it, the second friend of that list would already be announced.
                state->setInt("need_recieve_bonus", 1);
            }
        }
        if (m_botsStatus != OPERATION_RUNNING && m_socialStatus != OPERATION_RUNNING)
            m_status = (m_botsStatus == OPERATION_FINISHED || m_socialStatus == OPERATION_FINISHED) ? OPERATION_FINISHED
                                                                                                   : OPERATION_FAILED;
        return m_status;
    }

    cSendInviteToFriends::cSendInviteToFriends(const std::string& recipients, const std::wstring& message)
    {
        cFacebookComponent::sendRequest(recipients, Engine::wideToUtf8(message), m_id, 0);
    }

    void cSendInviteToFriends::onInvitesSent(bool ok, const std::string& recipients)
    {
        m_status = ok ? OPERATION_FINISHED : OPERATION_FAILED;
        if (!ok)
            return;
        int count = 0;
        if (!recipients.empty())
        {
            // There is one more recipient than there are commas: "a,b,c" has two and gives 3. An
            // empty text is kept out above because it would count as 1.
            count = 1 + static_cast<int>(std::count(recipients.begin(), recipients.end(), ','));
            addInvitedFriends(recipients);
        }
        Engine::debugLog("social: invitations sent to %d friends", count);
        const std::string number = std::to_string(count);
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams("invite_friends", "friends_count", number.c_str(), nullptr);
    }

    void addInvitedFriends(const std::string& recipients)
    {
        std::string spaced = recipients;
        // The profile keeps its list separated by spaces, so with the commas replaced one splitter
        // reads both lists.
        std::replace(spaced.begin(), spaced.end(), ',', ' ');
        cGameState* state = getGameState();
        if (!state)
            return;
        std::vector<std::string> stored;
        splitWords(stored, Engine::utf8ToWide(state->getString("invited_friends", "")));
        std::vector<std::string> added;
        splitWords(added, Engine::utf8ToWide(spaced));
        // The profile's list may be long: each recipient is looked up, not searched for.
        std::unordered_set<std::string> known(stored.begin(), stored.end());
        // insert().second is true only for a word not yet known, which also drops repeats among
        // the recipients themselves: stored "1 2" with "2,3,3" becomes "1 2 3". The stored order
        // is kept and new words go to the end.
        for (const std::string& word : added)
            if (known.insert(word).second)
                stored.push_back(word);
        std::string text;
        for (const std::string& word : stored)
            text += word + " ";
        state->setString("invited_friends", text.c_str());
        state->save();
    }

    void cUpdateBotsListProcessor::process(iOperation* operation)
    {
        auto* bots = dynamic_cast<cGetBotsListOperation*>(operation);
        cBotsStore* store = cBotsStore::getInstance();
        if (!bots || !store || !cSomeService::getInstance())
            return;
        // The full list goes in first, because loading the used bots skips any bot that list does
        // not hold.
        store->setAllBots(cSomeService::botsToFriends(bots->getBots()));
        store->loadUsedBots();
    }

    void cUpdateFriendsListProcessor::process(iOperation* operation)
    {
        auto* list = dynamic_cast<cGetFriendsListOperation*>(operation);
        cFriendsStore* store = cFriendsStore::getInstance();
        if (!list || !store)
            return;
        std::vector<cFriendInfo>& friends = store->getFriends();
        // Cleared before the friends-in-game store is looked up: without that store the list ends
        // up empty, not unfiltered.
        friends.clear();
        cFriendsInGameStore* inGame = cFriendsInGameStore::getInstance();
        if (!inGame)
            return;
        // The filter uses what the friends-in-game store holds at this moment; a friend who joins
        // later is not taken out of this list here.
        for (const cFriendInfo& info : list->getFriends())
            if (!inGame->isListed(info))
                friends.push_back(info);
    }

    void cUpdateGameFriendsListProcessor::process(iOperation* operation)
    {
        auto* list = dynamic_cast<cGetGameFriendsListOperation*>(operation);
        cFriendsInGameStore* store = cFriendsInGameStore::getInstance();
        if (!list || !store)
            return;
        // Runs before setFriends, so the store still holds the previous friends while the
        // achievement is updated. The achievement takes a std::list, hence the copy.
        updateInvitedFriendsAchievement(std::list<cFriendInfo>(list->getFriends().begin(), list->getFriends().end()));
        store->setFriends(list->getFriends());
        Engine::debugLog("social: %zu friends in the game", store->getFriends().size());
    }

    void cSomeServiceSaveUsersDataProcessor::process(iOperation* operation)
    {
        // An authorisation finishes only after its user data has arrived; until then getUser
        // returns the unknown user it started with.
        auto* authorization = dynamic_cast<FacebookOperations::cFacebookAuthorizeOperation*>(operation);
        cSomeService* service = cSomeService::getInstance();
        if (authorization && service)
            service->setUser(authorization->getUser());
    }
}
