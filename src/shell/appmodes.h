// The switch between the application modes, the loading of the entered mode one step per frame,
// and the application's start on the first frame.
#pragma once

// Switches to the mode (nothing when it is the current one); releaseOld unloads the old mode's
// resources, otherwise they stay (the shop and the options over another screen).
void setAppMode(int mode, bool releaseOld);
// Hands the two above to the screens below the shell (installAppModeSwitch, common/shellstate.h).
void installShellModeSwitch();
// Releases a mode's resources (the splash is also deleted).
void unloadMode(int mode);
// The end of every full frame: starts the application on the first, then runs one load step of
// an entering mode.
void advanceModeLoading();
// The first frame: the sprite renderer, the loading bar and the splash, then mode 0.
void startApplication();
// " --- Memory held: ..." on the trace (see appmodes.cpp); once a mode has loaded and whenever
// the input goes to a mode.
void traceMemoryHeld();
// Sizes the sprite renderer for the graphics device (1024 x 768 without one) and notes whether
// it succeeded.
void initRenderer();
// Deletes the sprite renderer and initialises a new one, which takes the display's size when its
// first scene begins; true.
bool reinitRenderer();
// Before a frame is drawn: a display whose game size is no longer the renderer's (the window was
// resized, or full screen switched), or that was reset since the renderer was made at the same
// game size, gets a new renderer (reinitRenderer) with fresh state caches. Nothing before the
// renderer is first initialised.
void followDisplaySize();
