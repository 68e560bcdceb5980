// Map-file summaries and mission states for the world and mission selectors.
#include "missionselector/worldmaps.h"

#include "common/array.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/readranges.h"
#include "common/utils.h"
#include "common/xmldocuments.h"
#include "xml/xml.h"

namespace
{
    // The mission count assumed when no game configuration says otherwise.
    constexpr int kDefaultMissionCount = 24;
}

// Accepts a null node so that lookups can be chained without a test between them, as show does
// with the worlds document.
Engine::iXML* findChildNode(Engine::iXML* node, const char* name)
{
    Engine::iXML* child = nullptr;
    return node && node->getChild(name, child) ? child : nullptr;
}

sWorldMapSummary readWorldMap(const std::string& path)
{
    sWorldMapSummary summary;
    // An empty path does not reach the loader. The flag "loaded" stays false then, which lets a
    // caller tell an unavailable file from a map with no missions.
    Engine::iXML* map = path.empty() ? nullptr : getExistingXml(path.c_str());
    if (!map)
        return summary;
    summary.loaded = true;
    summary.missions = map->getChildCount();
    // A child that cannot be fetched adds nothing to the capacity but still counts as a mission,
    // because the count was taken before the loop.
    for (int i = 0; i < summary.missions; ++i)
    {
        Engine::iXML* mission = nullptr;
        if (!map->getChildAt(static_cast<unsigned>(i), mission, nullptr) || !mission)
            continue;
        cArray<int, 3> money;
        money.load(mission->getAttribute("money_finish"), 0, readRanges::kMostAmount);
        // Two missions with the amounts 10, 20, 30 and 5, 5, 5 give a capacity of 75.
        summary.capacity += money[0] + money[1] + money[2];
    }
    // The mission nodes were reached through this document, so it is released after the last of
    // them was read.
    releaseXml(map);
    return summary;
}

sWorldMapSummary readWorldMapOf(Engine::iXML* worldNode)
{
    if (!worldNode)
        return {};
    return readWorldMap(readPathAttribute(worldNode));
}

int getMissionState(int worldNumber, int mission, int defaultValue)
{
    cGameState* state = getGameState();
    return state ? state->getInt(formatProfileKey2(kKeyMissionState, worldNumber, mission), defaultValue) : defaultValue;
}

void setMissionState(int worldNumber, int mission, int value)
{
    if (cGameState* state = getGameState())
        state->setInt(formatProfileKey2(kKeyMissionState, worldNumber, mission), value);
}

int getMissionStars(int worldNumber, int mission)
{
    cGameState* state = getGameState();
    return state ? state->getInt(formatProfileKey2(kKeyMissionStars, worldNumber, mission), 0) : 0;
}

// Takes a world index, whereas the mission functions above take a world number; callers holding an
// index convert it with getWorldNumber for those.
int getConfiguredMissionCount(int worldIndex)
{
    cGameState* state = getGameState();
    return state ? state->getWorldMissionsCount(worldIndex) : kDefaultMissionCount;
}
