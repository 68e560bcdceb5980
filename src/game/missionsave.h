// The mission save file of the current profile ("<profile ID>.save" in the profiles folder), in
// which a running mission is checkpointed so that it can be resumed: its path and its deletion.
#pragma once

#include <string>

// The save file's path; empty without an open, listed profile.
std::string getMissionSavePath();
// Deletes the save file; false without a file manager or a profile, or when there was no file.
bool deleteMissionSave();
