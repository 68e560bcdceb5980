// The social-network facade: the implementation in use, the forwarding of the static requests,
// and the user cache.
#include "social/facebookcomponent.h"

#include "social/desktopfacebook.h"

#include "clock.h"
#include "debug.h"

namespace
{
    // The implementation the static operations reach; the latest facade's.
    cFacebookComponentImpl* s_impl = nullptr;

    // The implementation in use, or null with a trace line naming the operation that found none.
    cFacebookComponentImpl* inUse(const char* operation)
    {
        // Traced on every call that finds no implementation, not just the first. Overloads pass
        // the same name, so the line does not tell them apart.
        if (!s_impl)
            Engine::debugLog("(WW) cFacebookComponent::%s: no social-network component exists; nothing done", operation);
        return s_impl;
    }
}

// The order matters: install sets m_impl, which the next two calls use, and load runs before init
// so that the locally kept data is there when the implementation starts. Static requests already
// reach the new implementation while it loads.
cFacebookComponent::cFacebookComponent(iFacebookDelegate* delegate)
{
    install(createDesktopFacebookImpl(delegate));
    m_impl->load();
    m_impl->init();
}

// The config text is stored before init so that it is in place when the implementation starts.
// Here load is not called.
cFacebookComponent::cFacebookComponent(const std::string& configText, iFacebookDelegate* delegate)
{
    install(createDesktopFacebookImpl(delegate));
    m_impl->setConfigText(configText);
    m_impl->init();
}

cFacebookComponent::~cFacebookComponent()
{
    // A later facade may have put its own implementation in use: that one stays.
    if (s_impl == m_impl)
        s_impl = nullptr;
    // Comes after s_impl is cleared, because this also deletes the delegate: a static request made
    // during that teardown finds no implementation instead of a half-destroyed one.
    delete m_impl;
}

// Replaces only the shared pointer. An earlier implementation is not deleted here; it still
// belongs to its own facade, whose destructor frees it.
void cFacebookComponent::install(cFacebookComponentImpl* impl)
{
    if (s_impl)
        Engine::debugLog("(WW) cFacebookComponent: a second facade takes over the social-network requests");
    m_impl = impl;
    s_impl = impl;
}

// Although called on an object, this goes to the implementation in use and not to m_impl: with two
// facades, a call on the older one is answered through the newer one's delegate.
void cFacebookComponent::sendRequestData(const std::string& recipients, const std::string& message,
                                         const std::string& data, int a, int b, int c)
{
    if (cFacebookComponentImpl* impl = inUse("sendRequestData"))
        impl->sendRequestData(recipients, message, data, a, b, c);
}

// ---------------------------------------------------------------------------------------------
// Forwarded requests

void cFacebookComponent::refreshInfo()
{
    // The pattern of all the forwarders: inUse traces and returns null when there is nothing to
    // call, and the pointer lives only inside the if.
    if (cFacebookComponentImpl* impl = inUse("refreshInfo"))
        impl->refreshInfo();
}

void cFacebookComponent::login(int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("login"))
        impl->login(requestId, reserved);
}

void cFacebookComponent::logout(int first, int second)
{
    if (cFacebookComponentImpl* impl = inUse("logout"))
        impl->logout(first, second);
}

void cFacebookComponent::getUserInfo(const std::string& userId, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("getUserInfo"))
        impl->getUserInfo(userId, requestId, reserved);
}

void cFacebookComponent::getUserInfo(const sUserLookupId& userId, int requestId, int reserved)
{
    // The argument's type selects this overload, which is a separate virtual method of the
    // implementation and not a conversion to the text form. The base class version gives no
    // answer.
    if (cFacebookComponentImpl* impl = inUse("getUserInfo"))
        impl->getUserInfo(userId, requestId, reserved);
}

void cFacebookComponent::getUsersInfo(const std::vector<std::string>& userIds, int requestId, int reserved)
{
    // The base class gives no answer to this request unless the implementation overrides it, so a
    // caller should not wait for one unconditionally.
    if (cFacebookComponentImpl* impl = inUse("getUsersInfo"))
        impl->getUsersInfo(userIds, requestId, reserved);
}

void cFacebookComponent::getUserFriends(const std::string& userId, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("getUserFriends"))
        impl->getUserFriends(userId, requestId, reserved);
}

void cFacebookComponent::getUserGameFriends(const std::string& userId, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("getUserGameFriends"))
        impl->getUserGameFriends(userId, requestId, reserved);
}

void cFacebookComponent::getGroupInfo(const std::string& group, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("getGroupInfo"))
        impl->getGroupInfo(group, requestId, reserved);
}

void cFacebookComponent::isUserLikedGroup(const std::string& user, const std::string& group, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("isUserLikedGroup"))
        impl->isUserLikedGroup(user, group, requestId, reserved);
}

void cFacebookComponent::doUserLikeGroup(const std::string& user, const std::string& group, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("doUserLikeGroup"))
        impl->doUserLikeGroup(user, group, requestId, reserved);
}

