// The shell's tournament against the loopback services server: started with the services
// address, logged in to the desktop social network, the manager fetches the running daily
// tournament and a finished one, shows the finished one's result, takes its reward and holds the
// running one's standings named from the desktop friends; a score sent reaches the server. A
// binding that got no answer (its failure empties the session) ends, after the login again, as a
// first login does: the account bound, the reward taken with the new session, and no request
// sent as nobody's meanwhile.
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
    const std::string kBindingPath = "/login/quillmarch/bind_social_network";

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

        std::vector<servicestest::sLogged> requestsTo(const std::string& path)
        {
            auto log = servicestest::fetchServerLog(s_server->url("/log"));
            std::erase_if(log, [&](const servicestest::sLogged& entry) { return entry.path != path; });
            return log;
        }

        // The tournament requests the server saw that carried no session.
        size_t tournamentRequestsWithoutSession()
        {
            const auto log = servicestest::fetchServerLog(s_server->url("/log"));
            return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const servicestest::sLogged& entry) {
                return entry.path.rfind(kTournamentPath, 0) == 0 && entry.value("sid") == "<absent>";
            }));
        }

        // Frames of dt game seconds until done() holds, a little real time between them for the
        // transfers; false after the bound.
        bool framesUntil(const std::function<bool()>& done, float dt = 0.25f)
        {
            return servicestest::pumpUntil([this, dt] { frame(dt); }, done, std::chrono::seconds(60));
        }

        // The shell started online against the server, through its staged initialisation, and
        // logged in to the services (not yet to the social network); then the running tournament
        // (the player, two desktop friends and a bot) and a finished one with the player's reward
        // waiting.
        void startOnline()
        {
            ASSERT_TRUE(s_server && s_server->ok()) << "the services server did not start";
            ASSERT_NO_FATAL_FAILURE(control(R"({"clear": true})"));
            // One countdown for the whole program, as at its start.
            zbk::loginReconnectCountdown() = 1.0f;
            ASSERT_NO_FATAL_FAILURE(startEngine());
            Engine::iSettings* settings = Engine::iSettings::getInstance();
            settings->setString("network", "ca_file", nettest::caFile());
            settings->setInt("network", "force_online", 1);
            settings->setString(zbk::kSettingsSection, "services_url", serverUrl("/services.xml"));
            settings->setString(zbk::kSettingsSection, "signing_key", servicestest::kSigningKey);
            settings->setInt(zbk::kSettingsSection, "services_flags", zbk::kServicePartyTournament);
            while (!initGameStep())
            {
            }
            m_manager = cTournamentEventManager::getInstance();
            ASSERT_NE(m_manager, nullptr);
            m_login = dynamic_cast<zbk::cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
            ASSERT_NE(m_login, nullptr);
            // Online but not logged in to the social network: no exchange yet.
            ASSERT_TRUE(framesUntil([&] { return !m_login->getSessionKey().empty() && !m_login->isConnecting(); }));
            EXPECT_FALSE(m_manager->hasOperation());

            const std::string player = std::to_string(m_login->getUserId());
            for (const std::string& person : {R"({"user_id":)" + player + R"(,"score":50,"social":"1"})",
                                             std::string(R"({"user_id":901,"score":80,"social":"2"})"),
                                             std::string(R"({"user_id":902,"score":30,"social":"6"})"),
                                             std::string(R"({"user_id":-3,"score":60})")})
                ASSERT_NO_FATAL_FAILURE(control(R"({"party_participant":)" + person + "}"));
            ASSERT_NO_FATAL_FAILURE(control(R"({"party_finished":"yesterday","type":"daily","rank":2,"participants":[)"
                                            R"({"user_id":901,"score":90,"social":"2"},{"user_id":)" +
                                            player + R"(,"score":70,"social":"1"}]})"));
            ASSERT_NO_FATAL_FAILURE(control(R"({"party_reward":"yesterday","user_id":)" + player + "}"));
        }

        // The finished tournament's result: still queued, or already handed on to the message
        // centre's events by the queue's frame; its place, 0 when neither.
        static int resultPlace()
        {
            const auto& notices = cTournamentNotificationQueue::getInstance()->getPending();
            const auto queued = std::find_if(notices.begin(), notices.end(), [](const sQueuedTournamentNotice& notice) { return notice.kind == 1; });
            if (queued != notices.end())
                return queued->data.place;
            auto* posted = getEventsStore() ? dynamic_cast<cTournamentEventInfo*>(getEventsStore()->findEventByName("nt_tournament_win")) : nullptr;
            return posted ? posted->getData().place : 0;
        }

        // The update flow has ended with the standings and the result.
        bool updatedWithTheResult() const
        {
            return m_manager->m_users.size() == 4 && !m_manager->hasOperation() && resultPlace() != 0;
        }

        // What a first login ends with: the result in second place, the standings named from the
        // desktop friends and the bot by its guest name, and the reward taken once, with a session.
        void expectTheFinishedTournamentsResult()
        {
            EXPECT_EQ(m_manager->m_player.user.id, "1");
            const auto taken = requestsTo(kTournamentPath + "/take_reward");
            ASSERT_EQ(taken.size(), 1u);
            EXPECT_EQ(taken[0].value("sid"), m_login->getSessionKey());
            EXPECT_EQ(m_manager->m_tournamentId, "party-1");
            EXPECT_EQ(resultPlace(), 2) << "the result was neither queued nor posted";
            EXPECT_EQ(m_manager->m_users.at(m_login->getUserId()).user.name, "Sam Fairweather");
            EXPECT_EQ(m_manager->m_users.at(901).user.name, "Ada Whitlow");
            EXPECT_EQ(m_manager->m_users.at(902).user.name, "Edda Pranke");
            EXPECT_EQ(m_manager->m_users.at(-3).user.name, "Guest 9003");
            EXPECT_EQ(m_manager->m_place, 2);
        }

        static inline std::unique_ptr<nettest::cTestServer> s_server;
        cTournamentEventManager* m_manager = nullptr;
        zbk::cLoginClient* m_login = nullptr;
    };
}

