// The game state's handlers of the online login: the user id the login client learns is kept in
// the profile. The handlers leave the client with the game state, so a reply arriving after a
// profile change or a restart never reaches a deleted game state.
#include "common/gamestate.h"

#include "common/profilekeys.h"

#include "services/loginclient.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"

namespace
{
    constexpr int kLoginClientUserIdKey = 90;

    zbk::cLoginClient* findLoginClient()
    {
        zbk::cServiceManager* manager = zbk::getServiceManager();
        return manager ? dynamic_cast<zbk::cLoginClient*>(manager->getClient(zbk::names::kLogin)) : nullptr;
    }
}

void cGameState::subscribeLoginClient()
{
    zbk::cLoginClient* login = findLoginClient();
    if (!login)
        return;
    // Removed first: a second call must not add the handlers twice.
    unsubscribeLoginClient();
    login->getUserIdListeners().add(zbq::delegates::newDelegate(this, &cGameState::onLoginUserId));
    login->getUserInfoListeners().add(zbq::delegates::newDelegate(this, &cGameState::onLoginUserInfo));
    // A user id learnt before this game state existed (an early reply, or the one kept from an
    // earlier start, which brings no user-id event) would otherwise never reach the profile.
    const int userId = login->getUserId();
    if (userId != 0 && getInt(getProfileKeyName(kLoginClientUserIdKey), 0) != userId)
        keepLoginUserId(userId);
}

void cGameState::unsubscribeLoginClient()
{
    // The client that got the handlers may be gone with its manager, and its handlers with it;
    // only the one that exists now can still hold them.
    if (zbk::cLoginClient* login = findLoginClient())
    {
        login->getUserIdListeners().remove(zbq::delegates::newDelegate(this, &cGameState::onLoginUserId));
        login->getUserInfoListeners().remove(zbq::delegates::newDelegate(this, &cGameState::onLoginUserInfo));
    }
}

void cGameState::onLoginUserId(const int& userId, const std::string&)
{
    keepLoginUserId(userId);
}

void cGameState::onLoginUserInfo(const zbk::sUserInfo& record)
{
    keepLoginUserId(record.user_id);
}

void cGameState::keepLoginUserId(int userId)
{
    setInt(getProfileKeyName(kLoginClientUserIdKey), userId);
    save();
}
