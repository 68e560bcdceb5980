// The party-tournament client: the player's current tournament and waiting rewards, the full
// standings of one tournament, score reports and reward claims, each reply told to one list.
#pragma once

#include "services/typedrequests.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zbk
{
    class cPartyTournamentClient : public cTypedRequestClient
    {
    public:
        static constexpr int kRequestSettings = 0;
        static constexpr int kRequestInfo = 1;
        static constexpr int kRequestFullInfo = 2;
        static constexpr int kRequestUpdateScore = 3;
        static constexpr int kRequestTakeReward = 4;

        // A tournament the player plays or holds a reward of; reward entries carry no times.
        struct sTournament
        {
            std::string tournamentId;
            std::string type;
            int32_t partyId = 0;
            int32_t rank = 0;
            int32_t ttl = 0;
            int32_t missionId = 0;
            int64_t startTime = 0;
            int64_t endTime = 0;
        };

        // One player of a tournament; socialAccounts maps a network number to the account.
        struct sParticipant
        {
            int32_t userId = 0;
            int32_t score = 0;
            int32_t rank = 0;
            std::map<int32_t, std::string> socialAccounts;

            // The account under the key, empty when absent; never inserts.
            std::string findStringByKey(int key) const;
        };

        struct sFullTournamentInfo
        {
            std::string text;
            int32_t count = 0;
            std::deque<sParticipant> participants;
        };

        // (current tournament, rewards, skip counter, processed flag 0 or 1).
        using TournamentInfoListeners =
            zbq::delegates::cMultiDelegate<sTournament, std::vector<sTournament>, int, int>;
        using FullTournamentInfoListeners = zbq::delegates::cMultiDelegate<sFullTournamentInfo>;
        // (updated, score).
        using ScoreUpdateListeners = zbq::delegates::cMultiDelegate<bool, int>;
        using TakeRewardListeners = zbq::delegates::cMultiDelegate<>;

        // Five URLs, from "tournamentService" + "applicationSlug" + path, once configured.
        cPartyTournamentClient();
        ~cPartyTournamentClient() override;

        // The requests; nothing without an owner, nothing but a trace line before configure.
        void requestTournamentInfo();
        void requestFullTournamentInfo(const std::string& tournamentId, const int& partyId);
        void updateScore(const std::string& tournamentId, const int& partyId, const int& score);
        void takeReward(const std::string& tournamentId, const int& partyId);

        TournamentInfoListeners& getTournamentInfoListeners() { return m_infoListeners; }
        FullTournamentInfoListeners& getFullTournamentInfoListeners() { return m_fullInfoListeners; }
        ScoreUpdateListeners& getScoreUpdateListeners() { return m_scoreListeners; }
        TakeRewardListeners& getTakeRewardListeners() { return m_rewardListeners; }

        // The reply callback; the context is the client.
        static void responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context);
        // The reply of a request type, already free of errors; members of another shape count
        // as absent.
        void parseResponse(int type, const rapidjson::Value& reply);
        // Traces the error; 106 to 108 make the login client connect again; then the error
        // listeners hear it.
        void onError(int type, int code, const std::string& message);

    private:
        void readInfo(const rapidjson::Value& reply);
        void readFullInfo(const rapidjson::Value& reply);

        TournamentInfoListeners m_infoListeners;
        FullTournamentInfoListeners m_fullInfoListeners;
        ScoreUpdateListeners m_scoreListeners;
        TakeRewardListeners m_rewardListeners;
    };
}
