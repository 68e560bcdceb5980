// The process-wide full-screen fade: one sprite from "common/fadeeffect.xml" drawn black over
// everything, covering (fade out) or uncovering (fade in) the picture along a quarter sine.
#pragma once

// Starts uncovering over the duration; a fade already inside (0, 1] goes on from where it is.
void fadeIn(float duration);
// Starts covering over the duration up to the maximum alpha; a fade inside [0, 1) goes on from
// where it is.
void fadeOut(float duration, float maximumAlpha);
// Advances the fade by dt seconds.
void updateFade(float dt);
// True while anything is covered.
bool isFadeActive();
// True once the fade has run past either end.
bool isFadeFinished();
// Draws the fade sprite at its alpha of the moment; nothing without a sprite or cover.
void drawFade();
// Builds the fade sprite from "common/fadeeffect.xml" once; without the file nothing is drawn.
void loadFadeSprite();

// The fade's alpha of the moment (what drawFade would draw).
float getFadeAlpha();
// The fade's position: 0 uncovered, 1 fully covered.
float getFadeProgress();
// Forgets the fade's state and deletes its sprite (before the device goes, as tests do).
void resetFade();
