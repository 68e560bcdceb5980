// The frame logic's drawing callback: the current screen, then the dialogs and overlays.
#pragma once

// Draws the frame (nothing while the global pause holds).
void renderFrame();
