// The game state's login handlers: the user id the login client learns from a registration or a
// binding reply is kept in the profile, and a reply after the game state is gone reaches nothing.
#include "progressfixture.h"

#include "services/loginclient.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"

#include <rapidjson/document.h>

using progresstest::ProgressTest;

namespace
{
    class GameStateLogin : public ProgressTest
    {
    protected:
        ~GameStateLogin() override { zbk::destroyServiceManager(); }

        // A library without a services address: the login client exists and sends nothing.
        zbk::cLoginClient& startLibrary()
        {
            zbk::createServiceManager("", "", 0x10, nullptr, 4);
            return *dynamic_cast<zbk::cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
        }

        // A reply as the login client reads it off the wire.
        static void reply(zbk::cLoginClient& login, int type, const char* json)
        {
            rapidjson::Document document;
            document.Parse(json);
            login.onResponse(type, document);
        }

        int kept() { return getGameState()->getInt("login_client_user_id", -1); }
    };
}

TEST_F(GameStateLogin, UserIdOfRegistrationAndBindingIsSaved)
{
    cGameState& state = loadState();
    // Without the library, nothing to subscribe to.
    state.subscribeLoginClient();
    zbk::cLoginClient& login = startLibrary();
    state.subscribeLoginClient();
    state.subscribeLoginClient();
    reply(login, zbk::cLoginClient::kRequestRegistration, R"({"session_key":"k","user_id":42})");
    EXPECT_EQ(kept(), 42);
    EXPECT_EQ(restart().getInt("login_client_user_id", -1), 42);

    getGameState()->subscribeLoginClient();
    reply(login, zbk::cLoginClient::kRequestBinding, R"({"user_id":43})");
    EXPECT_EQ(kept(), 43);
    EXPECT_EQ(restart().getInt("login_client_user_id", -1), 43);
}

TEST_F(GameStateLogin, UserIdKnownBeforeTheGameStateIsKeptWhenItSubscribes)
{
    // The user id kept from an earlier start: a login brings no user-id event.
    const int userId = 9;
    zbk::createServiceManager("", "", 0x10, &userId, 4);
    cGameState& state = loadState();
    EXPECT_EQ(state.getInt("login_client_user_id", -1), -1);
    state.subscribeLoginClient();
    EXPECT_EQ(restart().getInt("login_client_user_id", -1), 9);
}

TEST_F(GameStateLogin, ReplyAfterTheGameStateIsGoneReachesNothing)
{
    zbk::cLoginClient& login = startLibrary();
    loadState().subscribeLoginClient();
    reply(login, zbk::cLoginClient::kRequestRegistration, R"({"session_key":"k","user_id":42})");
    // The profile is reloaded: a new game state that has not subscribed yet.
    cGameState& reloaded = restart();
    reply(login, zbk::cLoginClient::kRequestBinding, R"({"user_id":77})");
    EXPECT_EQ(reloaded.getInt("login_client_user_id", -1), 42);
    EXPECT_EQ(login.getUserId(), 77);

    // A game state outlived by a replaced library leaves nothing behind either (subscribing
    // takes the client's user id over).
    reloaded.subscribeLoginClient();
    EXPECT_EQ(kept(), 77);
    zbk::cLoginClient& second = startLibrary();
    restart();
    reply(second, zbk::cLoginClient::kRequestRegistration, R"({"session_key":"k","user_id":5})");
    EXPECT_EQ(kept(), 77);
}
