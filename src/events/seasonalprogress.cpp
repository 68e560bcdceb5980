// The seasons' shared steps: dates, mission units, the due message and reward check.
#include "events/seasonalprogress.h"

#include "common/gamestate.h"
#include "events/eventsstore.h"
#include "events/seasonalmanagers.h"

#include "debug.h"
#include "xml/xml.h"

#include <climits>

// Carries the steps both season managers run on their own fields, passed in by reference or
// pointer, with the profile keys taken from sSeasonNames. Mission units go to the count and the
// profile together, while the message and the check are each guarded by a pending flag that is
// cleared when taken.
void readSeasonDates(Engine::iXML* root, std::initializer_list<std::pair<const char*, std::tm*>> dates)
{
    Engine::iXML* selector = nullptr;
    if (!root || !root->getChild("survival_selector", selector) || !selector)
        return;
    for (const auto& [name, date] : dates)
        *date = parseEventDate(selector->getAttribute(name));
}

int collectMissionUnits(const sSeasonNames& season, const int missionStars[4], int result, int& count, int& startedValue)
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
    const int added = missionUnitsForResult(missionStars, result);
    startedValue = 1;
    // Set even when the result brings no units: winning is enough to take part.
    state->setInt(season.startedKey, 1);
    if (added > 0)
    {
        // Compared by subtraction so the test itself cannot overflow.
        count = count > INT_MAX - added ? INT_MAX : count + added;
        state->setInt(season.countKey, count);
        raiseSeasonalNotice(season.unitsNotice, added);
    }
    state->save();
    Engine::debugLog("%s: %d %s from the mission, %d collected", season.manager, added, season.units, count);
    return added;
}

cEventsStore* takeDueRewardsMessage(const sSeasonNames& season, bool& pending)
{
    cGameState* state = getGameState();
    if (!pending || !state || state->getInt(season.messageSentKey, 0) != 0)
        return nullptr;
    // Cleared only once due; without a game state it stays set for a later call.
    pending = false;
    return getEventsStore();
}

bool takeRewardCheck(bool& pending)
{
    if (!pending || !isSeasonalMenuMode())
        return false;
    pending = false;
    return true;
}
