// The social-network delegate.
#include "friends/survivalfbdelegate.h"

#include "common/notices.h"
#include "common/operationsregistry.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "friends/facebookoperations.h"
#include "friends/friendsoperations.h"
#include "friends/requestcommands.h"

#include "services/loginclient.h"
#include "services/servicemanager.h"

#include <memory>

namespace
{
    // The live operation of a request id, if it is of the expected class.
    template <typename T>
    T* findOperation(int requestId)
    {
        cOperationsRegistry* registry = getOperationsRegistry();
        // Id 0 stands for no operation. An id that is no longer pending, or that belongs to
        // another class, also gives null, so the callbacks below simply pass over an answer nobody
        // waits for.
        if (requestId == 0 || !registry)
            return nullptr;
        return dynamic_cast<T*>(registry->findPendingOperation(requestId));
    }

    // The social network's kind in the login client's account map.
    constexpr int kSocialNetworkKind = 1;
    // The notice of the page-like answer.
    constexpr int kPageLikeNotice = 17;

    void bindAccount(const sUserData& user)
    {
        zbk::cServiceManager* manager = zbk::getServiceManager();
        auto* login = manager ? dynamic_cast<zbk::cLoginClient*>(manager->getClient("login")) : nullptr;
        if (!login)
            return;
        const auto& accounts = login->getUserInfo().social_accounts;
        const auto bound = accounts.find(kSocialNetworkKind);
        // Binds only when the account map has no entry for this network or holds a different id;
        // repeated user data for an account already bound sends nothing.
        if (bound == accounts.end() || bound->second != user.id)
            login->bindSocialNetwork(kSocialNetworkKind, user.id);
    }

    // Makes the command of a payload, gives it the delegate's values and runs it; the command
    // is gone afterwards.
    bool runCommand(const std::string& recipients, const std::string& payload, int code, bool received)
    {
        std::unique_ptr<cRequestCommand> command(createRequestCommand(payload));
        if (!command)
            return false;
        // Set before the command runs, because parsing the payload does not fill them and
        // onReceived or onSent may read them.
        command->m_peers = recipients;
        command->m_code = code;
        if (received)
            command->onReceived();
        else
            command->onSent();
        return true;
    }
}

void cSurvivalFBDelegate::onLoginResult(int error, int, int requestId)
{
    if (auto* operation = findOperation<FacebookOperations::cFacebookLoginOperation>(requestId))
        operation->setStatus(error == 0 ? OPERATION_FINISHED : OPERATION_FAILED);
}

void cSurvivalFBDelegate::onUserInfo(int error, const sUserData& user, int requestId)
{
    // Binding does not depend on the request id: user data that no pending operation waits for
    // still binds the account.
    if (error == 0)
        bindAccount(user);
    if (auto* operation = findOperation<FacebookOperations::cFacebookGetUserDataOperation>(requestId))
        operation->onUserData(error == 0, user);
}

void cSurvivalFBDelegate::onFriends(int error, const UserList& users, int requestId)
{
    if (auto* operation = findOperation<FacebookOperations::cGetFriendsListOperation>(requestId))
        operation->onFriends(error == 0, users);
}

void cSurvivalFBDelegate::onUserLikedGroup(int, bool liked, int)
{
    // The notice goes out for either answer; only a like goes on to mark the "facebook" event
    // done.
    if (iNotices* notices = getNotices())
        notices->notifyKind(kPageLikeNotice);
    if (!liked)
        return;
    if (cEventsStore* store = getEventsStore())
        if (cEventInfo* event = store->findEventByName("facebook"))
            event->markDone();
}

void cSurvivalFBDelegate::onRequestSent(int error, const std::string& payload, const std::string& recipients, int code)
{
    // This callback gets the payload before the recipients, the reverse of onRequestReceived. Both
    // are strings, so the compiler would not notice a swap when they are passed on to runCommand.
    if (error == 0)
        runCommand(recipients, payload, code, false);
}

void cSurvivalFBDelegate::onRequestDelivered(int error, const std::string& recipients, int requestId)
{
    // Invitations are matched to their operation by request id, unlike the requests with a
    // payload, whose type word picks the command.
    if (auto* operation = findOperation<Friends::cSendInviteToFriends>(requestId))
        operation->onInvitesSent(error == 0, recipients);
}

void cSurvivalFBDelegate::onRequestUpdate(int error, const std::string& recipients, const std::string& payload, int code)
{
    // An update is handled exactly like a fresh arrival, but whether a command ran is not reported
    // to the caller.
    onRequestReceived(error, recipients, payload, code);
}

bool cSurvivalFBDelegate::onRequestReceived(int error, const std::string& recipients, const std::string& payload, int code)
{
    if (error != 0)
        return false;
    // True means the payload's type word was known and its command has run; an error or an unknown
    // type gives false.
    return runCommand(recipients, payload, code, true);
}

void cSurvivalFBDelegate::onUsersInfo(int error, const UserList& users, int requestId)
{
    // A failure is passed on as false rather than swallowed, so the waiting operation learns of it
    // too.
    if (auto* operation = findOperation<FacebookOperations::cGetUsersDataOperation>(requestId))
        operation->onUsersData(error == 0, users);
}
