// What the two seasons' managers (Halloween 2014 and New Year 2015) share: the dates of their
// collecting periods, the units a won mission brings, and when the rewards message and the
// reward check are due.
#pragma once

#include <ctime>
#include <initializer_list>
#include <utility>

class cEventsStore;

namespace Engine
{
    class iXML;
}

// Units a season's profile can have collected; a stored count is held within 0 and this.
constexpr int kMostSeasonUnits = 1000000;

// How a season names its profile values, its notice and its collected units.
struct sSeasonNames
{
    // The manager's name in the trace and what it collects ("pumpkins", "gifts").
    const char* manager;
    const char* units;
    // Profile integers: the collected count, the profile's taking part, the message posted.
    const char* countKey;
    const char* startedKey;
    const char* messageSentKey;
    // The notice of units collected from a mission.
    int unitsNotice;
};

// The "survival_selector" dates of the root, each read from its attribute; the others, and all
// of them without the root or the node, stay as they are.
void readSeasonDates(Engine::iXML* root, std::initializer_list<std::pair<const char*, std::tm*>> dates);
// A mission won while the season collects: the profile takes part (its started flag is set, in
// the profile and in startedValue), the units the result brings are added to the count (held to
// the int range), stored and announced, and the profile is saved. Returns the units added; 0,
// with nothing changed, without a game state.
int collectMissionUnits(const sSeasonNames& season, const int missionStars[4], int result, int& count, int& startedValue);
// The events store when the season's rewards message is due: pending, with a game state, and
// not yet posted for this profile; it is then no longer pending (also when the store is missing,
// as null says). Null when it is not due.
cEventsStore* takeDueRewardsMessage(const sSeasonNames& season, bool& pending);
// True, once, in the main menu or the mission selection while the reward check is pending; the
// check is then done.
bool takeRewardCheck(bool& pending);
