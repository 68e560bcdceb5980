// Reading one entry of the tournament's rewards table from the tournament settings.
#pragma once

#include "events/tournamentrewardrecord.h"

namespace Engine
{
    class iXML;
}

// What a reward pays of one kind (stars, coins, a supply): a negative count (a damaged record)
// pays nothing.
int payable(int count);

// A reward element of the tournament settings: "type", "rang", "position", "stars", "coins",
// "rang_up" and "supply1" to "supply6"; an absent or unreadable attribute reads 0, and a negative
// type, rank or position reads as 0 (outside every table).
sTournamentReward readTournamentReward(Engine::iXML* element);
