// One participant of the current tournament: the server's user id (negative for bots), the rank,
// the score and the social-network record (id, display name, picture).
#pragma once

#include "social/userdata.h"

struct sTournamentParticipant
{
    int id = 0;
    int rank = 0;
    int score = 0;
    sUserData user{sUserData::kUnknownUser};
};
