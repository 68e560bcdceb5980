// The end-of-mission accounting: result states, awards and the result's analytics name.
#include "game/mission/missionresult.h"

#include <algorithm>

std::string getMissionResultName(const sMissionResult& result)
{
    if (result.lives == 0)
        return "defeat";
    switch (result.medalState)
    {
    case 1:
    case 5: return "0";
    case 2: return "1";
    case 3: return "2";
    case 4: return "3";
    default: return std::string();
    }
}

int getResultOfMedalLevel(int medalLevel)
{
    return medalLevel >= 2 && medalLevel <= 4 ? medalLevel : 5;
}

bool isBetterResult(int result, int heldState)
{
    // State 5 means no medal although it is the highest number, so it is handled apart from the
    // comparison on both sides.
    if (result == 5)
        return false;
    return heldState == 5 || result > heldState;
}

int sFinishMoney::forLevel(int medalLevel) const
{
    switch (medalLevel)
    {
    case 1: return entries[3];
    case 2: return entries[2];
    case 3: return entries[1] + entries[2];
    case 4: return maximum();
    default: return 0;
    }
}

sMissionAward decideVictoryAward(int medalLevel, int heldState, int earned, const sFinishMoney& money)
{
    sMissionAward out;
    const int result = getResultOfMedalLevel(medalLevel);
    if (!isBetterResult(result, heldState))
    {
        // A victory without a medal also ends here, since its result is 5. It pays entry 3, and a
        // mission that was only opened moves from state 1 to 5.
        out.award = money.entries[3];
        out.result = heldState == 1 ? 5 : heldState;
        out.firstCompletion = heldState == 1;
    }
    else
    {
        out.result = result;
        out.firstCompletion = heldState == 1;
        // A better medal pays only the difference. With entries 30, 20 and 10, level 3 is worth
        // 30, and 10 stars already earned leave 20.
        out.award = money.forLevel(medalLevel) - earned;
    }
    // The outer maximum keeps the award at 0 when the stars earned already reach or exceed the
    // mission's maximum.
    out.award = std::max(0, std::min(out.award, money.maximum() - earned));
    return out;
}

sMissionAward decideDefeatAward(int heldState, int earned, const sFinishMoney& money)
{
    sMissionAward out;
    out.result = heldState != 5 && heldState != 1 ? heldState : 5;
    out.award = std::max(0, std::min(money.entries[4], money.maximum() - earned));
    return out;
}
