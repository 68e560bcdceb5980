// Pair attributes of screen XML as points, and read coordinates as ints.
#include "gui/xmlpoint.h"

#include "boundedconvert.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

Engine::cVector2 readXmlPointWithin(Engine::iXML* node, const char* key, float min, float max, const Engine::cVector2& fallback)
{
    // Starting from the fallback lets a null node return it as it is, without holding it to
    // min..max.
    float pair[2] = {fallback.x, fallback.y};
    if (node)
        wstringToFloat2Within(pair, node->getAttribute(key), min, max);
    return Engine::cVector2(pair[0], pair[1]);
}

Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* key, const Engine::cVector2& fallback)
{
    return readXmlPointWithin(node, key, -kMaxLayoutCoordinate, kMaxLayoutCoordinate, fallback);
}

int clipCoordinate(float value)
{
    constexpr float kLimit = 1.0e8f;
    // The finite test comes first because clamp would let a NaN through. An input of 5e9 gives
    // 100000000, and about twenty such values still add up within an int.
    return std::isfinite(value) ? Engine::truncateToInt(std::clamp(value, -kLimit, kLimit)) : 0;
}
