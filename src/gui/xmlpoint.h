// Reading a pair attribute of screen XML ("x,y") as a point.
#pragma once

#include "vector2.h"

namespace Engine
{
    class iXML;
}

// The pair under the key; the fallback when the attribute is missing or empty.
Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* key, const Engine::cVector2& fallback = Engine::cVector2());
