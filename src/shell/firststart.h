// The first start of a profile: the first mission is opened for replay and the first supplies
// are unlocked, once.
#pragma once

// Nothing without a game state or on a profile started before; otherwise marks the profile as
// started, sets the replay mark of world 0 mission 0 and unlocks supplies 0 to 5. Always false:
// the caller then starts mission 0 of world 0 itself.
bool initFirstStart();