TEST_F(ShellTournament, TheManagerFetchesScoresAndRewardsAgainstTheServer)
{
    ASSERT_NO_FATAL_FAILURE(startOnline());
    cFacebookComponent::login(0, 0);
    ASSERT_TRUE(framesUntil([&] { return updatedWithTheResult(); }));
    ASSERT_NO_FATAL_FAILURE(expectTheFinishedTournamentsResult());
    EXPECT_EQ(tournamentRequestsWithoutSession(), 0u);

    // A score reaches the server, and its confirmation clears the pending score.
    m_manager->sendScore(300);
    EXPECT_EQ(getGameState()->getInt("tournament_score_for_send", 0), 300);
    ASSERT_TRUE(framesUntil([&] { return getGameState()->getInt("tournament_score_for_send", -1) == 0; }));
    EXPECT_EQ(requestsTo(kTournamentPath + "/update_score").size(), 1u);
    EXPECT_TRUE(onDeinit());
}

TEST_F(ShellTournament, ABindingThatGotNoAnswerIsSentAgainWithTheNextSessionAndTheRewardIsTaken)
{
    ASSERT_NO_FATAL_FAILURE(startOnline());
    const std::string firstSession = m_login->getSessionKey();
    // The binding's answer is an empty error page, as a transfer that timed out gives: the
    // session is emptied. The login again waits until the test lets it go.
    ASSERT_NO_FATAL_FAILURE(control(R"({"path": ")" + kBindingPath + R"(", "answers": [{"status": 500}]})"));
    zbk::loginReconnectCountdown() = 1e9f;
    cFacebookComponent::login(0, 0);
    ASSERT_TRUE(framesUntil([&] { return m_login->getSessionKey().empty() && !requestsTo(kBindingPath).empty(); }));

    // Without a session the update flows end without sending a request as nobody's: a first
    // flow that started with the old session, and the next one.
    for (int flow = 0; flow < 2; ++flow)
    {
        ASSERT_TRUE(framesUntil([&] { return m_manager->hasOperation(); }, 1.0f)) << "flow " << flow;
        ASSERT_TRUE(framesUntil([&] { return !m_manager->hasOperation(); })) << "flow " << flow;
    }
    EXPECT_EQ(tournamentRequestsWithoutSession(), 0u);
    EXPECT_TRUE(requestsTo(kTournamentPath + "/take_reward").empty());

    // The login again brings a new session, the binding goes out again with it, and the next
    // flow takes the reward.
    zbk::loginReconnectCountdown() = 0.0f;
    ASSERT_TRUE(framesUntil([&] { return updatedWithTheResult(); }, 1.0f));
    const auto bindings = requestsTo(kBindingPath);
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[0].value("sid"), firstSession);
    EXPECT_EQ(bindings[1].value("sid"), m_login->getSessionKey());
    EXPECT_NE(m_login->getSessionKey(), firstSession);
    EXPECT_EQ(m_login->getUserInfo().social_accounts.count(1), 1u) << "the account is bound";
    ASSERT_NO_FATAL_FAILURE(expectTheFinishedTournamentsResult());
    EXPECT_EQ(tournamentRequestsWithoutSession(), 0u);
    EXPECT_TRUE(onDeinit());
}
