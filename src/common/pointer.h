// The shell's pointer helpers through which widgets see the mouse: down state from the input
// device, per-frame block flags, and which pointers changed since the previous frame.
#pragma once

#include "vector2.h"

// True while pointer n is down, with its position when position is not null; a pointer seen
// for the first time is tracked from now on.
bool isPointerDown(int n, Engine::cVector2* position = nullptr);
// Where pointer 0 is in game units, held or not (the mouse wheel's place); false while the
// input device has not seen it over the window.
bool getPointerPosition(Engine::cVector2& position);
// isPointerDown, and no widget took the pointer in this frame.
bool isPointerDownUnblocked(int n, Engine::cVector2* position = nullptr);
// Marks pointer n as taken for the rest of the frame (9 and above share one flag).
void blockPointer(int n);
// True when a widget took pointer n in this frame.
bool isPointerBlocked(int n);
// True when the tracked pointer's down state changed since the previous frame; a pointer
// seen for the first time is tracked and answers false.
bool isPointerChanged(int n);
// The input device's pending-click state: the primary button's latest event was a press.
bool isPrimaryPointerDown();
// The frame's start: clears the block flags and refreshes every tracked pointer.
void updatePointers();
// Forgets the tracked pointers and the block flags.
void resetPointers();
