// The mission save file's path, header and deletion.
#include "common/missionsave.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/savefailures.h"
#include "common/worldtable.h"
#include "debug.h"
#include "file/binaryvalues.h"
#include "file/filemanager.h"
#include "logic/profile.h"

#include <cstdint>
#include <memory>

namespace
{
    bool s_prizeBoxDropped = false;

    // The index of a world number in the campaign, -1 when the campaign has no such world.
    int campaignWorldIndex(int worldNumber)
    {
        for (int index = 0, count = getWorldTableSize(); index < count; ++index)
            if (getWorldNumber(index) == worldNumber)
                return index;
        return -1;
    }

    // Why the campaign cannot hold that mission for this player; null when it can. A mission is
    // open once its own state is set, or the one before it was won; the first one always is.
    const char* campaignRefusal(const cGameState& state, int worldNumber, int mission)
    {
        const int index = campaignWorldIndex(worldNumber);
        if (index < 0)
            return "an unknown world";
        if (mission < 0 || mission >= state.getWorldMissionsCount(index))
            return "a mission outside its world";
        const bool open = (index == 0 && mission == 0) || state.getInt(formatProfileKey2(kKeyMissionState, worldNumber, mission), 0) >= 1
                          || (mission > 0 && state.getInt(formatProfileKey2(kKeyMissionState, worldNumber, mission - 1), 0) >= 2);
        return open ? nullptr : "a locked mission";
    }
}

std::string getMissionSavePath()
{
    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile)
        return std::string();
    std::string id;
    try
    {
        id = profile->getProfileId();
    }
    catch (...)
    {
        // A profile that is not listed (being deleted or renamed) has no save file.
        return std::string();
    }
    // The folder comes lower-cased and the ID is digits, so the path is lower-case as a whole.
    return Engine::cProfile::getProfilesFolder() + id + ".save";
}

bool isMissionPrizeBoxDropped()
{
    return s_prizeBoxDropped;
}

void setMissionPrizeBoxDropped(bool dropped)
{
    s_prizeBoxDropped = dropped;
}

bool deleteMissionSave()
{
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    if (!files)
        return false;
    // Whatever mission comes next starts its checkpoints at its own waves.
    s_prizeBoxDropped = false;
    const std::string path = getMissionSavePath();
    if (path.empty())
        return false;
    Engine::debugLog("Mission save deleted: %s", path.c_str());
    const bool deleted = files->deleteFile(path);
    // No checkpoint is left to write: one that failed before must not hold the failed-save state
    // (a later failure of another file would go untold).
    if (!files->fileExists(path))
        if (cGameState* state = getGameState())
            state->getSaveFailures().forget(cSaveFailures::kMissionSave);
    return deleted;
}

bool hasMissionSave()
{
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    const std::string path = getMissionSavePath();
    return files && !path.empty() && files->fileExists(path);
}

bool readMissionSaveHeader(int& worldNumber, int& mission)
{
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    const std::string path = getMissionSavePath();
    if (!files || path.empty())
        return false;
    std::unique_ptr<Engine::iFile> file(files->openFile(path));
    if (!file)
        return false;
    return readMissionSaveHeaderFrom(*file, getAppSettings().missionSaveVersion, worldNumber, mission);
}

bool readMissionSaveHeaderFrom(Engine::iFile& file, uint32_t currentVersion, int& worldNumber, int& mission)
{
    uint32_t first = 0;
    uint32_t world = 0;
    uint32_t index = 0;
    if (!Engine::readValue(file, first))
        return false;
    if (first < currentVersion)
    {
        // The old format: no version word.
        world = first;
    }
    else if (!Engine::readValue(file, world))
    {
        return false;
    }
    if (!Engine::readValue(file, index))
        return false;
    worldNumber = static_cast<int>(world);
    mission = static_cast<int>(index);
    return true;
}

bool isMissionSaveOf(int worldNumber, int mission)
{
    int savedWorld = 0;
    int savedMission = 0;
    return readMissionSaveHeader(savedWorld, savedMission) && savedWorld == worldNumber && savedMission == mission;
}

bool readResumableMissionSave(int& worldNumber, int& mission)
{
    if (!hasMissionSave())
        return false;
    int savedWorld = 0;
    int savedMission = 0;
    const char* refusal = "no whole header";
    if (readMissionSaveHeader(savedWorld, savedMission))
    {
        const cGameState* state = getGameState();
        refusal = state ? campaignRefusal(*state, savedWorld, savedMission) : "no game state";
    }
    if (refusal)
    {
        Engine::debugLog("(EE) Mission save damaged (%s: world %d, mission %d): removed, the mission starts afresh", refusal,
                         savedWorld, savedMission);
        deleteMissionSave();
        return false;
    }
    worldNumber = savedWorld;
    mission = savedMission;
    return true;
}
