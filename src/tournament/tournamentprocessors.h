// What the tournament manager's exchanges bring back, applied to the manager: the player's own
// social record from the social network's authorisation, and the tournament, the standings and
// the players' social records from the tournament update flow.
#pragma once

#include "common/operation.h"

namespace Tournament
{
    // For a social-network authorisation: the player's record becomes the manager's player and
    // the social service's user.
    class cSaveUsersDataProcessor : public iDataProcessor
    {
    public:
        void process(iOperation* operation) override;
    };

    // For the tournament update flow: a new tournament drops the old tournament's mission save,
    // moves the non-stop counter and is announced; then the tournament's values, the friends and
    // the standings go to the manager.
    class cUpdateFriendScoreProcessor : public iDataProcessor
    {
    public:
        void process(iOperation* operation) override;
    };
}
