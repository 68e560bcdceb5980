// Asking the resource manager for a screen or settings document only when its file exists, and
// giving the document back once the caller has built what it needed from it.
#pragma once

namespace Engine
{
    class iXML;
}

// Takes the document out of the resource manager's tables, deletes it and sets the pointer to
// null; nothing for a null pointer. Every holder of the same cached document loses it too.
void releaseXml(Engine::iXML*& document);

// The document of an existing file from the resource manager; null when the file is missing
// (the resource manager would hand out an empty document for it), cached as another kind of
// resource, or there is no manager.
Engine::iXML* getExistingXml(const char* name);
