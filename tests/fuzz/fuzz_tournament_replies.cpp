// Fuzzes the readers of the tournament replies: the first byte chooses the party-tournament
// client's reply type (0 to 5), the tournament client's (0 to 9, the rating replies included) or
// the score server's kind (0 to 2); the rest is the body. Whatever the bytes, nothing is sent,
// what the lists hear is consistent, and every score-server record is released.
#include "friends/serverscore.h"
#include "net/httptransport.h"
#include "services/partytournamentclient.h"
#include "services/tournamentclient.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    const zbk::ServiceValues kValues = {{"tournamentService", L"https://127.0.0.1/tournament"},
                                        {"applicationSlug", L"/fuzz"}};

    // Listeners for both tournament clients: each method aborts when the values a client announces
    // contradict one another. A reply that reaches no listener is not checked here.
    struct sChecks
    {
        void full(const zbk::cPartyTournamentClient::sFullTournamentInfo& info)
        {
            // The count has to equal the length of the list delivered with it, and the text has to
            // be empty for every reply body.
            if (info.count != static_cast<int32_t>(info.participants.size()) || !info.text.empty())
                std::abort();
        }
        void info(const zbk::cPartyTournamentClient::sTournament& current,
                  const std::vector<zbk::cPartyTournamentClient::sTournament>& rewards, const int&, const int& processed)
        {
            // The three times must agree: with startTime 100 and ttl 50, endTime has to be 150.
            // The processed value may only be 0 or 1.
            if (current.ttl < 0 || current.endTime - current.startTime != current.ttl || processed < 0 || processed > 1)
                std::abort();
            // Reward entries must have their time fields and mission id at zero, unlike the
            // current tournament.
            for (const auto& reward : rewards)
                if (reward.ttl != 0 || reward.startTime != 0 || reward.endTime != 0 || reward.missionId != 0)
                    std::abort();
        }
        void tournament(const zbk::cTournamentClient::sTournamentInfo& info)
        {
            if (info.secondsToFinish < 0 || info.finishTime - info.startTime != info.secondsToFinish)
                std::abort();
        }
    };

    // At namespace scope because the delegates keep its address while the clients live on from
    // input to input.
    sChecks g_checks;

    // Built on the first call and kept for the whole run, so the listeners are added once rather
    // than again for each input.
    zbk::cPartyTournamentClient& partyClient()
    {
        static auto* client = []
        {
            auto* made = new zbk::cPartyTournamentClient();
            made->configure(kValues);
            made->getFullTournamentInfoListeners().add(zbq::delegates::newDelegate(&g_checks, &sChecks::full));
            made->getTournamentInfoListeners().add(zbq::delegates::newDelegate(&g_checks, &sChecks::info));
            return made;
        }();
        return *client;
    }

    zbk::cTournamentClient& tournamentClient()
    {
        static auto* client = []
        {
            auto* made = new zbk::cTournamentClient();
            made->configure(kValues);
            made->getTournamentListeners().add(zbq::delegates::newDelegate(&g_checks, &sChecks::tournament));
            return made;
        }();
        return *client;
    }

    cServerScore& scoreServer()
    {
        static auto* server = new cServerScore();
        return *server;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector byte must exist before data[0] is read; a single byte is enough and gives an
    // empty body.
    if (size == 0)
        return 0;
    // 6 + 10 + 3 choices share the byte: 0-5, 6-15 and 16-18. A first byte of 25 gives 6, the
    // tournament client's type 0.
    const int reader = data[0] % 19;
    std::vector<uint8_t> body(data + 1, data + size);
    if (reader < 6)
    {
        zbk::cPartyTournamentClient& client = partyClient();
        zbk::transports::sHttpRequest request(reader, &zbk::cPartyTournamentClient::responseRecieved, &client);
        request.m_body = body;
        request.invoke();
        // Compares sizes only: handling a reply must not grow or shrink the request's body.
        if (request.m_body.size() != body.size())
            std::abort();
        return 0;
    }
    if (reader < 16)
    {
        zbk::cTournamentClient& client = tournamentClient();
        // Shifts 6-15 down to the client's own types 0-9.
        zbk::transports::sHttpRequest request(reader - 6, &zbk::cTournamentClient::responseRecieved, &client);
        request.m_body = body;
        request.invoke();
        if (request.m_body.size() != body.size())
            std::abort();
        return 0;
    }
    cServerScore& server = scoreServer();
    // Kinds 16-18 become 0-2. The record is passed on as a raw pointer and not deleted here.
    auto* record = new sScoreRequest{reader - 16, 0};
    // A complete transfer: the body is read whatever its status.
    Engine::sHttpResult result;
    result.httpStatus = 500;
    server.onRequestDone(body, record, result);
    // The server outlives the input, so a request left pending would carry over into the next one.
    if (!server.getPendingRequests().empty())
        std::abort();
    return 0;
}
