// The mission save file's path and deletion.
#include "game/missionsave.h"

#include "debug.h"
#include "file/filemanager.h"
#include "logic/profile.h"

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
