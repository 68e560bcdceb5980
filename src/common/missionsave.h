// The mission save file of the current profile ("<profile ID>.save" in the profiles folder), in
// which a running mission is checkpointed so that it can be resumed: its path, its header (which
// world and mission it holds) and its deletion.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    class iFile;
}

// The save file's path; empty without an open, listed profile.
std::string getMissionSavePath();
// True when the current profile's save file exists.
bool hasMissionSave();
// The world number and mission the save holds; false when the file cannot be opened or is too
// short for its header (the outputs are then untouched). A first word below the setting
// "APP_SETTINGS_SAVE_VERSION_1" is the old format's world number; otherwise it is the version
// and the world number follows.
bool readMissionSaveHeader(int& worldNumber, int& mission);
// The header read from the start of a file: the old format when the first word is below the
// current version. False (outputs untouched) when the file ends before the header does.
bool readMissionSaveHeaderFrom(Engine::iFile& file, uint32_t currentVersion, int& worldNumber, int& mission);
// True when the header reads and names exactly that world number and mission.
bool isMissionSaveOf(int worldNumber, int mission);
// The header when the save names a mission the player can resume: a world of the campaign, a
// mission inside it that the player has opened. A save that names anything else (or is too short
// for its header) is damaged: it is deleted with a trace line and the answer is false.
bool readResumableMissionSave(int& worldNumber, int& mission);
// Deletes the save file; false without a file manager or a profile, or when there was no file.
// A deletion also forgets a prize box dropped in the mission (a file manager is enough).
bool deleteMissionSave();
// Whether a prize box fell in the running mission: its checkpoints then record the wave before
// the current one. Process-wide; cleared by a deletion of the save and by each mission's start.
bool isMissionPrizeBoxDropped();
void setMissionPrizeBoxDropped(bool dropped);
