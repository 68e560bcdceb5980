// Changing the open player profile: another one chosen or made, the open one deleted, the game
// started over, a backup restored, the files read again. Every change goes through the steps
// below, so that what the game holds of the player's progress is read again from the profile
// that is open and nothing of the previous one stays in use or is written into it.
//
// The holders: objects that keep part of a profile's state in memory (the actions manager, the
// tournament's event manager, the seasons' managers) connect to both signals when they are made
// and disconnect when they are destroyed; no path that changes the profile names them.
#pragma once

#include <string>

class cSignal0;

// Emitted while the profile being left is still open: each holder writes what it keeps into it.
cSignal0& getProfileClosingSignal();
// Emitted once a profile is open (another one, a new one, the same one made anew or restored)
// and the game state has read it: each holder reads its state from it.
cSignal0& getProfileOpenedSignal();

// Reads the open profile's progress again: into the game state (when there is one), then the
// levels of the towers and base-upgrades hierarchies (in place, see reloadHierarchyLevels).
void reloadProgress();
// The profile being left: the holders write their state into it (the closing signal), the
// events store writes the records queued for it into its events file, and the game state saves it. False when the save failed; the game state's failed-save notice tells
// the player, as for any save.
bool saveClosingProfile();
// When the open profile object could not write the list as it opened its profile or deleted
// one, the player is told as for any failed save (the game state's failed-save notice).
void reportUnwrittenList();
// Destroys the open profile object (it writes itself unless it was deleted or made read-only)
// and builds the one of that name (reportUnwrittenList). The name is taken by value: it may be
// the closing one's.
void replaceProfileObject(std::string name);
// A profile is open: the progress is read from it (reloadProgress), the holders are told (the
// opened signal) and so is the platform (onProfileSwitched).
void announceProfileOpened();
// Leaves the open profile (saveClosingProfile) and opens the named one (replaceProfileObject,
// announceProfileOpened). The name is taken by value: it may be the closing profile's own.
void switchProfile(std::string name);
// Restart Game: leaves the open profile (saveClosingProfile), makes it anew under its name
// (cGameState::resetProfile, then its mission save goes) and opens it (announceProfileOpened).
// Whether the list can record that is tried first (a write of the list): when it cannot, nothing
// is closed, reset or reopened (the running battle, its banners and every holder stay as they
// stood), the mission save is kept, and the player is told that the game was not restarted.
// True when made anew; false without a game state too.
bool restartOpenProfile();
