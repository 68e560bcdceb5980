// The tournament update flow, step by step.
#include "tournament/updatefriendscoreoperation.h"

#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"
#include "tournament/tournamentoperations.h"
#include "tournament/tournamentrewardmarks.h"

#include "common/gamestate.h"
#include "debug.h"
#include "friends/facebookoperations.h"

namespace
{
    // Game state key of the player's score that still has to be sent. A missing key reads as 0,
    // which step 2 takes as nothing to send.
    constexpr const char* kPendingScoreKey = "tournament_score_for_send";
}

// The player is a snapshot: later changes to the manager's player do not reach a running flow. Its
// id keys the shown-result marks and its user.id goes out with the score. Without a manager it
// keeps its default values.
cUpdateFriendScoreOperation::cUpdateFriendScoreOperation()
{
    if (const cTournamentEventManager* manager = cTournamentEventManager::getInstance())
        m_player = manager->m_player;
}

cUpdateFriendScoreOperation::~cUpdateFriendScoreOperation() = default;

int cUpdateFriendScoreOperation::update(float dt)
{
    // Once the flow has finished or failed, further calls only repeat that status and poll
    // nothing.
    if (m_status == OPERATION_RUNNING)
        updateStep(dt);
    return m_status;
}

// Polls the operation of the current step and, when it finishes, moves on through
// runTournamentStep. An operation made there gets its first update on the next call, not in the
// same one. A failed operation ends the whole flow, so the later steps do not run.
void cUpdateFriendScoreOperation::updateStep(float dt)
{
    switch (m_step)
    {
    case 0:
        runTournamentStep(1);
        return;
    case 1:
    {
        const int status = m_getData->update(dt);
        m_isFinished = m_getData->isFinished();
        if (status == OPERATION_FINISHED)
        {
            m_currentTournamentId = m_getData->getTournament().tournamentId;
            // A copy of the flow's own, because steps 3 and 4 use it as a work list and erase from
            // its front.
            m_unrewarded = m_getData->getUnrewarded();
            runTournamentStep(2);
        }
        else if (status == OPERATION_FAILED)
            m_status = OPERATION_FAILED;
        return;
    }
    case 2:
    {
        const int status = m_sendScore->update(dt);
        if (status == OPERATION_FINISHED)
            runTournamentStep(3);
        else if (status == OPERATION_FAILED)
            m_status = OPERATION_FAILED;
        return;
    }
    case 3:
    {
        const int status = m_fullInfo->update(dt);
        if (status == OPERATION_FINISHED)
        {
            // Must come before the move to step 4: m_fullInfo still describes the front tournament
            // here, and the next pass through step 3 or 5 replaces it.
            showResult(m_unrewarded.front());
            runTournamentStep(4);
        }
        else if (status == OPERATION_FAILED)
            m_status = OPERATION_FAILED;
        return;
    }
    case 4:
    {
        const int status = m_takeReward->update(dt);
        if (status == OPERATION_FINISHED)
        {
            // The mark is dropped only after the take succeeded, so a failed take leaves it in
            // place for a later flow. The id is read from the front entry, so the erase has to
            // follow.
            forgetTournamentResultShown(m_player.id, m_unrewarded.front().tournamentId);
            m_unrewarded.erase(m_unrewarded.begin());
            // Back to step 3 for the next entry: with two tournaments waiting the steps run 3, 4,
            // 3, 4, and then the empty list leads to 5.
            runTournamentStep(3);
        }
        else if (status == OPERATION_FAILED)
            m_status = OPERATION_FAILED;
        return;
    }
    case 5:
    {
        const int status = m_fullInfo->update(dt);
        if (status == OPERATION_FINISHED)
            runTournamentStep(6);
        else if (status == OPERATION_FAILED)
            m_status = OPERATION_FAILED;
        return;
    }
    case 6:
    {
        const int status = m_usersData->update(dt);
        if (status == OPERATION_FINISHED)
        {
            m_status = OPERATION_FINISHED;
            m_usersData->processResult();
        }
        else if (status == OPERATION_FAILED)
            m_status = OPERATION_FAILED;
        return;
    }
    default:
        // runTournamentStep stores whatever number it is given, so a step outside 0 to 6 ends the
        // flow as failed on the next update.
        m_status = OPERATION_FAILED;
        return;
    }
}

