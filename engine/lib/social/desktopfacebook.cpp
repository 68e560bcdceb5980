// The desktop's social-network implementation: its answers and its local data.
#include "social/desktopfacebook.h"

#include "social/desktopusers.h"
#include "social/facebookdelegate.h"

#include "debug.h"
#include "file/filemanager.h"
#include "xml/xml.h"

namespace
{
    // The local data, shared by every instance.
    struct sLocalUsers
    {
        // Set from the built-in record once. A reload clears only the friends, so the own account
        // keeps its last values when the file names none.
        sUserData ownUser = desktopusers::builtInOwnUser();
        UserList friends;
    };

    sLocalUsers& localUsers()
    {
        // Built on the first call, so it does not depend on the initialization order of other
        // statics. Its friends stay empty until the first reload.
        static sLocalUsers s_users;
        return s_users;
    }

    void trace(const char* operation)
    {
        Engine::debugLog("cFacebookComponentImpl_Dummy::%s", operation);
    }

    bool isOwnAccount(const std::string& id)
    {
        // These two ids are matched as literals; the id stored in the own user's record is not
        // consulted here.
        return id == "1" || id == "me";
    }

    // The own account or the first friend of that id; null when neither.
    const sUserData* findLocalUser(const std::string& id)
    {
        // The result points into the shared data. A friend's pointer dies with the next
        // reloadLocalUsers, so callers reload first, look up second and hand out copies.
        sLocalUsers& users = localUsers();
        if (isOwnAccount(id))
            return &users.ownUser;
        for (const sUserData& user : users.friends)
            if (user.id == id)
                return &user;
        return nullptr;
    }
}

void reloadLocalUsers()
{
    sLocalUsers& users = localUsers();
    // Cleared first, so that the test for an empty list below speaks of this reload alone.
    // References to friends taken earlier become invalid here.
    users.friends.clear();
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    if (files && files->fileExists(desktopusers::kUsersFile))
    {
        // Read afresh on every reload, so that a changed file counts at once.
        Engine::cXML document(desktopusers::kUsersFile);
        desktopusers::readUsersDocument(document, users.ownUser, users.friends);
    }
    if (users.friends.empty())
        desktopusers::appendBuiltInFriends(users.friends);
}

sUserData getLocalFriendAt(int index)
{
    const UserList& friends = localUsers().friends;
    // Reads the list as the last reload left it, without loading anything itself.
    if (index < 0 || static_cast<size_t>(index) >= friends.size())
        return sUserData(sUserData::kUnknownUser);
    return friends[static_cast<size_t>(index)];
}

cFacebookComponentImpl* createDesktopFacebookImpl(iFacebookDelegate* delegate)
{
    return new cFacebookComponentImpl_Dummy(delegate);
}

cFacebookComponentImpl_Dummy::cFacebookComponentImpl_Dummy(iFacebookDelegate* delegate)
    : cFacebookComponentImpl(delegate)
{
    // As the data is shared, creating one more instance refreshes it for the existing ones too.
    reloadLocalUsers();
}

cFacebookComponentImpl_Dummy::~cFacebookComponentImpl_Dummy() = default;

void cFacebookComponentImpl_Dummy::refreshInfo()
{
    trace("refreshInfo");
}

void cFacebookComponentImpl_Dummy::load()
{
    trace("load");
}

void cFacebookComponentImpl_Dummy::init()
{
    trace("init");
    // State 1 is logged out and 2 logged in; the friend lists and the lookup by string answer with
    // data only in state 2.
    setLoginState(1);
}

void cFacebookComponentImpl_Dummy::login(int requestId, int)
{
    trace("login");
    // Set before the delegate is told, so that a request it makes from inside onLoginResult
    // already finds the login in place.
    setLoginState(2);
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onLoginResult(0, 2, requestId);
}

void cFacebookComponentImpl_Dummy::logout(int, int)
{
    trace("logout");
    setLoginState(1);
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onLogoutResult(0, 1, 0);
}

void cFacebookComponentImpl_Dummy::getUserInfo(const std::string& userId, int requestId, int)
{
    trace("getUserInfo");
    iFacebookDelegate* delegate = getDelegate();
    const sUserData empty(sUserData::kUnknownUser);
    // A refused lookup still gets its answer, with code 1 and an unknown user, so the request id
    // does not stay open.
    if (getLoginState() != 2)
    {
        if (delegate)
            delegate->onUserInfo(1, empty, requestId);
        return;
    }
    // Must come before the lookup, since reloading would invalidate the pointer found.
    reloadLocalUsers();
    const sUserData* found = findLocalUser(userId);
    if (!delegate)
        return;
    // The delegate gets a copy: if it makes another request from the callback, the reload there
    // clears the list that found points into.
    if (found)
        delegate->onUserInfo(0, sUserData(*found), requestId);
    else
        delegate->onUserInfo(1, empty, requestId);
}

