// The player's tournament on the game's side: its settings (ranks, rewards, timed notices,
// texts), the state kept in the profile, the participants and the player's place among them,
// the pending score, the notices, and the pacing of every exchange with the tournament server.
#pragma once

#include "common/countdown.h"
#include "services/partytournamentclient.h"
#include "social/userdata.h"
#include "tournament/tournamentparticipant.h"
#include "tournament/tournamentreward.h"
#include "tournament/tournamenttimedmessage.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class guiObject;
class iOperation;
struct sTournamentEventData;
struct sTournamentUser;

class cTournamentEventManager
{
public:
    static constexpr int kTypes = 2;
    static constexpr int kRanks = 15;
    static constexpr int kPositions = 15;

    // Replace the exchanges the manager makes (the tournament update flow and the social
    // network's authorisation, each with its processor) by others, e.g. scripted ones; null
    // restores the real ones. A maker answers a new operation (owned by the manager) or null.
    using OperationMaker = iOperation* (*)(cTournamentEventManager& manager);
    static void setUpdateOperationMaker(OperationMaker maker);
    static void setAuthorizeOperationMaker(OperationMaker maker);

    // Reads "game/tournament_event_manager.xml", the offline message and the stored state, and
    // attaches to the party-tournament and login clients when the online services run.
    cTournamentEventManager();
    virtual ~cTournamentEventManager();
    cTournamentEventManager(const cTournamentEventManager&) = delete;
    cTournamentEventManager& operator=(const cTournamentEventManager&) = delete;

    static cTournamentEventManager* getInstance();
    // Reads a settings document's root over the current settings: a missing element or attribute
    // leaves its value; rewards and ranks outside the tables are skipped.
    void readSettings(Engine::iXML* document);

    // --- state ---
    int getPlayerId() const;
    int getWorldNumber() const { return m_worldNumber; }
    void setGuestMode(bool guest);
    void setPartyId(int partyId);
    void setMissionNumber(int mission);
    void setTournamentType(int type);
    void setRank(int rank);
    void setPlayerUser(const sUserData& user);
    void setTournamentId(const std::string& id);
    void setTimeToFinish(float seconds);
    // Whether the player takes part: logged in to the social network (which ends guest mode),
    // or a guest.
    bool hasPlayer();
    void authorize(bool guest);
    bool isFirstMissionDone() const;
    // Kind 0: a tournament mission was played today; kind 1: a gift was sent today.
    void markDay(int kind);
    void markTournamentPlayed() { markDay(0); }
    void markGiftSent() { markDay(1); }
    // 1 when a tournament mission was played today, else 3.
    int getTodayState() const;
    bool isGiftSentToday() const;
    void cancelOperation();
    void requestUpdate() { m_updateDelay = 0.0f; }
    void refreshSelector();
    // Once a frame: paces and drives the exchanges, and raises the due timed notice.
    void update(float dt);
    // The application was paused or resumed.
    void onPauseChanged();
    bool hasOperation() const { return m_operation != nullptr; }

    // --- ranks, rewards and results ---
    // Empty for a rank outside 1-15.
    std::wstring getRankName(int rank) const;
    // The reward of a type, rank (1-15) and 0-based place; a zero reward outside the table.
    sTournamentReward getReward(int type, int rank, int place) const;
    // "weekend" 1, anything else 0.
    static int getTournamentTypeNumber(const std::string& type);
    void buildPlayerEventData(sTournamentEventData& out, const std::vector<sTournamentUser>& participants) const;
    void processTournamentResult(const zbk::cPartyTournamentClient::sTournament& current,
                                 const zbk::cPartyTournamentClient::sTournament& finished,
                                 const zbk::cPartyTournamentClient::sFullTournamentInfo& fullInfo);

    // --- gifts and notices ---
    static void receiveGift(const std::string& senderSocialId, int amount);
    void onFriendsList(const UserList& records);
    // Raises the due timed notice; answers its index, -1 when none is due.
    int checkNotifications();
    void rearmNotifications();
    // The pop-up's text callback: the message of that timed notice.
    static void showNotificationText(guiObject* message, int index);
    void postMessageNotification();

