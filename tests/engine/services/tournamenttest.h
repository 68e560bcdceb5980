// The tournament clients' fixture: one manager started against the loopback services server with
// both tournament clients, logged in, on a manual clock; scripted answers and the login count.
#pragma once

#include "servicestest.h"

#include "clock.h"
#include "services/loginclient.h"
#include "services/partytournamentclient.h"
#include "services/servicemanager.h"
#include "services/tournamentclient.h"
#include "services/transports/servicenames.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <tuple>

namespace tournamenttest
{
    inline const std::string kTournamentPath = "/tournament/quillmarch";
    inline const std::string kLoginPath = "/login/quillmarch/login/simple";
    inline constexpr int64_t kWallSeconds = 1700000000;

    using Errors = std::vector<std::tuple<int, int, std::string>>;

    class cTournamentTest : public servicestest::cServicesTest
    {
    protected:
        void SetUp() override
        {
            cServicesTest::SetUp();
            zbk::loginReconnectCountdown() = 1.0f;
            m_clock.setWallSeconds(kWallSeconds);
            Engine::setClock(&m_clock);
            const int userId = 0;
            zbk::createServiceManager(servicestest::kSigningKey, documentUrl(),
                                      zbk::kServiceTournament | zbk::kServicePartyTournament, &userId, 4);
            zbk::cServiceManager* manager = zbk::getServiceManager();
            m_login = dynamic_cast<zbk::cLoginClient*>(manager->getClient(zbk::names::kLogin));
            m_party = dynamic_cast<zbk::cPartyTournamentClient*>(manager->getClient(zbk::names::kPartyTournament));
            m_tournament = dynamic_cast<zbk::cTournamentClient*>(manager->getClient(zbk::names::kTournament));
            ASSERT_TRUE(m_login && m_party && m_tournament);
            // A refused login (a broken signature, say) ends the wait at once.
            m_login->getErrorListeners().add(zbq::delegates::newDelegate(this, &cTournamentTest::hearLoginError));
            ASSERT_TRUE(pump([this] { return loggedIn() || !m_loginErrors.empty(); }));
            ASSERT_TRUE(m_loginErrors.empty()) << "the login was refused: " << std::get<1>(m_loginErrors[0]) << " "
                                               << std::get<2>(m_loginErrors[0]);
            ASSERT_TRUE(m_party->isReady() && m_tournament->isReady());
            m_party->getErrorListeners().add(zbq::delegates::newDelegate(this, &cTournamentTest::hearError));
            m_tournament->getErrorListeners().add(zbq::delegates::newDelegate(this, &cTournamentTest::hearError));
        }
        void TearDown() override
        {
            zbk::destroyServiceManager();
            Engine::setClock(nullptr);
        }

        bool pump(const std::function<bool()>& done) { return pumpService(*zbk::getServiceManager(), done); }
        bool loggedIn() const { return !m_login->getSessionKey().empty() && !m_login->isConnecting(); }
        // Pumps until a login under way has ended; false when it was refused (or never ended).
        bool pumpLogin()
        {
            const size_t refused = m_loginErrors.size();
            return pump([&] { return !m_login->isConnecting() || m_loginErrors.size() != refused; }) &&
                   m_loginErrors.size() == refused;
        }
        // Pumps until the error list or a counter moved.
        bool pumpUntilHeard(const int& counter)
        {
            const size_t errors = m_errors.size();
            const int before = counter;
            return pump([&] { return counter != before || m_errors.size() != errors; });
        }

        // Queues the answer of a tournament path ("/level" etc.): the body with the status.
        void scriptBody(const std::string& path, const std::string& body, int status = 200)
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            writer.StartArray();
            writer.StartObject();
            writer.Key("status");
            writer.Int(status);
            writer.Key("body");
            writer.String(body.c_str(), static_cast<rapidjson::SizeType>(body.size()));
            writer.EndObject();
            writer.EndArray();
            script(kTournamentPath + path, buffer.GetString());
        }

        // Hands the body to the reply callback as the transport would: for replies that tell no
        // list, so that nothing on the wire would show they came.
        static void handOver(zbk::transports::ResponseCallback callback, void* client, int type,
                             const std::string& body)
        {
            zbk::transports::sHttpRequest reply(type, callback, client);
            reply.m_body.assign(body.begin(), body.end());
            reply.invoke();
        }

        // The logins the server saw (the start registered: none).
        size_t logins()
        {
            size_t count = 0;
            for (const servicestest::sLogged& entry : serverLog())
                count += entry.path == kLoginPath;
            return count;
        }

    public:
        void hearError(const int& type, const int& code, const std::string& message)
        {
            m_errors.emplace_back(type, code, message);
            m_loginsWhenTold = m_login->isConnecting();
        }
        void hearLoginError(const int& type, const int& code, const std::string& message)
        {
            m_loginErrors.emplace_back(type, code, message);
        }

    protected:
        Engine::cManualClock m_clock;
        zbk::cLoginClient* m_login = nullptr;
        zbk::cPartyTournamentClient* m_party = nullptr;
        zbk::cTournamentClient* m_tournament = nullptr;
        Errors m_errors;
        // What the login client reported as refused.
        Errors m_loginErrors;
        bool m_loginsWhenTold = false;
    };
}
