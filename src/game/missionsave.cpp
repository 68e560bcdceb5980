// The mission save file's path, header and deletion.
#include "game/missionsave.h"

#include "common/appsettings.h"
#include "debug.h"
#include "file/ifile.h"
#include "file/filemanager.h"
#include "logic/profile.h"

#include <cstdint>
#include <memory>

namespace
{
    // One little-endian 32-bit word; false at the end of the file.
    bool readWord(Engine::iFile& file, uint32_t& out)
    {
        unsigned char bytes[4];
        if (file.read(bytes, 4) != 4)
            return false;
        out = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
              static_cast<uint32_t>(bytes[3]) << 24;
        return true;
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

bool deleteMissionSave()
{
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    const std::string path = getMissionSavePath();
    if (!files || path.empty())
        return false;
    Engine::debugLog("Mission save deleted: %s", path.c_str());
    return files->deleteFile(path);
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
    return readMissionSaveHeaderFrom(*file, getAppSettings().saveVersion1, worldNumber, mission);
}

bool readMissionSaveHeaderFrom(Engine::iFile& file, uint32_t currentVersion, int& worldNumber, int& mission)
{
    uint32_t first = 0;
    uint32_t world = 0;
    uint32_t index = 0;
    if (!readWord(file, first))
        return false;
    if (first < currentVersion)
    {
        // The old format: no version word.
        world = first;
    }
    else if (!readWord(file, world))
    {
        return false;
    }
    if (!readWord(file, index))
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
