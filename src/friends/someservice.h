// The game's hub for the social network: the player's own social record, the queue of
// asynchronous operations (authorisation, friend lists, invitations, the bots list), the periodic
// refresh of the friend lists, the training-points requests, the avatar pictures and the screens
// woken when the queue drains. It also builds and takes apart the game's user ids: a kind in
// decimal, "_" and an id (kind 0 bots, 1 social-network users, 2 when the kind cannot be read).
// It exists only while the online services are configured; every user checks the instance.
#pragma once

#include "singleton.h"
#include "social/userdata.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cFacebookComponent;
class cFriendInfo;
class gfxWebSprite;
class iOperation;
struct sBotInfo;
struct sFriendsEventData;

namespace Engine
{
    class iXML;
}

class cSomeService : public Engine::cSingleton<cSomeService>
{
public:
    using Listener = void (*)(void* object);

    // Reads "some_service_settings" of "common/app_settings.xml" (defaults without it) and
    // installs the avatar source of the friend records.
    explicit cSomeService(cFacebookComponent* component);
    virtual ~cSomeService();
    cSomeService(const cSomeService&) = delete;
    cSomeService& operator=(const cSomeService&) = delete;

    // One frame: idle, the refresh countdown runs (and the player is authorised while the
    // network says logged in but the player's record is unknown); busy, the queue is walked and
    // the listeners hear once when it has drained.
    void runOperations(float dt);
    // Steps 2-4 of the idle frame alone.
    void stepRefreshTimer(float dt);

    // Ignores a null or already registered callback.
    void addListener(Listener callback, void* object);
    void removeListener(Listener callback);
    void notifyListeners();

    bool isSocialLoggedIn() const;
    // Drops the queue, queues the authorisation and zeroes the refresh countdown.
    void authorize();
    void authorizeIfNeeded();
    void setUser(const sUserData& user) { m_user = user; }
    const sUserData& getUser() const { return m_user; }

    void requestGameFriends();
    void requestFriends();
    // Queues an operation made elsewhere (the bots list); a null one is ignored.
    void queueOperation(const std::shared_ptr<iOperation>& operation);
    size_t getQueueLength() const { return m_operations.size(); }

    // Invites the social-network users among the comma-separated uids.
    void inviteFriends(const std::string& uids);
    // Asks every friend for training points.
    void askForTrainingPoints();
    // Answers the sender of a training-points request.
    void respondToAskForTrainingPoints(const sFriendsEventData& data);

    // One shared sprite per address (owned by the service); null for an empty address or
    // without a resource manager.
    gfxWebSprite* getAvatar(const std::string& address);

    float getRefreshPeriod() const { return m_refreshPeriod; }
    float getRefreshCountdown() const { return m_refreshCountdown; }
    const std::wstring& getInviteMessage() const { return m_inviteMessage; }

    // --- user ids ---
    static std::string makeUid(int kind, const std::string& id);
    static int getUidKind(const std::string& uid);
    // "1_a,1_b" gives "a,b"; empty ids vanish.
    static std::string stripUidPrefixes(const std::string& uids);
    // The uids of that kind, in order; the scan ends at the first empty element.
    static std::string filterUidsByKind(const std::string& uids, int kind);
    static std::vector<cFriendInfo> botsToFriends(const std::vector<sBotInfo>& bots);
    static std::vector<cFriendInfo> usersToFriends(const UserList& users);

private:
    void readSettings(Engine::iXML* node);
    // A social request with data to the recipients (answered through the delegate).
    static void sendRequestWithData(const std::string& recipients, const std::wstring& message,
                                    const std::string& data);

    sUserData m_user{sUserData::kUnknownUser};
    std::list<std::shared_ptr<iOperation>> m_operations;
    std::map<Listener, void*> m_listeners;
    float m_refreshPeriod = 0.0f;
    float m_refreshCountdown = 0.0f;
    cFacebookComponent* m_socialComponent = nullptr;
    std::unique_ptr<gfxWebSprite> m_defaultAvatar;
    std::map<std::string, std::shared_ptr<gfxWebSprite>> m_avatars;
    std::wstring m_inviteMessage;
    std::wstring m_askForMessage;
    std::wstring m_responseAskForMessage;
};
