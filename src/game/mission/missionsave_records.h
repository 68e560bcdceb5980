// The records of the mission save file: the running mission written at a checkpoint and read
// back to resume it. The file's path, header and deletion are in common/missionsave.h.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the running mission's checkpoint (the header, the mission's record, the statistic and
// the towers bar); false without a running mission, a game state or a writable file.
bool saveMissionSave();
// Resumes the running mission from the file, then writes it again in the current format. A
// missing file, or one that is cut, damaged or of another mission, answers false; the caller
// then starts the mission afresh.
bool loadMissionSave();
// The same resume from bytes in memory (no rewrite); false for anything but a whole, sound file
// of the running mission.
bool loadMissionSaveFrom(const uint8_t* data, size_t size);
