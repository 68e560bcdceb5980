/*
 * Ties the tournament manager and the notice queue to the shell's life: both are made only when
 * the online services exist, driven frame by frame, and deleted together. Each per-frame wrapper
 * asks for the instance again on each call, so it does nothing while there is none.
 */
#include "tournament/tournamenthost.h"

#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentnotificationqueue.h"

#include "debug.h"
#include "services/servicemanager.h"

void createTournaments()
{
    if (!zbk::getServiceManager())
    {
        Engine::debugLog("(II) createTournaments: no online services: tournaments stay offline");
        return;
    }
    if (!cTournamentNotificationQueue::getInstance())
        new cTournamentNotificationQueue();
    if (!cTournamentEventManager::getInstance())
        new cTournamentEventManager();
}

void updateTournaments(float dt)
{
    if (cTournamentEventManager* manager = cTournamentEventManager::getInstance())
        manager->update(dt);
}

bool updateTournamentNotices(float dt)
{
    cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance();
    return queue && queue->update(dt);
}

void drawTournamentNotices()
{
    if (cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance())
        queue->draw();
}

void handOnTournamentNotices()
{
    if (cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance())
        queue->handOnWaiting();
}

void destroyTournaments()
{
    // Deleting a null pointer does nothing, so this also works when the tournaments were not
    // created.
    delete cTournamentEventManager::getInstance();
    delete cTournamentNotificationQueue::getInstance();
}

void rebuildTournaments()
{
    cTournamentEventManager* old = cTournamentEventManager::getInstance();
    if (!old)
        return;
    // The score updates still on their way answer the profile left: the new manager knows them.
    const cTournamentEventManager::sScoreRequests waiting = old->takeScoreRequests();
    // The old manager goes before its successor is constructed; the waiting requests outlive it
    // because they were taken out by value.
    delete old;
    (new cTournamentEventManager())->adoptScoreRequests(waiting);
}
