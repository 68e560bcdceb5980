// Giving back a screen or settings document read through the resource manager once the caller
// has built what it needed from it.
#pragma once

namespace Engine
{
    class iXML;
}

// Takes the document out of the resource manager's tables, deletes it and sets the pointer to
// null; nothing for a null pointer. Every holder of the same cached document loses it too.
void releaseXml(Engine::iXML*& document);
