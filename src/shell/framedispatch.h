// The frame logic's update callback: the order in which the resource updater, the exit
// confirmation, the overlays, the dialogs and the current screen get each frame, and the
// screens' return codes turned into mode switches.
#pragma once

// One frame of the game's logic (dt in seconds).
void updateFrame(float dt);
