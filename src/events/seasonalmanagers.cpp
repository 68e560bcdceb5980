// The seasonal events' parts without drawing: the managers' global pointers, the reward records,
// the event dates and the shell's screen the managers ask for.
#include "events/seasonalmanagers.h"

#include "common/gamestate.h"
#include "common/readranges.h"
#include "common/utils.h"
#include "common/xmlrelease.h"
#include "events/seasonalprogress.h"

#include "clock.h"
#include "boundedconvert.h"
#include "convert.h"
#include "logic/dates.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
    // Computes what a season's collected units are worth, adds it to the profile, and turns event
    // dates into comparable times and remaining seconds. A reward is used in a fixed order: set
    // its count, load it from the season's document, then show or pay it. The pointers here are
    // the shared state through which other code reaches the managers, the current screen and the
    // mission hook. They start as null, and the functions that use the screen source and the hook
    // allow for that.
    cHalloween2014Manager* s_halloween2014 = nullptr;
    cNewYear2015Manager* s_newYear2015 = nullptr;
    int (*s_modeSource)() = nullptr;
    void (*s_missionHook)(int, int) = nullptr;

    // A balance or count plus an amount, truncated toward zero and kept inside the int range;
    // an amount that is not a number adds nothing.
    int addAmount(double base, float amount)
    {
        // Infinity and NaN are caught first, as neither could be converted to int below.
        if (!std::isfinite(amount))
            return static_cast<int>(base);
        // Summed in double, which holds each int exactly where float would not. For example, 100
        // plus 2.7 gives 102.
        const double sum = std::trunc(base + static_cast<double>(amount));
        if (sum <= 0.0)
            return 0;
        // The limit is tested before the cast, because converting an out-of-range double to int is
        // undefined.
        if (sum >= static_cast<double>(INT_MAX))
            return INT_MAX;
        return static_cast<int>(sum);
    }
}

const char* const kSeasonalSupplyKeys[6] = {"autorepairs", "ressurections", "securitystrikes", "godhands", "freeze", "level_up_to_max"};

// Index 0 is stars, 1 is coins and 2 to 7 are the supplies, the order pay and the dialog rely on.
void sSeasonalReward::loadFrom(const char* file, int firstSupply)
{
    Engine::iXML* document = getExistingXml(file);
    Engine::iXML* rewards = nullptr;
    if (document && document->getChild("rewards", rewards) && rewards)
    {
        std::string names[8] = {"stars", "coins"};
        for (int i = 0; i < 6; ++i)
            names[2 + i] = "supply" + std::to_string(firstSupply + i);
        for (int i = 0; i < 8; ++i)
        {
            // A reward never takes anything away: neither the amount per unit nor the count of
            // units is below 0.
            float value = 0.0f;
            wstringToFloatWithin(value, rewards->getAttribute(names[i].c_str()), 0.0f, static_cast<float>(readRanges::kMostAmount));
            perUnit[i] = value;
            // The amount stays a fraction until it is paid or shown: 250 units at 0.5 give 125,
            // and 3 units at 0.5 give 1.5. The count is held to the season's range for this
            // product only; the field itself is not changed.
            amounts[i] = static_cast<float>(std::clamp(count, 0, kMostSeasonUnits)) * value;
        }
    }
    // Reached on all paths, also when the node is missing, so the document is given back each
    // time.
    releaseXml(document);
}

// Keeps no record of having paid: a second call adds the amounts again, so the caller must make
// sure it happens once.
void sSeasonalReward::pay() const
{
    cGameState* state = getGameState();
    if (!state)
        return;
    state->setStars(addAmount(state->getStars(), amounts[0]));
    state->setCoins(addAmount(state->getCoins(), amounts[1]));
    for (int i = 0; i < 6; ++i)
    {
        // Key i belongs to amounts[2 + i]; reordering kSeasonalSupplyKeys would pay the wrong
        // supply.
        const int held = state->getIntWithin(kSeasonalSupplyKeys[i], 0, 0, INT_MAX);
        state->setInt(kSeasonalSupplyKeys[i], addAmount(static_cast<double>(held), amounts[2 + i]));
    }
}

void sHalloweenReward::load()
{
    // Halloween numbers its supplies from 1, so "supply1" is the first key and "supply6" the last.
    loadFrom("game/halloween2014.xml", 1);
}

