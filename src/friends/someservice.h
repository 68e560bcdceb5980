// The game's hub for the social network, least form: nothing creates it yet, so its instance
// accessor answers null and every caller skips what needs it.
#pragma once

#include "singleton.h"

struct sFriendsEventData;

class cSomeService : public Engine::cSingleton<cSomeService>
{
public:
    // Sends the sender of a training-points request the answer.
    void respondToAskForTrainingPoints(const sFriendsEventData& data);
};