void cUpdateFriendScoreOperation::showResult(const zbk::cPartyTournamentClient::sTournament& finished)
{
    // A result shown by an earlier flow whose take failed is in the queue or the message centre
    // already: shown again, its win would be paid again.
    const cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance();
    if (isTournamentResultShown(m_player.id, finished.tournamentId) || (queue && queue->holdsResultOf(finished.tournamentId)))
    {
        Engine::debugLog("cUpdateFriendScoreOperation: the result of %s was shown already; only its reward is taken",
                         finished.tournamentId.c_str());
        return;
    }
    cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    if (!manager)
        return;
    // The queue marks the result shown once its record is in the events file.
    manager->processTournamentResult(getTournament(), finished, m_fullInfo->getInfo());
}

// Steps without work call this method again, and the nested call overwrites m_step. With no
// pending score and no rewards waiting, a call with 2 goes through 3 to 5, makes the standings
// operation and returns with m_step at 5.
void cUpdateFriendScoreOperation::runTournamentStep(int step)
{
    m_step = step;
    switch (step)
    {
    case 1:
        m_getData = std::make_unique<cGetTournamentDataOperation>();
        return;
    case 2:
    {
        const cGameState* state = getGameState();
        const int pending = state ? state->getInt(kPendingScoreKey, 0) : 0;
        if (pending == 0 || !m_getData)
        {
            runTournamentStep(3);
            return;
        }
        const auto& tournament = m_getData->getTournament();
        m_sendScore = std::make_unique<cSendPlayerScoreOperation>(tournament.tournamentId, tournament.partyId,
                                                                  m_player.user.id, pending);
        return;
    }
    // Head of the reward loop: the front entry is the one being handled, and an empty list is the
    // way out to step 5.
    case 3:
        if (m_unrewarded.empty())
        {
            runTournamentStep(5);
            return;
        }
        m_fullInfo = std::make_unique<cGetFullTournamentInfoOperation>(m_unrewarded.front().tournamentId,
                                                                       m_unrewarded.front().partyId);
        return;
    case 4:
        if (m_unrewarded.empty())
        {
            runTournamentStep(5);
            return;
        }
        m_takeReward = std::make_unique<cTakeRewardOperation>(m_unrewarded.front().tournamentId, m_unrewarded.front().partyId);
        return;
    case 5:
    {
        // Step 5 reuses the slot of step 3, so from here on getFullInfo() speaks of the current
        // tournament and no longer of a finished one.
        const zbk::cPartyTournamentClient::sTournament tournament = getTournament();
        m_fullInfo = std::make_unique<cGetFullTournamentInfoOperation>(tournament.tournamentId, tournament.partyId);
        return;
    }
    case 6:
        m_usersData = std::make_unique<FacebookOperations::cGetUsersDataOperation>();
        // The ids come from the standings step 5 has just fetched, so the social records match the
        // players listed there.
        if (m_fullInfo)
            m_usersData->getIds() = m_fullInfo->getSocialIds();
        return;
    default:
        return;
    }
}

zbk::cPartyTournamentClient::sTournament cUpdateFriendScoreOperation::getTournament() const
{
    return m_getData ? m_getData->getTournament() : zbk::cPartyTournamentClient::sTournament();
}

int cUpdateFriendScoreOperation::getSkipCount() const
{
    return m_getData ? m_getData->getSkipCount() : 0;
}

UserList cUpdateFriendScoreOperation::getFriends() const
{
    return m_usersData ? m_usersData->getUsers() : UserList();
}

zbk::cPartyTournamentClient::sFullTournamentInfo cUpdateFriendScoreOperation::getFullInfo() const
{
    return m_fullInfo ? m_fullInfo->getInfo() : zbk::cPartyTournamentClient::sFullTournamentInfo();
}
