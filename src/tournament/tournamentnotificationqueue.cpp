#include "tournament/tournamentnotificationqueue.h"

#include "debug.h"

cTournamentNotificationQueue::cTournamentNotificationQueue() = default;
cTournamentNotificationQueue::~cTournamentNotificationQueue() = default;

void cTournamentNotificationQueue::push(const sTournamentEventData& data, int kind)
{
    Engine::debugLog("cTournamentNotificationQueue::push kind %d", kind);
    m_pending.push_back({kind, data});
}
