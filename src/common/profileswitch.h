// Changing the open player profile: another one chosen or made, the open one deleted, the game
// started over. What the game holds of the player's progress is then read again from the profile
// that is open, so that nothing of the previous one stays in use or is written into it.
#pragma once

#include <string>

// Reads the open profile's progress again: into the game state (when there is one), then the
// levels of the towers and base-upgrades hierarchies (in place, see reloadHierarchyLevels).
void reloadProgress();
// Closes the open profile (it saves itself unless it was deleted), opens the named one, reads
// the progress from it and tells the platform (onProfileSwitched). The name is taken by value:
// it may be the closing profile's own.
void switchProfile(std::string name);
