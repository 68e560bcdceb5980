// The shell's tournament against the loopback services server: started with the services
// address, logged in to the desktop social network, the manager fetches the running daily
// tournament and a finished one, shows the finished one's result, takes its reward and holds the
// running one's standings named from the desktop friends; a score sent reaches the server.
#include "../../shell/shelltestkit.h"
#include "servicestest.h"

#include "config/settings.h"
#include "events/eventsstore.h"
#include "events/tournamenteventinfo.h"
#include "friends/someservice.h"
#include "net/httptransport.h"
#include "services/loginclient.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "social/facebookcomponent.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"

#include <algorithm>
#include <memory>

using namespace shelltest;

namespace
{
    const std::string kTournamentPath = "/tournament/quillmarch";

    class ShellTournament : public ShellTest
    {
    protected:
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>("servers/services_server.py"); }
        static void TearDownTestSuite() { s_server.reset(); }

        std::string serverUrl(const std::string& path) const
        {
            return "https://127.0.0.1:" + std::to_string(s_server->ports().https) + path;
        }

        // The test paths go over the plain port: they need no certificate settings.
        void control(const std::string& order)
        {
            std::unique_ptr<Engine::iHttpTransport> transport(Engine::createHttpTransport());
            nettest::sCompletion done;
            ASSERT_TRUE(transport->post(s_server->url("/control").c_str(), 0, {}, order, nettest::keep(done), 0));
            ASSERT_TRUE(nettest::pumpUntil(*transport, [&done] { return done.calls > 0; }));
            ASSERT_TRUE(done.result.succeeded()) << done.result.errorText;
        }

        size_t requestsTo(const std::string& path)
        {
            const auto log = servicestest::fetchServerLog(s_server->url("/log"));
            return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const servicestest::sLogged& entry) {
                return entry.path == kTournamentPath + path;
            }));
        }

        // Frames of a quarter second until done() holds, a little real time between them for
        // the transfers; false after the bound.
        bool framesUntil(const std::function<bool()>& done)
        {
            return servicestest::pumpUntil([this] { frame(0.25f); }, done);
        }

        static inline std::unique_ptr<nettest::cTestServer> s_server;
    };
}

TEST_F(ShellTournament, TheManagerFetchesScoresAndRewardsAgainstTheServer)
{
    ASSERT_TRUE(s_server && s_server->ok()) << "the services server did not start";
    ASSERT_NO_FATAL_FAILURE(control(R"({"clear": true})"));
    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iSettings* settings = Engine::iSettings::getInstance();
    settings->setString("network", "ca_file", nettest::caFile());
    settings->setInt("network", "force_online", 1);
    settings->setInt("network", "connect_timeout_ms", 1000);
    settings->setString(zbk::kSettingsSection, "services_url", serverUrl("/services.xml"));
    settings->setString(zbk::kSettingsSection, "signing_key", servicestest::kSigningKey);
    settings->setInt(zbk::kSettingsSection, "services_flags", zbk::kServicePartyTournament);
    while (!initGameStep())
    {
    }
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    ASSERT_NE(manager, nullptr);
    auto* login = dynamic_cast<zbk::cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
    ASSERT_NE(login, nullptr);
    // Online but not logged in to the social network: no exchange yet.
    ASSERT_TRUE(framesUntil([&] { return !login->getSessionKey().empty() && !login->isConnecting(); }));
    EXPECT_FALSE(manager->hasOperation());

    // The running tournament: the player, two desktop friends and a bot; a finished one with
    // the player's reward waiting.
    const std::string player = std::to_string(login->getUserId());
    for (const std::string& person : {R"({"user_id":)" + player + R"(,"score":50,"social":"1"})",
                                     std::string(R"({"user_id":901,"score":80,"social":"2"})"),
                                     std::string(R"({"user_id":902,"score":30,"social":"6"})"),
                                     std::string(R"({"user_id":-3,"score":60})")})
        ASSERT_NO_FATAL_FAILURE(control(R"({"party_participant":)" + person + "}"));
    ASSERT_NO_FATAL_FAILURE(control(R"({"party_finished":"yesterday","type":"daily","rank":2,"participants":[)"
                                    R"({"user_id":901,"score":90,"social":"2"},{"user_id":)" +
                                    player + R"(,"score":70,"social":"1"}]})"));
    ASSERT_NO_FATAL_FAILURE(control(R"({"party_reward":"yesterday","user_id":)" + player + "}"));

    cFacebookComponent::login(0, 0);
    ASSERT_TRUE(framesUntil([&] { return manager->m_users.size() == 4 && !manager->hasOperation(); }));
    EXPECT_EQ(manager->m_player.user.id, "1");
    EXPECT_EQ(requestsTo("/take_reward"), 1u);
    EXPECT_EQ(manager->m_tournamentId, "party-1");
    // The finished tournament's result, second place: still queued, or already handed on to the
    // message centre's events by the queue's frame.
    const auto& notices = cTournamentNotificationQueue::getInstance()->getPending();
    const auto queued = std::find_if(notices.begin(), notices.end(), [](const sQueuedTournamentNotice& notice) { return notice.kind == 1; });
    if (queued != notices.end())
        EXPECT_EQ(queued->data.place, 2);
    else
    {
        ASSERT_NE(getEventsStore(), nullptr);
        auto* posted = dynamic_cast<cTournamentEventInfo*>(getEventsStore()->findEventByName("nt_tournament_win"));
        ASSERT_NE(posted, nullptr) << "the result was neither queued nor posted";
        EXPECT_EQ(posted->getData().place, 2);
    }
    // The standings, named from the desktop friends and the bot by its guest name.
    EXPECT_EQ(manager->m_users.at(login->getUserId()).user.name, "Sam Fairweather");
    EXPECT_EQ(manager->m_users.at(901).user.name, "Ada Whitlow");
    EXPECT_EQ(manager->m_users.at(902).user.name, "Edda Pranke");
    EXPECT_EQ(manager->m_users.at(-3).user.name, "Guest 9003");
    EXPECT_EQ(manager->m_place, 2);

    // A score reaches the server, and its confirmation clears the pending score.
    manager->sendScore(300);
    EXPECT_EQ(getGameState()->getInt("tournament_score_for_send", 0), 300);
    ASSERT_TRUE(framesUntil([&] { return getGameState()->getInt("tournament_score_for_send", -1) == 0; }));
    EXPECT_EQ(requestsTo("/update_score"), 1u);
    EXPECT_TRUE(onDeinit());
}
