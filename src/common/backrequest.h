// The player's back request and the characters typed in the current frame: the shell's
// character handler raises the request when Escape (27) or character 14 is typed and records
// every character; dialogs read and clear the request, and the shell clears both after every
// full frame.
#pragma once

#include <cstdint>
#include <set>

// Raised by onCharTyped for characters 14 and 27; any other character typed later in the same
// frame lowers it again.
extern bool backPressed;
// The 16-bit character codes typed since the last full frame.
extern std::set<uint16_t> typedChars;

// The shell's text handler of the input device (its callback signature): records the character
// and the back request it makes.
void onCharTyped(uint32_t character, void* instance);
// True when the character was typed since the last full frame.
bool wasCharTyped(uint16_t character);
