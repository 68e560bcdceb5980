// The shell's ad pop-up state: 0 ads disabled, 1 free, 2 a pop-up (or a notice) is showing.
#pragma once

// The current state.
int getAdPopupState();
// No pop-up may appear (state 0); dialogs, the message centre and the shop call it on opening.
void clearAdPopupState();
// Marks a pop-up as showing (state 2).
void setAdPopupShown();
// Recomputes the state: 0 when the profile disables ads, else 1 when there is no game state or
// no notice is queued or showing, else 2.
void updateAdPopupState();
// The notices register how to ask whether they are idle (true also when there are none).
void setAdPopupIdleCheck(bool (*isIdle)());
// True when there is no game state or the profile does not disable ads.
bool isAdsEnabled();
