// Fuzzes what the tournament event manager reads from outside: with an even first byte the rest
// is a settings document read over the defaults, then every reward, rank and timed notice is
// looked up inside and outside the tables; with an odd one it is a full-tournament reply, whose
// participants become the standings and a finished tournament's result, a score is sent and the
// social records are taken. With a first byte of 3 modulo 4 the rest is a tournament-data reply
// and, after the first zero byte, a full-tournament reply, both given through a registered party
// client to a tournament update flow, whose processor then applies what the flow gathered. Nothing
// may crash, read out of range or leave the player's place outside the standings.
#include "events/tournamenteventinfo.h"
#include "services/partytournamentclient.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "services/transports/httptransport.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"
#include "tournament/tournamentoperations.h"
#include "tournament/tournamentprocessors.h"
#include "tournament/updatefriendscoreoperation.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const zbk::ServiceValues kValues = {{"tournamentService", L"https://127.0.0.1/tournament"},
                                        {"applicationSlug", L"/fuzz"}};

    // The input's own manager and queue, made and ended with it: what an input allocates ends
    // with it (allocations that outlive an input make the fuzzer run a costly leak check).
    struct sTarget
    {
        std::unique_ptr<cTournamentNotificationQueue> queue;
        cTournamentEventManager manager;

        void full(const zbk::cPartyTournamentClient::sFullTournamentInfo& info)
        {
            manager.m_player.id = info.participants.empty() ? 0 : info.participants.back().userId;
            manager.setTournamentUsers(info.participants);
            manager.updatePlaces();
            const int count = static_cast<int>(manager.m_users.size());
            if (count >= 2 && (manager.m_place < 0 || manager.m_place > count))
                std::abort();
            std::vector<sTournamentUser> ranking;
            int playerId = 0;
            manager.getRanking(ranking, playerId);
            if (ranking.size() != manager.m_users.size())
                std::abort();
            sTournamentEventData own;
            manager.buildPlayerEventData(own, ranking);
            zbk::cPartyTournamentClient::sTournament current;
            zbk::cPartyTournamentClient::sTournament finished;
            finished.rank = info.count;
            finished.type = info.text;
            manager.processTournamentResult(current, finished, info);
            manager.sendScore(info.count);
            UserList records;
            for (const auto& entry : info.participants)
                records.push_back(sUserData(sUserData::kNetworkUser, entry.findStringByKey(1), "", "", "", "", ""));
            manager.onFriendsList(records);
            for (const auto& entry : info.participants)
                manager.getUserAvatarUrl(entry.userId);
        }
    };

    // The client the flow's operations find: registered, ready, and with no addresses, so that
    // its requests go nowhere and only the fuzzed replies answer.
    zbk::cPartyTournamentClient& flowClient()
    {
        static auto* made = []
        {
            zbk::setServiceManager(new zbk::cServiceManager());
            auto* client = new zbk::cPartyTournamentClient();
            zbk::getServiceManager()->registerClient(zbk::names::kPartyTournament, client);
            client->configure(zbk::ServiceValues());
            return client;
        }();
        return *made;
    }

    void reply(int type, const uint8_t* begin, const uint8_t* end)
    {
        zbk::transports::sHttpRequest request(type, &zbk::cPartyTournamentClient::responseRecieved, &flowClient());
        request.m_body.assign(begin, end);
        request.invoke();
    }

    void runFlow(sTarget& fuzz, const uint8_t* data, size_t size)
    {
        const uint8_t* end = data + size;
        const uint8_t* split = std::find(data, end, uint8_t{0});
        const uint8_t* full = split == end ? end : split + 1;
        static const uint8_t kEmpty[] = {'{', '}'};
        flowClient();
        cUpdateFriendScoreOperation flow;
        flow.update(0.0f);
        flow.update(0.0f);
        reply(zbk::cPartyTournamentClient::kRequestInfo, data, split);
        // Every finished tournament's standings and reward, a bounded number of times.
        for (int round = 0; round < 24 && flow.update(0.0f) == OPERATION_RUNNING; ++round)
        {
            if (flow.getStep() == 3 || flow.getStep() == 5)
                reply(zbk::cPartyTournamentClient::kRequestFullInfo, full, end);
            else if (flow.getStep() == 4)
                reply(zbk::cPartyTournamentClient::kRequestTakeReward, kEmpty, kEmpty + sizeof kEmpty);
            else if (flow.getStep() == 1)
                flow.update(cGetTournamentDataOperation::kRetrySeconds);
            if (const cGetFullTournamentInfoOperation* info = flow.getFullInfoOperation())
            {
                const std::vector<std::string>& ids = info->getSocialIds();
                for (size_t i = 0; i < ids.size(); ++i)
                    if (ids[i].empty() || std::find(ids.begin(), ids.begin() + static_cast<long>(i), ids[i]) != ids.begin() + static_cast<long>(i))
                        std::abort();
            }
        }
        Tournament::cUpdateFriendScoreProcessor().process(&flow);
        const int count = static_cast<int>(fuzz.manager.m_users.size());
        if (count >= 2 && (fuzz.manager.m_place < 0 || fuzz.manager.m_place > count))
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The registered client first, so that its one-time allocations fall outside an input.
    flowClient();
    sTarget fuzz;
    fuzz.queue = std::make_unique<cTournamentNotificationQueue>();
    if (data[0] % 2 == 0)
    {
        Engine::cXML root;
        std::string error;
        root.parseText(data + 1, size - 1, error);
        fuzz.manager.readSettings(&root);
        if (fuzz.manager.m_missionsCount < 1)
            std::abort();
        size_t sink = 0;
        for (int type = -1; type <= 2; ++type)
            for (int rank = -1; rank <= 16; ++rank)
                for (int place = -1; place <= 16; ++place)
                    sink += static_cast<size_t>(fuzz.manager.getReward(type, rank, place).stars != 0);
        for (int rank = -1; rank <= 16; ++rank)
            sink += fuzz.manager.getRankName(rank).size();
        for (float left : {1e6f, 3000.0f, 500.0f, 30.0f, -10.0f})
        {
            fuzz.manager.m_secondsToFinish = left;
            const int shown = fuzz.manager.checkNotifications();
            if (shown >= static_cast<int>(fuzz.manager.m_notifications.size()))
                std::abort();
        }
        sink += static_cast<size_t>(cTournamentEventManager::getUserMissionIndex(std::to_string(sink)));
        return sink == static_cast<size_t>(-1) ? 1 : 0;
    }
    if (data[0] % 4 == 3)
    {
        runFlow(fuzz, data + 1, size - 1);
        return 0;
    }
    // The input's own client (the requests it queues end with it), answering its manager.
    zbk::cPartyTournamentClient client;
    client.configure(kValues);
    client.getFullTournamentInfoListeners().add(zbq::delegates::newDelegate(&fuzz, &sTarget::full));
    std::vector<uint8_t> body(data + 1, data + size);
    zbk::transports::sHttpRequest request(zbk::cPartyTournamentClient::kRequestFullInfo,
                                          &zbk::cPartyTournamentClient::responseRecieved, &client);
    request.m_body = body;
    request.invoke();
    return 0;
}
