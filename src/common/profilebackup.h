// The profile's backup summary handed to the engine, the profile-saving switch that guards it
// while a profile is being replaced, and the restart of the game on a fresh profile.
#pragma once

#include <string>

// "Missions: <finished missions>, Score: <sum of the mission scores of the worlds>"; empty
// without a game state.
std::string backupSummary();
// While profile saving is on: hands the summary to the engine when forced or changed since the
// last one sent.
void runBackup(bool force);
// The profile-saving switch (on at start).
bool isProfileSavingEnabled();
void setProfileSavingEnabled(bool enabled);
// Starts the player over on a reset profile and loads it (restoring a saved-profile backup is
// the online services' and is not offered here).
void restartGame();
