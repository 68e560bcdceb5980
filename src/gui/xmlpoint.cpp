// Pair attributes of screen XML as points.
#include "gui/xmlpoint.h"

#include "convert.h"
#include "xml/xml.h"

Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* key, const Engine::cVector2& fallback)
{
    float pair[2] = {fallback.x, fallback.y};
    if (node)
        wstringToFloat2(pair, node->getAttribute(key));
    return Engine::cVector2(pair[0], pair[1]);
}
