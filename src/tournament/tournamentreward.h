// What one finishing position of a tournament pays: one entry of the rewards table, also carried
// by the tournament notices of the message centre.
#pragma once

namespace Engine
{
    class iXML;
}

struct sTournamentReward
{
    // 0 daily, 1 weekend.
    unsigned int type = 0;
    // The rank the reward belongs to, 1-15.
    unsigned int rang = 0;
    // The finishing position, 1-15.
    unsigned int position = 0;
    int stars = 0;
    int coins = 0;
    // Ranks gained (negative: lost).
    int rangUp = 0;
    // Supplies of kinds 1 to 6, in that order.
    int supply[6] = {};

    bool operator==(const sTournamentReward&) const = default;
};

// A reward element of the tournament settings: "type", "rang", "position", "stars", "coins",
// "rang_up" and "supply1" to "supply6"; an absent or unreadable attribute reads 0, and a negative
// type, rank or position reads as 0 (outside every table).
sTournamentReward readTournamentReward(Engine::iXML* element);
