/*
 * Turns one reward element of the settings into a reward record, attribute by attribute, through a
 * single bounded reader. Table indexes and the rank step share one upper limit, while stars, coins
 * and supplies use the common amount limit.
 */
#include "tournament/tournamentreward.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <string>

namespace
{
    constexpr int kMostIndex = 1000;

    int readInt(Engine::iXML* element, const char* name, int hi)
    {
        int value = 0;
        wstringToIntWithin(value, element->getAttribute(name), 0, hi);
        return value;
    }

    // A table's index: checked against the table by its reader, so read a little wider.
    unsigned int readIndex(Engine::iXML* element, const char* name)
    {
        return static_cast<unsigned int>(readInt(element, name, kMostIndex));
    }
}

sTournamentReward readTournamentReward(Engine::iXML* element)
{
    sTournamentReward reward;
    if (!element)
        return reward;
    reward.type = readIndex(element, "type");
    reward.rang = readIndex(element, "rang");
    reward.position = readIndex(element, "position");
    reward.stars = readInt(element, "stars", readRanges::kMostAmount);
    reward.coins = readInt(element, "coins", readRanges::kMostAmount);
    reward.rangUp = readInt(element, "rang_up", kMostIndex);
    // Attributes are numbered from 1 and the array from 0, so "supply1" fills supply[0] and
    // "supply6" fills supply[5].
    for (int i = 0; i < 6; ++i)
        reward.supply[i] = readInt(element, ("supply" + std::to_string(i + 1)).c_str(), readRanges::kMostAmount);
    return reward;
}

int payable(int count)
{
    return count > 0 ? count : 0;
}
