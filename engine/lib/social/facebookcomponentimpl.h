// The social-network implementation's interface: every request the facade forwards, the login
// state, the game's delegate (owned) and a set of listeners. Every request answers later or at
// once through the delegate with the request id it was given; `reserved` is always 0 and unread.
#pragma once

#include "social/userdata.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class iFacebookDelegate;
class iFacebookListener;

class cFacebookComponentImpl
{
public:
    // Takes the delegate (may be null: answers then go nowhere); empty config text, no listeners,
    // logged out.
    explicit cFacebookComponentImpl(iFacebookDelegate* delegate);
    // Deletes the delegate.
    virtual ~cFacebookComponentImpl();

    cFacebookComponentImpl(const cFacebookComponentImpl&) = delete;
    cFacebookComponentImpl& operator=(const cFacebookComponentImpl&) = delete;

    // Asks the social network for fresh data; no answer.
    virtual void refreshInfo() = 0;
    // Reads what the implementation keeps locally; no answer.
    virtual void load() = 0;
    // Starts the implementation logged out; no answer.
    virtual void init() = 0;
    virtual void login(int requestId, int reserved) = 0;
    virtual void logout(int first, int second) = 0;
    // Answered only while logged in.
    virtual void getUserInfo(const std::string& userId, int requestId, int reserved) = 0;
    virtual void getUserFriends(const std::string& userId, int requestId, int reserved) = 0;
    // The friends who also play the game.
    virtual void getUserGameFriends(const std::string& userId, int requestId, int reserved) = 0;
    virtual void getGroupInfo(const std::string& group, int requestId, int reserved) = 0;
    virtual void isUserLikedGroup(const std::string& user, const std::string& group, int requestId, int reserved) = 0;
    virtual void doUserLikeGroup(const std::string& user, const std::string& group, int requestId, int reserved) = 0;
    virtual void postFeed(const std::string& title, const std::string& message, const std::string& link,
                          const std::string& picture, int requestId, int reserved) = 0;
    // A request to other users, with four values of which the answer carries the third and first.
    virtual void sendRequest(const std::string& recipients, const std::string& message, const std::string& data,
                             const std::string& title, int requestId, int reserved) = 0;
    // A request with data; answered with request id 0.
    virtual void sendRequestData(const std::string& recipients, const std::string& message, const std::string& data,
                                 int, int, int) = 0;
    // A request of a message to recipients; the answer carries the recipients.
    virtual void sendRequest(const std::string& recipients, const std::string& message, int requestId, int reserved) = 0;
    virtual void getUserScore(const std::string& user, int requestId, int reserved) = 0;
    virtual void setUserScore(const std::string& text, int score, int requestId, int reserved) = 0;
    virtual void setUserScore(int value, int requestId, int reserved) = 0;
    virtual void extension19(int, int) = 0;
    virtual void extension20(int, int) {}
    // Answered whatever the login state; by default not at all.
    virtual void getUserInfo(const sUserLookupId& userId, int requestId, int reserved);
    // By default not answered.
    virtual void getUsersInfo(const std::vector<std::string>& userIds, int requestId, int reserved);
    virtual void extension23(int) {}
    virtual void extension24(int, int, int) {}

    // A listener already present stays once; null is ignored.
    virtual void addListener(iFacebookListener* listener);
    // Nothing when absent.
    virtual void removeListener(iFacebookListener* listener);
    // Tell the listeners, in address order; a listener must not change the set meanwhile.
    virtual void notifyListeners0();
    virtual void notifyListeners1();

    // 1 logged out, 2 logged in.
    int getLoginState() const { return m_loginState; }
    void setLoginState(int state) { m_loginState = state; }
    const std::string& getConfigText() const { return m_configText; }
    void setConfigText(const std::string& text) { m_configText = text; }
    // The game's delegate, or null.
    iFacebookDelegate* getDelegate() const { return m_delegate.get(); }

private:
    std::string m_configText;
    int m_loginState = 1;
    std::unique_ptr<iFacebookDelegate> m_delegate;
    std::set<iFacebookListener*> m_listeners;
};
