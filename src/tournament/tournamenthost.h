// What the shell does with the player's tournament: the manager and its notices' queue exist only
// while the online services run (a services address is set); without them every caller keeps its
// offline path.
#pragma once

// Makes the notices' queue and the manager when the online services run and they do not exist.
void createTournaments();
// The manager's frame; nothing without one.
void updateTournaments(float dt);
// The notices' queue's frame (after the dialogs); true while one of its dialogs is on screen, so
// the screen below waits.
bool updateTournamentNotices(float dt);
// The queue's dialog on screen, over the screen and its dialogs.
void drawTournamentNotices();
// The queue's waiting notices go to the message centre's events now (the game ends).
void handOnTournamentNotices();
// Deletes the manager, then the queue.
void destroyTournaments();
// A profile reload: the manager's state is the profile's, so it is made anew when it existed; the
// new one knows the score updates still on their way as the profile left's.
void rebuildTournaments();
