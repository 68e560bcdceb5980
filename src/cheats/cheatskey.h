// The developer key of the cheats dialog: with the setting "developer"/"cheats" = 1, F12 in any
// mode shows the dialog (made on the first press); without it no dialog exists.
#pragma once

#include <cstdint>

class cCheats;

// Installs the key and the clean-up into the shell's developer hooks.
void installCheatsKey();
// The shell's key-down hook: F12 shows the dialog when the setting is on and dialogs can open.
void onCheatsKey(uint32_t virtualKey);
// Deletes the dialog (the shell's clean-up, before the dialogs manager goes).
void destroyCheats();
// The dialog, or null before the first F12.
cCheats* getCheats();
