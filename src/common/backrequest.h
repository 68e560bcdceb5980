// The player's back request: the shell's character handler raises it when Escape (27) or
// character 14 is typed, dialogs read and clear it, and the shell clears it after every frame.
#pragma once

#include <cstdint>

// Raised by onCharTyped for characters 14 and 27; any other character typed later in the same
// frame lowers it again.
extern bool backPressed;

// The shell's text handler of the input device (its callback signature): records the back
// request of the character.
void onCharTyped(uint32_t character, void* instance);
