// The tournament update flow: the current tournament, then the pending score, then for each
// finished tournament with a reward waiting its result and the reward, then the current
// standings and the social records of their players. Its processor applies what it gathered.
#pragma once

#include "common/operation.h"
#include "services/partytournamentclient.h"
#include "social/userdata.h"
#include "tournament/tournamentparticipant.h"

#include <memory>
#include <string>
#include <vector>

class cGetTournamentDataOperation;
class cGetFullTournamentInfoOperation;
class cSendPlayerScoreOperation;
class cTakeRewardOperation;

namespace FacebookOperations
{
    class cGetUsersDataOperation;
}

class cUpdateFriendScoreOperation : public cOperation
{
public:
    // Copies the tournament manager's player, when the manager exists.
    cUpdateFriendScoreOperation();
    ~cUpdateFriendScoreOperation() override;

    int update(float dt) override;
    // Goes to a step and makes its operation, replacing the one that step's slot held; steps
    // with nothing to do go on to the next in the same call.
    void runTournamentStep(int step);

    zbk::cPartyTournamentClient::sTournament getTournament() const;
    int getSkipCount() const;
    UserList getFriends() const;
    zbk::cPartyTournamentClient::sFullTournamentInfo getFullInfo() const;

    int getStep() const { return m_step; }
    int getStatus() const { return m_status; }
    const std::vector<zbk::cPartyTournamentClient::sTournament>& getUnrewarded() const { return m_unrewarded; }
    const sTournamentParticipant& getPlayer() const { return m_player; }
    // The operations of the steps, null while a step has not made one.
    cGetTournamentDataOperation* getDataOperation() const { return m_getData.get(); }
    cGetFullTournamentInfoOperation* getFullInfoOperation() const { return m_fullInfo.get(); }
    cSendPlayerScoreOperation* getSendScoreOperation() const { return m_sendScore.get(); }
    cTakeRewardOperation* getTakeRewardOperation() const { return m_takeReward.get(); }
    FacebookOperations::cGetUsersDataOperation* getUsersDataOperation() const { return m_usersData.get(); }

private:
    void updateStep(float dt);
    // Step 3's result of a finished tournament goes to the manager, once until its reward is
    // taken: the profile remembers it across failed takes and restarts.
    void showResult(const zbk::cPartyTournamentClient::sTournament& finished);

    std::unique_ptr<cGetTournamentDataOperation> m_getData;
    std::unique_ptr<cGetFullTournamentInfoOperation> m_fullInfo;
    std::unique_ptr<FacebookOperations::cGetUsersDataOperation> m_usersData;
    std::unique_ptr<cSendPlayerScoreOperation> m_sendScore;
    std::unique_ptr<cTakeRewardOperation> m_takeReward;
    std::vector<zbk::cPartyTournamentClient::sTournament> m_unrewarded;
    std::string m_currentTournamentId;
    int m_status = OPERATION_RUNNING;
    int m_step = 0;
    sTournamentParticipant m_player;
};
