// The party-tournament exchanges, one request each: the current tournament with the rewards
// waiting, one tournament's full standings, the player's score and taking a reward. Each attaches
// its result and error handlers to the "party_tournament" client when it is made and takes them
// off when it finishes, fails or is deleted, so the client never calls a deleted operation.
#pragma once

#include "common/operation.h"
#include "services/partytournamentclient.h"

#include <functional>
#include <string>
#include <vector>

// The link of one operation to the party-tournament client: both handlers go on together and
// come off together, once, and only from the client they were put on.
class cPartyClientLink
{
public:
    using Attach = std::function<void(zbk::cPartyTournamentClient&)>;

    cPartyClientLink() = default;
    ~cPartyClientLink() { detach(); }
    cPartyClientLink(const cPartyClientLink&) = delete;
    cPartyClientLink& operator=(const cPartyClientLink&) = delete;

    // Runs attach on the registered client and keeps detach for later; false without one.
    bool attach(const Attach& attach, Attach detach);
    // Takes the handlers off the client they were put on, when it is still registered.
    void detach();
    bool isAttached() const { return m_client != nullptr; }

    // The client registered now, or null.
    static zbk::cPartyTournamentClient* findClient();

private:
    zbk::cPartyTournamentClient* m_client = nullptr;
    Attach m_detach;
};

// The current tournament and the finished ones whose reward is waiting. A tournament with no
// time left is asked for again 5 seconds later. Fails after 20 seconds without an answer, and at
// once when the request could not be sent (the client's error list hears of it).
class cGetTournamentDataOperation : public cOperation
{
public:
    static constexpr float kRetrySeconds = 5.0f;
    static constexpr float kTimeoutSeconds = 20.0f;

    cGetTournamentDataOperation();
    int update(float dt) override;
    void restart() override;

    const zbk::cPartyTournamentClient::sTournament& getTournament() const { return m_tournament; }
    const std::vector<zbk::cPartyTournamentClient::sTournament>& getUnrewarded() const { return m_unrewarded; }
    int getSkipCount() const { return m_skipCount; }
    int getStatus() const { return m_status; }

    void onTournamentInfo(const zbk::cPartyTournamentClient::sTournament& tournament,
                          const std::vector<zbk::cPartyTournamentClient::sTournament>& unrewarded, const int& skipCount,
                          const int& processed);
    void onError(const int& type, const int& code, const std::string& message);

private:
    bool attach();
    void fail();

    zbk::cPartyTournamentClient::sTournament m_tournament;
    std::vector<zbk::cPartyTournamentClient::sTournament> m_unrewarded;
    int m_skipCount = 0;
    int m_status = OPERATION_RUNNING;
    bool m_requested = false;
    float m_wait = 0.0f;
    float m_timeout = kTimeoutSeconds;
    cPartyClientLink m_link;
};

// One tournament's participants, and the distinct social-network accounts among them. Fails
// after 20 seconds without an answer (a reply without standings tells nobody).
class cGetFullTournamentInfoOperation : public cOperation
{
public:
    static constexpr float kTimeoutSeconds = 20.0f;

    cGetFullTournamentInfoOperation(const std::string& tournamentId, int partyId);
    int update(float dt) override;

    const zbk::cPartyTournamentClient::sFullTournamentInfo& getInfo() const { return m_info; }
    const std::vector<std::string>& getSocialIds() const { return m_socialIds; }
    const std::string& getTournamentId() const { return m_tournamentId; }
    int getPartyId() const { return m_partyId; }
    int getStatus() const { return m_status; }

    void onFullInfo(const zbk::cPartyTournamentClient::sFullTournamentInfo& info);
    void onError(const int& type, const int& code, const std::string& message);

private:
    zbk::cPartyTournamentClient::sFullTournamentInfo m_info;
    std::vector<std::string> m_socialIds;
    int m_partyId = 0;
    std::string m_tournamentId;
    bool m_requested = false;
    int m_status = OPERATION_RUNNING;
    float m_timeout = kTimeoutSeconds;
    cPartyClientLink m_link;
};

// The player's pending score to the server and the social network; a confirmation of at least
// the pending score clears it. Fails after 20 seconds without an answer.
class cSendPlayerScoreOperation : public cOperation
{
public:
    static constexpr float kTimeoutSeconds = 20.0f;

    cSendPlayerScoreOperation(const std::string& tournamentId, int partyId, const std::string& socialId, int score);
    int update(float dt) override;

    int getScore() const { return m_score; }
    const std::string& getTournamentId() const { return m_tournamentId; }
    int getStatus() const { return m_status; }

    void onScoreUpdated(const bool& updated, const int& score);
    void onError(const int& type, const int& code, const std::string& message);

private:
    // Whether the answer being told answers the profile open now (the manager tells).
    static bool answersOpenProfile();

    bool m_sent = false;
    int m_status = OPERATION_RUNNING;
    int m_score = 0;
    float m_timeout = kTimeoutSeconds;
    int m_partyId = 0;
    std::string m_socialId;
    std::string m_tournamentId;
    cPartyClientLink m_link;
};

// Takes the reward of a finished tournament. Fails after 20 seconds without an answer.
class cTakeRewardOperation : public cOperation
{
public:
    static constexpr float kTimeoutSeconds = 20.0f;

    cTakeRewardOperation(const std::string& tournamentId, int partyId);
    int update(float dt) override;

    const std::string& getTournamentId() const { return m_tournamentId; }
    int getStatus() const { return m_status; }

    void onRewardTaken();
    void onError(const int& type, const int& code, const std::string& message);

private:
    bool m_sent = false;
    int m_status = OPERATION_RUNNING;
    float m_timeout = kTimeoutSeconds;
    int m_partyId = 0;
    std::string m_tournamentId;
    cPartyClientLink m_link;
};
