// Placing a point inside a box, or the logical screen, by an anchor kind 0 to 8.
#pragma once

#include "vector2.h"

// Turns the offset (x, y) into a position in the box of that centre and size; offsets from
// the right or bottom edge point inward; other kinds leave it. The camera offset is added.
void anchorToRect(int kind, const Engine::cVector2& centre, const int size[2], float& x, float& y);
// anchorToRect with the whole logical screen as the box.
void anchorToScreen(int kind, float& x, float& y);
