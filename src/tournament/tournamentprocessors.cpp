// The tournament exchanges' data processors.
#include "tournament/tournamentprocessors.h"

#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"
#include "tournament/updatefriendscoreoperation.h"

#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/notices.h"
#include "debug.h"
#include "events/tournamenteventinfo.h"
#include "friends/facebookoperations.h"
#include "friends/someservice.h"

#include <cstdint>

namespace
{
    // Achievement notices: the top rank, and a long run of tournaments.
    constexpr int kTopRankNotice = 37;
    constexpr int kNonStopNotice = 41;
    constexpr int kNewTournamentNotice = 6;
    // The run counter is stored within 0 to this limit; going past it raises the notice and starts
    // again from 0.
    constexpr int kNonStopLimit = 6;
    // The server's time left is a little short of the end the results are ready at.
    constexpr int kFinishMarginSeconds = 5;

    void notify(int kind)
    {
        if (iNotices* notices = getNotices())
            notices->notifyKind(kind);
    }

    // A half-played mission of the tournament world belongs to the tournament that ended.
    void dropTournamentMissionSave(int worldNumber)
    {
        // The save is deleted only if its header can be read and names the given world, so a
        // half-played mission elsewhere is kept.
        int world = 0;
        int mission = 0;
        if (hasMissionSave() && readMissionSaveHeader(world, mission) && world == worldNumber)
            deleteMissionSave();
    }

    // Any skipped tournament sets the run back to 0. Otherwise the step is 1 plus the type number:
    // a stored 4 with type 1 gives 6, which is kept, and a following type 0 gives 7, which raises
    // the notice and stores 0.
    void advanceNonStopCounter(int skipCount, int typeNumber)
    {
        cGameState* state = getGameState();
        if (!state)
            return;
        int counter = 0;
        if (skipCount < 1)
        {
            counter = state->getIntWithin("last_tournament_nostop_count", 0, 0, kNonStopLimit) + 1 + typeNumber;
            if (counter > kNonStopLimit)
            {
                counter = 0;
                notify(kNonStopNotice);
            }
        }
        state->setInt("last_tournament_nostop_count", counter);
    }
}

namespace Tournament
{
    // An operation of another type is ignored. The authorized user goes to the manager and, if
    // present, to the social service, so both hold the same user.
    void cSaveUsersDataProcessor::process(iOperation* operation)
    {
        auto* authorize = dynamic_cast<FacebookOperations::cFacebookAuthorizeOperation*>(operation);
        cTournamentEventManager* manager = cTournamentEventManager::getInstance();
        if (!authorize || !manager)
            return;
        manager->setPlayerUser(authorize->getUser());
        if (cSomeService* social = cSomeService::getInstance())
            social->setUser(authorize->getUser());
    }

    void cUpdateFriendScoreProcessor::process(iOperation* operation)
    {
        auto* flow = dynamic_cast<cUpdateFriendScoreOperation*>(operation);
        cTournamentEventManager* manager = cTournamentEventManager::getInstance();
        if (!flow || !manager)
            return;
        const zbk::cPartyTournamentClient::sTournament tournament = flow->getTournament();
        const int typeNumber = cTournamentEventManager::getTournamentTypeNumber(tournament.type);
        // Tested outside the check for a new tournament, so a first rank is reported for a
        // continuing one as well.
        if (tournament.rank == 1)
            notify(kTopRankNotice);
        // The manager still holds the previous tournament's id here, so this comparison has to
        // come before setTournamentId. With the same id, only the values below are refreshed, and
        // the mission save and the run counter are left alone.
        if (tournament.tournamentId != manager->m_tournamentId)
        {
            Engine::debugLog("(II) Tournament: a new tournament %s replaces %s", tournament.tournamentId.c_str(),
                             manager->m_tournamentId.c_str());
            dropTournamentMissionSave(manager->m_worldNumber);
            advanceNonStopCounter(flow->getSkipCount(), typeNumber);
            if (cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance())
                queue->push(sTournamentEventData(), kNewTournamentNotice);
        }
        // The time left is widened before the margin is added, so the sum cannot overflow a 32-bit
        // value: 3600 seconds become 3605.
        manager->setTimeToFinish(static_cast<float>(static_cast<int64_t>(tournament.ttl) + kFinishMarginSeconds));
        manager->setTournamentId(tournament.tournamentId);
        manager->setTournamentType(typeNumber);
        manager->setPartyId(tournament.partyId);
        manager->setRank(tournament.rank);
        manager->setMissionNumber(tournament.missionId);
        // The friends first: the standings take their names from them.
        manager->onFriendsList(flow->getFriends());
        manager->setTournamentUsers(flow->getFullInfo().participants);
        // Comes last, because the new place is worked out from the participants just stored and
        // compared with the place held from before.
        manager->updatePlaces();
    }
}