void sNewYear2015Reward::load()
{
    // New Year numbers them from 0: "supply0" to "supply5".
    loadFrom("game/newyear2015.xml", 0);
}

std::tm parseEventDate(const std::wstring& text)
{
    // "2014-10-31 18:30:00" becomes "20141031 183000", which is then read by field width. The
    // space stays, as the hour field expects it.
    std::string digits;
    for (wchar_t c : text)
        if (c != L'-' && c != L':')
            digits += (c >= 0 && c < 0x80) ? static_cast<char>(c) : '?';
    int fields[6] = {};
    // Each field held within its calendar range, 0 (unread) included.
    readDateFields(digits, {{'\0', 4, 0, 9999, &fields[0]},
                            {'\0', 2, 0, 12, &fields[1]},
                            {'\0', 2, 0, 31, &fields[2]},
                            {' ', 2, 0, 23, &fields[3]},
                            {'\0', 2, 0, 59, &fields[4]},
                            {'\0', 2, 0, 60, &fields[5]}});
    std::tm time{};
    // 2014 becomes 114. An unread year of 0 stays 0 instead of turning negative, and the month
    // below is treated alike: 10 becomes 9, 0 stays 0.
    time.tm_year = fields[0] > 1900 ? fields[0] - 1900 : fields[0];
    time.tm_mon = fields[1] > 0 ? fields[1] - 1 : fields[1];
    time.tm_mday = fields[2];
    time.tm_hour = fields[3];
    time.tm_min = fields[4];
    time.tm_sec = fields[5];
    return time;
}

uint64_t calendarSecondKey(const std::tm& time)
{
    // Multiplying by 64 frees six low bits for the seconds, enough for 0 to 60, so they decide
    // only between times whose packed values are equal.
    return static_cast<uint64_t>(Engine::packDateTime(time)) * 64u + static_cast<uint64_t>(static_cast<uint32_t>(time.tm_sec) & 63u);
}

int64_t secondsUntil(const std::tm& localTime)
{
    // mktime normalises its argument, hence the copy; -1 lets the system work out daylight saving.
    std::tm copy = localTime;
    copy.tm_isdst = -1;
    const std::time_t end = std::mktime(&copy);
    if (end == static_cast<std::time_t>(-1))
        return 0;
    const int64_t left = static_cast<int64_t>(end) - Engine::getClock().wallSeconds();
    return left > 0 ? left : 0;
}

int missionUnitsForResult(const int missionStars[4], int result)
{
    switch (result)
    {
    case 5:
        return missionStars[0];
    case 2:
    case 3:
    case 4:
        // Results 2, 3 and 4 use entries 1, 2 and 3; entry 0 belongs to result 5.
        return missionStars[result - 1];
    default:
        return 0;
    }
}

void tellSeasonsMissionWon(int result, int previousState)
{
    if (s_missionHook)
        s_missionHook(result, previousState);
}

void setSeasonsMissionHook(void (*hook)(int result, int previousState))
{
    // There is one hook: a later call replaces the earlier one, and null removes it.
    s_missionHook = hook;
}

void setSeasonalModeSource(int (*source)())
{
    s_modeSource = source;
}

int getSeasonalMode()
{
    // Without a source the mode is 0, which does not count as a menu, so a check that needs one
    // keeps waiting.
    return s_modeSource ? s_modeSource() : 0;
}

bool isSeasonalMenuMode()
{
    const int mode = getSeasonalMode();
    return mode == 1 || mode == 2;
}

void readSeasonMissionStars(Engine::iXML* root, int stars[4])
{
    Engine::iXML* mission = nullptr;
    if (!root || !root->getChild("rewards_mission", mission) || !mission)
        return;
    for (int i = 0; i < 4; ++i)
    {
        // Units a won mission brings.
        wstringToIntWithin(stars[i], mission->getAttribute(("star_" + std::to_string(i)).c_str()), 0, kMostSeasonUnits);
    }
}

cHalloween2014Manager* getHalloween2014Manager()
{
    return s_halloween2014;
}

void setHalloween2014Manager(cHalloween2014Manager* manager)
{
    // Stores the bare pointer and deletes nothing; the owner must set null before it destroys the
    // manager.
    s_halloween2014 = manager;
}

cNewYear2015Manager* getNewYear2015Manager()
{
    return s_newYear2015;
}

void setNewYear2015Manager(cNewYear2015Manager* manager)
{
    s_newYear2015 = manager;
}
