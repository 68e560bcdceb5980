// The queue of tournament notices (results, gifts, new friends, the offline message) on their
// way to the player. This form keeps what it is given; the dialogs that show the notices come
// later.
#pragma once

#include "events/tournamenteventinfo.h"
#include "singleton.h"

#include <vector>

struct sQueuedTournamentNotice
{
    int kind = 0;
    sTournamentEventData data;
};

class cTournamentNotificationQueue : public Engine::cSingleton<cTournamentNotificationQueue>
{
public:
    cTournamentNotificationQueue();
    ~cTournamentNotificationQueue();
    cTournamentNotificationQueue(const cTournamentNotificationQueue&) = delete;
    cTournamentNotificationQueue& operator=(const cTournamentNotificationQueue&) = delete;

    // Queues a notice of a kind (0 and 1 results, 4 new friends, 5 gift, 7 offline message).
    void push(const sTournamentEventData& data, int kind);
    void update(float) {}
    void draw() {}

    // The notices queued so far with their kinds, oldest first.
    const std::vector<sQueuedTournamentNotice>& getPending() const { return m_pending; }

private:
    std::vector<sQueuedTournamentNotice> m_pending;
};
