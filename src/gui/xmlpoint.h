// Reading a pair attribute of screen XML ("x,y") as a point, and a read coordinate as an int.
#pragma once

#include "vector2.h"

namespace Engine
{
    class iXML;
}

// The pair under the key; the fallback when the attribute is missing or empty.
Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* key, const Engine::cVector2& fallback = Engine::cVector2());

// A coordinate read from a layout as an int, held within a range whose sums stay ints (a layout
// may hold any float: huge, infinite or not a number, which gives 0).
int clipCoordinate(float value);
