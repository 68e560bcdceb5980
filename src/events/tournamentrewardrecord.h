// What one finishing position of a tournament pays: one entry of the tournament's rewards table,
// also carried by the tournament notices of the message centre (which is why the record is the
// events' own; the tournament reads it from its settings).
#pragma once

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
