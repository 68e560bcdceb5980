// The shell's answers to what the tournament's way to its selector asks of the screens: the
// message centre, the shop and the selection screen.
#pragma once

// Hands them to the tournament library (installTournamentScreens, tournament/tournamentnavigation.h).
void installShellTournamentScreens();
