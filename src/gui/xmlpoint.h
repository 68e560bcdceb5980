// Reading a pair attribute of screen XML ("x,y") as a point, and a read coordinate as an int.
#pragma once

#include "vector2.h"

namespace Engine
{
    class iXML;
}

// The bounds of the numbers a layout gives. The farthest a point, an offset, a size, a depth or a
// distance may reach, in pixels (or pixels a second).
constexpr float kMaxLayoutCoordinate = 1.0e6f;
// The longest delay, duration or timeout, in seconds.
constexpr float kMaxLayoutSeconds = 3600.0f;
// The largest angle, in degrees.
constexpr float kMaxLayoutDegrees = 36000.0f;
// The anchor kinds, 0 to 8 (common/anchors.h).
constexpr int kMaxAnchor = 8;

// The pair under the key, each value held within min..max; the fallback when the attribute is
// missing or empty.
Engine::cVector2 readXmlPointWithin(Engine::iXML* node, const char* key, float min, float max,
                                    const Engine::cVector2& fallback = Engine::cVector2());
// A point or an offset on the screen: the pair held within -kMaxLayoutCoordinate..kMaxLayoutCoordinate.
Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* key, const Engine::cVector2& fallback = Engine::cVector2());

// A coordinate read from a layout as an int, held within a range whose sums stay ints (a layout
// may hold any float: huge, infinite or not a number, which gives 0).
int clipCoordinate(float value);