    // --- participants, places and scores ---
    void setTournamentUsers(const std::deque<zbk::cPartyTournamentClient::sParticipant>& entries);
    void syncPlayerEntry();
    std::vector<sTournamentParticipant> getSortedUsers() const;
    static std::vector<sTournamentParticipant> getSortedUsers(const std::map<int, sTournamentParticipant>& users);
    void getPlayerPlace(std::vector<sTournamentParticipant>& standings, int& place, int& playerId) const;
    int findPlayerIndex(const std::vector<sTournamentParticipant>& list) const;
    void updatePlaces();
    void getRanking(std::vector<sTournamentUser>& out, int& playerId) const;
    std::string getUserAvatarUrl(int userId) const;
    static int getUserMissionIndex(const std::string& userId);
    void sendScore(int score);
    // Sends a score update for the open profile (for the manager or the flow): its answer, an
    // update or an error of type 3, answers that profile, also one the client gives at once
    // when it refuses to send. The manager hears every answer first.
    void requestScoreUpdate(zbk::cPartyTournamentClient& party, const std::string& tournamentId, int partyId, int score);
    // Whether the answer being told answers the profile open now; false for an answer to a
    // request sent before the last profile switch (the profile left keeps its pending score and
    // sends it again when it is open).
    bool isScoreAnswerForOpenProfile() const { return m_scoreAnswerForOpenProfile; }
    void onScoreUpdated(const bool& updated, const int& score);
    void onPartyTournamentError(const int& code, const int& detail, const std::string& message);
    void onLogin(const int& userId, const std::string& sessionKey);

    // --- members other parts read ---
    float m_updateDelay = 0.0f;
    float m_secondsToFinish = 0.0f;
    float m_friendsRefreshDelay = 0.0f;
    int m_place = -1;
    int m_previousPlace = -1;
    sTournamentParticipant m_player;
    std::map<int, sTournamentParticipant> m_users;
    std::map<std::string, sUserData> m_friendsData;
    std::string m_tournamentId;
    int m_tournamentType = 0;
    int m_partyId = -1;
    int m_friendsCount = 0;
    bool m_guestMode = false;
    int64_t m_lastPlayedDay = 0;
    int64_t m_lastGiftDay = 0;
    int m_worldNumber = 0;
    iOperation* m_operation = nullptr;
    // "first_place", "second_place", "third_place", "stars_per_friend".
    int m_awards[4] = {};
    int m_giftAmount = 0;
    std::wstring m_newFriendsText;
    std::wstring m_giftMessage;
    std::wstring m_giftText;
    std::wstring m_worldTitle;
    std::wstring m_noNetworkText;
    // [type][rank - 1][position - 1]; empty until the settings name rewards.
    std::vector<std::vector<std::vector<sTournamentReward>>> m_rewards;
    std::vector<std::wstring> m_rankNames;
    std::vector<sTournamentTimedMessage> m_notifications;
    int m_missionsCount = 1;
    int m_missionNumber = 0;
    std::wstring m_guestNameTemplate;
    int m_wavesForAchievement = 100;
    int64_t m_finishTime = 0;
    cCountDown m_authorizeCountdown{15.0f};
    bool m_processing = false;
    // The failed score update of the last sendScore was sent again already.
    bool m_scoreResent = false;
    // Counts the profiles opened in this run.
    uint32_t m_profileGeneration = 0;
    // The score updates not answered yet: the generation each was sent for, oldest first (the
    // server answers in the order asked); sending while a request is being handed to the client.
    // A manager made in place of another (a profile reload) takes them over with the generation.
    struct sScoreRequests
    {
        std::deque<uint32_t> waiting;
        uint32_t generation = 0;
        bool sending = false;
    };
    sScoreRequests m_scoreRequests;
    bool m_scoreAnswerForOpenProfile = true;

    // The score updates still on their way, handed to the manager made in this one's place.
    sScoreRequests takeScoreRequests();
    void adoptScoreRequests(const sScoreRequests& requests);

private:
    void onAppPause(std::uint32_t) { onPauseChanged(); }
    // Another profile is open: its party, tournament, rank and guest flag are read from it.
    void onProfileOpened(std::uint32_t);
    void loadSettings();
    void readStoredState();
    void attachClients();
    void detachClients();
    void startUpdateOperation();
    void takeSocialPlayer();
    std::string makeGuestName(int number) const;
    int getPendingScore() const;
    // An answer of a score update arrived: whose it is (the request being sent, else the oldest
    // one not answered).
    void takeScoreAnswer();
};
