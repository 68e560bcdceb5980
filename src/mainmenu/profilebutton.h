// The main menu's profile button as its dialogs reach it: the menu installs its refresher, and
// the profiles and create-profile dialogs call it after a change of the current profile.
#pragma once

using ProfileButtonRefresher = void (*)();

// Installs the refresher (null when the menu goes away).
void setProfileButtonRefresher(ProfileButtonRefresher refresher);
// Shows the current profile's name on the menu's button; traced when no menu is installed.
void refreshProfileButton();

// The name of the placeholder profile that the game state makes before a player has one.
extern const char* const kPlaceholderProfileName;
// True when the player still has to make a first profile: no current profile, none listed, or
// the placeholder is the only profile (a first start left at the first-profile dialog saves it,
// and the next start would otherwise open the menu on it). A profile that has not played yet
// (its "is_first_launch" is 1: made just now, or started over) is the player's and needs none.
bool needsFirstProfile();
// True when a current profile exists, the list holds a profile (every one deleted leaves none)
// and it is not the placeholder standing alone.
bool hasUsableProfile();
