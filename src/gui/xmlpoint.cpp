// Pair attributes of screen XML as points, and read coordinates as ints.
#include "gui/xmlpoint.h"

#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* key, const Engine::cVector2& fallback)
{
    float pair[2] = {fallback.x, fallback.y};
    if (node)
        wstringToFloat2(pair, node->getAttribute(key));
    return Engine::cVector2(pair[0], pair[1]);
}

int clipCoordinate(float value)
{
    constexpr float kLimit = 1.0e8f;
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, -kLimit, kLimit)) : 0;
}
