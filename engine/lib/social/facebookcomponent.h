// The game's one door to the social network: the facade whose static operations forward every
// request to the implementation in use, and its small cache of user records. Nothing answers
// through a return value: answers reach the delegate given at creation, carrying the caller's
// request id. Without a facade the static operations do nothing, answer nothing and trace it.
#pragma once

#include "social/userdata.h"

#include <cstdint>
#include <string>
#include <vector>

class cFacebookComponentImpl;
class iFacebookDelegate;
class iFacebookListener;

class cFacebookComponent
{
public:
    // Makes the desktop implementation for the delegate (which it then owns) and puts it in use;
    // loads it, then starts it logged out.
    explicit cFacebookComponent(iFacebookDelegate* delegate);
    // The same with a config text, started without loading.
    cFacebookComponent(const std::string& configText, iFacebookDelegate* delegate);
    // Deletes this facade's implementation and delegate; the one in use is forgotten only when
    // it is this facade's.
    virtual ~cFacebookComponent();

    cFacebookComponent(const cFacebookComponent&) = delete;
    cFacebookComponent& operator=(const cFacebookComponent&) = delete;

    // A request with data to recipients, answered through onRequestData.
    virtual void sendRequestData(const std::string& recipients, const std::string& message, const std::string& data,
                                 int, int, int);

    // --- requests, forwarded to the implementation in use ---
    static void refreshInfo();
    static void login(int requestId, int reserved);
    static void logout(int first, int second);
    // Answered only while logged in; "1" and "me" name the player.
    static void getUserInfo(const std::string& userId, int requestId, int reserved);
    // Answered whatever the login state.
    static void getUserInfo(const sUserLookupId& userId, int requestId, int reserved);
    static void getUsersInfo(const std::vector<std::string>& userIds, int requestId, int reserved);
    static void getUserFriends(const std::string& userId, int requestId, int reserved);
    static void getUserGameFriends(const std::string& userId, int requestId, int reserved);
    static void getGroupInfo(const std::string& group, int requestId, int reserved);
    static void isUserLikedGroup(const std::string& user, const std::string& group, int requestId, int reserved);
    static void doUserLikeGroup(const std::string& user, const std::string& group, int requestId, int reserved);
    static void postFeed(const std::string& title, const std::string& message, const std::string& link,
                         const std::string& picture, int requestId, int reserved);
    static void sendRequest(const std::string& recipients, const std::string& message, const std::string& data,
                            const std::string& title, int requestId, int reserved);
    static void sendRequest(const std::string& recipients, const std::string& message, int requestId, int reserved);
    static void getUserScore(const std::string& user, int requestId, int reserved);
    static void setUserScore(const std::string& text, int score, int requestId, int reserved);
    static void setUserScore(int value, int requestId, int reserved);
    static void extension19(int, int);
    static void extension20(int, int);
    static void extension23(int);
    static void extension24(int, int, int);
    static void addListener(iFacebookListener* listener);
    static void removeListener(iFacebookListener* listener);
    // 1 logged out, 2 logged in; 1 without a facade.
    static int getLoginState();
    // Empty without a facade.
    static std::string getConfigText();
    static void setConfigText(const std::string& text);

    // --- the user cache ---
    // The own user when the id is theirs, else the first cached user of that id, else a new
    // kind-3 record of that id appended to the cache. Valid until the cache next changes.
    sUserData& getUser(const std::string& id);
    const sUserData& getOwnUser() const { return m_ownUser; }
    void setOwnUser(const sUserData& user) { m_ownUser = user; }
    const UserList& getUsers() const { return m_users; }
    // Replaces the cache and stamps the time.
    void setUsers(const UserList& users);
    // Wall-clock milliseconds since 1970 at the last setUsers; 0 before.
    int64_t getUsersTime() const { return m_usersTime; }
    // True when the own user came from the social network (kind 2).
    bool isOwnUserFromNetwork() const { return m_ownUser.kind == sUserData::kNetworkUser; }

private:
    // Puts a new implementation in use.
    void install(cFacebookComponentImpl* impl);

    cFacebookComponentImpl* m_impl = nullptr;
    sUserData m_ownUser{sUserData::kPlayerPlaceholder};
    UserList m_users;
    int64_t m_usersTime = 0;
};

// A new facade for the delegate; null (and nothing made) without a delegate.
cFacebookComponent* createFacebookComponent(iFacebookDelegate* delegate);