// Unlike the lookup by string, this one does not ask for a login. A hit is answered through
// onUserInfoLoaded, a miss through onUserInfo with code 1.
void cFacebookComponentImpl_Dummy::getUserInfo(const sUserLookupId& userId, int requestId, int)
{
    trace("getUserInfo");
    reloadLocalUsers();
    const sUserData* found = findLocalUser(userId.id);
    iFacebookDelegate* delegate = getDelegate();
    if (!delegate)
        return;
    if (found)
        delegate->onUserInfoLoaded(0, sUserData(*found), requestId);
    else
        delegate->onUserInfo(1, sUserData(sUserData::kUnknownUser), requestId);
}

// Works on the data as last loaded and needs no login. The answer follows the order of the ids,
// repeats included, and its code is 0 even when nobody was found.
void cFacebookComponentImpl_Dummy::getUsersInfo(const std::vector<std::string>& userIds, int requestId, int)
{
    const sLocalUsers& users = localUsers();
    UserList answer;
    for (const std::string& id : userIds)
    {
        // The own record's id is compared here because findLocalUser knows the own account only as
        // "1" or "me".
        const sUserData* found = id == users.ownUser.id ? &users.ownUser : findLocalUser(id);
        if (!found)
            continue;
        answer.push_back(*found);
        // Changes the copy in the answer; the shared record keeps its kind.
        answer.back().kind = sUserData::kNetworkUser;
    }
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onUsersInfo(0, answer, requestId);
}

// The user id is ignored: the answer comes from the one local list.
void cFacebookComponentImpl_Dummy::getUserFriends(const std::string&, int requestId, int)
{
    trace("getUserFriends");
    answerFriends(1, requestId);
}

void cFacebookComponentImpl_Dummy::getUserGameFriends(const std::string&, int requestId, int)
{
    trace("getUserGameFriends");
    // Of ten friends, those at positions 0, 4 and 8 are answered.
    answerFriends(4, requestId);
}

// The step must be at least 1, as a step of 0 would never leave the loop.
void cFacebookComponentImpl_Dummy::answerFriends(size_t step, int requestId)
{
    iFacebookDelegate* delegate = getDelegate();
    if (getLoginState() != 2)
    {
        if (delegate)
            delegate->onFriends(1, UserList(), requestId);
        return;
    }
    reloadLocalUsers();
    const UserList& friends = localUsers().friends;
    // Filled with copies, so the answer survives a reload set off by the delegate during
    // onFriends.
    UserList answer;
    for (size_t i = 0; i < friends.size(); i += step)
        answer.push_back(friends[i]);
    if (delegate)
        delegate->onFriends(0, answer, requestId);
}

// Succeeds with a default-constructed group, whatever group was asked for.
void cFacebookComponentImpl_Dummy::getGroupInfo(const std::string&, int requestId, int)
{
    trace("getGroupInfo");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onGroupInfo(0, sGroupData(), requestId);
}

void cFacebookComponentImpl_Dummy::isUserLikedGroup(const std::string&, const std::string&, int requestId, int)
{
    trace("isUserLikedGroup");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onUserLikedGroup(0, true, requestId);
}

// Leaves only a trace line; the delegate hears nothing.
void cFacebookComponentImpl_Dummy::doUserLikeGroup(const std::string&, const std::string&, int, int)
{
    trace("doUserLikeGroup");
}

void cFacebookComponentImpl_Dummy::postFeed(const std::string&, const std::string&, const std::string&,
                                            const std::string&, int requestId, int)
{
    trace("postFeed");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onFeedPosted(0, true, requestId);
}

// Nothing is delivered: data and recipients are echoed back with code 0, data first, the reverse
// of their order in the parameters.
void cFacebookComponentImpl_Dummy::sendRequest(const std::string& recipients, const std::string&,
                                               const std::string& data, const std::string&, int requestId, int)
{
    trace("sendRequest");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onRequestSent(0, data, recipients, requestId);
}

void cFacebookComponentImpl_Dummy::sendRequestData(const std::string& recipients, const std::string&,
                                                   const std::string& data, int, int, int)
{
    // Answers with request id 0, so the delegate cannot match it to a call by id.
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onRequestData(0, data, recipients, 0);
}

// The overload without data reports through onRequestDelivered, not onRequestSent.
void cFacebookComponentImpl_Dummy::sendRequest(const std::string& recipients, const std::string&, int requestId, int)
{
    trace("sendRequest");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onRequestDelivered(0, recipients, requestId);
}

void cFacebookComponentImpl_Dummy::getUserScore(const std::string&, int requestId, int)
{
    trace("getUserScore");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onUserScore(0, 0, requestId);
}

// The score is dropped and success reported, so a later getUserScore still answers 0.
void cFacebookComponentImpl_Dummy::setUserScore(const std::string&, int, int requestId, int)
{
    trace("setUserScore");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onUserScoreSet(0, requestId);
}

// Stores nothing either, but answers through onUserScoreStored, where the overload with a text
// uses onUserScoreSet.
void cFacebookComponentImpl_Dummy::setUserScore(int, int requestId, int)
{
    trace("setUserScore");
    if (iFacebookDelegate* delegate = getDelegate())
        delegate->onUserScoreStored(0, requestId);
}

void cFacebookComponentImpl_Dummy::extension19(int, int) {}
