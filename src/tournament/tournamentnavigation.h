// Leaving the message centre for the tournament selector, by the screen it was opened over, and
// the wiring of the tournament dialogs that need the screens (the queue's maker of the overtake
// dialog).
#pragma once

// The message centre hides; a shop closes towards the tournament selector (a battle's hero slots
// kept first). Reports "tap_tournament_in_mainmenu" except over a battle or the selection screen.
void goToTournaments();
// The same as a dialog-button callback; it also reports over the selection screen.
void goToTournamentsCallback(void* unused);
// Hides the message centre when it exists (a dialog-button callback).
void hideMessageCentreCallback(void* unused);
// Installs the queue's makers of the dialogs that live with the screens.
void installTournamentDialogs();
