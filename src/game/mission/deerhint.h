// The "use_deer" hint's steps during a mission, which the shell drives every frame.
#pragma once

// One frame (dt in seconds) of the "use_deer" hint (tutorial 19): nothing without the game
// state, its tutorial manager, the tool-tip, the running mission with its camera and enemies,
// or a live hint.
void updateDeerTutorial(float dt);
