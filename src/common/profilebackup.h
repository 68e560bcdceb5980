// The profile's backup summary handed to the engine, the profile-saving switch that guards it
// while a profile is being replaced, and the restart of the game on a fresh profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zbk
{
    class cSavedProfile;
}

// "Missions: <finished missions>, Score: <sum of the mission scores of the worlds>"; empty
// without a game state.
std::string backupSummary();
// The sum of the mission scores of the worlds, as the summary gives it; 0 without a game state.
int64_t backupScoreTotal();
// The files a backup of the current profile holds: its property file and its events file (with
// presentOnly, the events file only when it exists). Empty without a profile.
std::vector<std::string> profileBackupFiles(bool presentOnly);
// While profile saving is on: hands the summary to the engine when forced or changed since the
// last one sent; then, when the backup client is ready and the login holds a session, uploads the
// profile's files under the profile's name and the score total.
void runBackup(bool force);
// The profile-saving switch (on at start).
bool isProfileSavingEnabled();
void setProfileSavingEnabled(bool enabled);
// Ends the game state, its configuration and the profile store (saved first) and installs a new
// game state, not loaded yet.
void replaceGameState();
// Starts the player over and loads the progress: with a backup, on the backup's files (written
// back all or nothing; the current files stay when that fails), else on a reset profile. Any
// restore still waiting for its download is dropped.
void restartGame(const zbk::cSavedProfile* backup = nullptr);
// Asks the backup service for a stored profile; its arrival restarts the game on it unless a
// restart or another request came first. False when nothing was sent.
bool requestProfileRestore(const std::string& profileId);
