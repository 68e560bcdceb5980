// The client of the score server: results, players' scores and the current tournament, each
// over its own address and its own HTTP transport, which the owner polls with update once a frame.
#pragma once

#include "singleton.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
    class iHttpTransport;
    struct sHttpResult;
}

struct sScoreRequest
{
    int kind = 0;
    // Handed back to the listeners unchanged.
    uint32_t key = 0;
};

struct sUserScore
{
    std::string userId;
    int score = 0;
};

struct sCurrentTournament
{
    std::string tournamentId;
    float secondsToFinish = 0.0f;
};

class cServerScore : public Engine::cSingleton<cServerScore>
{
public:
    static constexpr int kKindResult = 0;
    static constexpr int kKindScores = 1;
    static constexpr int kKindTournament = 2;
    static constexpr int kKindCount = 3;

    class iResultListener
    {
    public:
        virtual ~iResultListener() = default;
        virtual void onResult(bool ok, uint32_t key) = 0;
    };
    class iScoresListener
    {
    public:
        virtual ~iScoresListener() = default;
        virtual void onScores(bool ok, const std::vector<sUserScore>& scores, uint32_t key) = 0;
    };
    class iTournamentListener
    {
    public:
        virtual ~iTournamentListener() = default;
        virtual void onTournament(bool ok, const sCurrentTournament& tournament, uint32_t key) = 0;
    };

    // Reads the addresses from the settings "score_server"/"result_url", "scores_url" and
    // "tournament_url" (empty when unset), makes its transport and loads game/tournament_cfg.xml.
    cServerScore();
    // Deletes the transport first (pending requests are dropped uncalled), then their records.
    ~cServerScore() override;

    // Listeners are not owned; a set holds each at most once.
    void addResultListener(iResultListener* listener) { m_resultListeners.insert(listener); }
    void removeResultListener(iResultListener* listener) { m_resultListeners.erase(listener); }
    void addScoresListener(iScoresListener* listener) { m_scoresListeners.insert(listener); }
    void removeScoresListener(iScoresListener* listener) { m_scoresListeners.erase(listener); }
    void addTournamentListener(iTournamentListener* listener) { m_tournamentListeners.insert(listener); }
    void removeTournamentListener(iTournamentListener* listener) { m_tournamentListeners.erase(listener); }

    // Posts a kind-2 request; the answer reaches the tournament listeners with the key.
    void requestTournamentInfo(uint32_t key);
    // Polls the transport: completions arrive only here.
    void update();
    // A score without a tournament or party cannot be reported: traced, nothing sent.
    void sendPartyScore(int score);

    // The completion: a complete transfer whose body parses and is no error object is a reply,
    // anything else the failure path; either way the record is removed and deleted.
    void onRequestDone(std::vector<uint8_t>& body, sScoreRequest* record, const Engine::sHttpResult& result);
    void handleReply(const sScoreRequest& record, const rapidjson::Value& document);
    void handleFailure(const sScoreRequest& record);

    void notifyResult(bool ok, uint32_t key);
    void notifyScores(bool ok, const std::vector<sUserScore>& scores, uint32_t key);
    void notifyTournament(bool ok, const sCurrentTournament& tournament, uint32_t key);

    const std::string& getTournamentId() const { return m_tournamentId; }
    float getSecondsToFinish() const { return m_secondsToFinish; }
    const std::vector<sScoreRequest*>& getPendingRequests() const { return m_pendingRequests; }
    const std::string& getUrl(int kind) const { return m_urls[kind]; }

private:
    std::set<iResultListener*> m_resultListeners;
    std::set<iScoresListener*> m_scoresListeners;
    std::set<iTournamentListener*> m_tournamentListeners;
    std::string m_tournamentId;
    float m_secondsToFinish = 0.0f;
    std::string m_urls[kKindCount];
    std::vector<sScoreRequest*> m_pendingRequests;
    Engine::iHttpTransport* m_transport = nullptr;
};
