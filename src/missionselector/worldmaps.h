// What the selectors read of the worlds' map files and of the mission states in the profile.
#pragma once

#include <string>

namespace Engine
{
    class iXML;
}

// The node's first child of that name; null for a null node or without one.
Engine::iXML* findChildNode(Engine::iXML* node, const char* name);

// A map file's mission count and its star capacity (the sum of every mission's three
// "money_finish" values); both 0 when the file cannot be loaded.
struct sWorldMapSummary
{
    bool loaded = false;
    int missions = 0;
    int capacity = 0;
};

sWorldMapSummary readWorldMap(const std::string& path);
// The summary of the map file that a world node of "game/worlds.xml" names in "path".
sWorldMapSummary readWorldMapOf(Engine::iXML* worldNode);

// The profile's "world_%d_mission_%d_state" of a world number; the default without a game state.
int getMissionState(int worldNumber, int mission, int defaultValue = 0);
void setMissionState(int worldNumber, int mission, int state);
// The profile's "world_%d_mission_%d_stars" of a world number; 0 without a game state.
int getMissionStars(int worldNumber, int mission);
// The configured mission count of a world index, 24 without a game state.
int getConfiguredMissionCount(int worldIndex);
