// Data-folder XML documents that are read once and dropped: opening one only when its file
// exists (releaseXml gives it back afterwards).
#pragma once

#include "common/xmlrelease.h"

#include "vector2.h"

#include <string>

namespace Engine
{
    class iXML;
}

// The parsed document of a data-folder file through the resource manager; null when there is no
// resource manager, the file does not exist or its name is cached as another kind of resource.
Engine::iXML* openDataXml(const std::string& name);
// True when the file manager knows the data-folder file.
bool dataFileExists(const std::string& name);
// The node's first child of that element name; null for a null node or no such child.
Engine::iXML* findXmlChild(Engine::iXML* node, const char* name);
// The node's i-th child in document order into item; false past the last one or for a null node.
bool xmlChildAt(Engine::iXML* node, unsigned index, Engine::iXML*& item);
// Calls visit with each child of the node in order (element name, then document order); nothing
// for a null node.
template <typename Visit>
void forEachXmlChild(Engine::iXML* node, Visit visit)
{
    Engine::iXML* item = nullptr;
    for (unsigned i = 0; xmlChildAt(node, i, item); ++i)
        if (item)
            visit(item);
}
// The node's attribute of two floats, a point or size of the screen or a world, each held within
// a million units either side of 0; (0, 0) for a null node or an absent attribute.
Engine::cVector2 readXmlPoint(Engine::iXML* node, const char* name);
