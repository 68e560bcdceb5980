// Leaving the message centre for the tournament selector, by the screen it was opened over. The
// message centre, the shop and the selection screen live above this library: what the way needs
// of them comes through the calls the program installs at start-up.
#pragma once

// What the way to the selector asks of the screens above the tournament. The shell installs its
// answers (installShellTournamentScreens, shell/tournamentscreens.h); a call not installed counts
// as a screen that does not exist.
struct sTournamentScreens
{
    // Hides the message centre; false when there is none.
    bool (*hideMessageCentre)() = nullptr;
    // The mode the shop screen returns to when it closes; kModeNone without a shop screen.
    int (*shopReturnMode)() = nullptr;
    // The shop closes on its next update as if its "close" were pressed; false when it has no
    // such child.
    bool (*closeShop)() = nullptr;
    // The selection screen, when it exists, shows the sub-mode at once.
    void (*setSelectionMode)(int subMode) = nullptr;
};
void installTournamentScreens(const sTournamentScreens& screens);

// The message centre hides; a shop closes towards the tournament selector (a battle's hero slots
// kept first). Reports "tap_tournament_in_mainmenu" except over a battle or the selection screen.
void goToTournaments();
// The same as a dialog-button callback; it also reports over the selection screen.
void goToTournamentsCallback(void* unused);
// Hides the message centre when it exists (a dialog-button callback).
void hideMessageCentreCallback(void* unused);
