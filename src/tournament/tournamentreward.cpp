#include "tournament/tournamentreward.h"

#include "convert.h"
#include "xml/xml.h"

#include <string>

namespace
{
    int readInt(Engine::iXML* element, const char* name)
    {
        int value = 0;
        wstringToInt(value, element->getAttribute(name));
        return value;
    }

    unsigned int readIndex(Engine::iXML* element, const char* name)
    {
        const int value = readInt(element, name);
        return value < 0 ? 0u : static_cast<unsigned int>(value);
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
    reward.stars = readInt(element, "stars");
    reward.coins = readInt(element, "coins");
    reward.rangUp = readInt(element, "rang_up");
    for (int i = 0; i < 6; ++i)
        reward.supply[i] = readInt(element, ("supply" + std::to_string(i + 1)).c_str());
    return reward;
}

int payable(int count)
{
    return count > 0 ? count : 0;
}