void cFacebookComponent::postFeed(const std::string& title, const std::string& message, const std::string& link,
                                  const std::string& picture, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("postFeed"))
        impl->postFeed(title, message, link, picture, requestId, reserved);
}

void cFacebookComponent::sendRequest(const std::string& recipients, const std::string& message, const std::string& data,
                                     const std::string& title, int requestId, int reserved)
{
    // The six-argument form is answered through onRequestSent with the data and the recipients,
    // while the four-argument form below is answered through onRequestDelivered with the
    // recipients alone.
    if (cFacebookComponentImpl* impl = inUse("sendRequest"))
        impl->sendRequest(recipients, message, data, title, requestId, reserved);
}

void cFacebookComponent::sendRequest(const std::string& recipients, const std::string& message, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("sendRequest"))
        impl->sendRequest(recipients, message, requestId, reserved);
}

void cFacebookComponent::getUserScore(const std::string& user, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("getUserScore"))
        impl->getUserScore(user, requestId, reserved);
}

void cFacebookComponent::setUserScore(const std::string& text, int score, int requestId, int reserved)
{
    // The two setUserScore forms differ in their answers too: this one ends in onUserScoreSet, the
    // one without a text in onUserScoreStored.
    if (cFacebookComponentImpl* impl = inUse("setUserScore"))
        impl->setUserScore(text, score, requestId, reserved);
}

void cFacebookComponent::setUserScore(int value, int requestId, int reserved)
{
    if (cFacebookComponentImpl* impl = inUse("setUserScore"))
        impl->setUserScore(value, requestId, reserved);
}

void cFacebookComponent::extension19(int a, int b)
{
    if (cFacebookComponentImpl* impl = inUse("extension19"))
        impl->extension19(a, b);
}

void cFacebookComponent::extension20(int a, int b)
{
    if (cFacebookComponentImpl* impl = inUse("extension20"))
        impl->extension20(a, b);
}

void cFacebookComponent::extension23(int a)
{
    if (cFacebookComponentImpl* impl = inUse("extension23"))
        impl->extension23(a);
}

void cFacebookComponent::extension24(int a, int b, int c)
{
    if (cFacebookComponentImpl* impl = inUse("extension24"))
        impl->extension24(a, b, c);
}

void cFacebookComponent::addListener(iFacebookListener* listener)
{
    // The listener joins the set of the implementation in use at this moment. Each implementation
    // has its own set, and nothing is carried over when another facade takes over.
    if (cFacebookComponentImpl* impl = inUse("addListener"))
        impl->addListener(listener);
}

void cFacebookComponent::removeListener(iFacebookListener* listener)
{
    if (cFacebookComponentImpl* impl = inUse("removeListener"))
        impl->removeListener(listener);
}

int cFacebookComponent::getLoginState()
{
    cFacebookComponentImpl* impl = inUse("getLoginState");
    // The fallback 1 is the logged-out state, so callers need no separate check for a missing
    // facade.
    return impl ? impl->getLoginState() : 1;
}

std::string cFacebookComponent::getConfigText()
{
    cFacebookComponentImpl* impl = inUse("getConfigText");
    // Returned by value, so the text stays valid after the implementation is deleted.
    return impl ? impl->getConfigText() : std::string();
}

void cFacebookComponent::setConfigText(const std::string& text)
{
    // Only stores the text; init is not run again.
    if (cFacebookComponentImpl* impl = inUse("setConfigText"))
        impl->setConfigText(text);
}

// ---------------------------------------------------------------------------------------------
// User cache

sUserData& cFacebookComponent::getUser(const std::string& id)
{
    // Checked first, so the own record wins over a cached user with the same id.
    if (id == m_ownUser.id)
        return m_ownUser;
    for (sUserData& user : m_users)
        if (user.id == id)
            return user;
    // Only a trace; the lookup goes on and still returns a usable record.
    Engine::debugLog("Assert Message('%s') at %s:%d", "wrong user", __FILE__, __LINE__);
    // Keeping the placeholder in the cache gives the returned reference something lasting to point
    // at. It also means that a second lookup of the same id finds it in the loop above and traces
    // nothing, until setUsers replaces the cache.
    sUserData unknown(sUserData::kUnknownUser);
    unknown.id = id;
    m_users.push_back(std::move(unknown));
    // Must be the cached element, since the local record has been moved from and ends with this
    // call.
    return m_users.back();
}

void cFacebookComponent::setUsers(const UserList& users)
{
    // Stamped for an empty list too, so a time other than 0 means that setUsers has run, not that
    // there are users. Records added by getUser leave the time alone.
    m_usersTime = Engine::getClock().wallMilliseconds();
    m_users = users;
}

cFacebookComponent* createFacebookComponent(iFacebookDelegate* delegate)
{
    // The null check is made here because the constructors do not make it. The caller owns the
    // returned facade and must delete it.
    return delegate ? new cFacebookComponent(delegate) : nullptr;
}
