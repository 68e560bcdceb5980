// Data-folder XML documents that are read once and dropped: opening one only when its file
// exists, and releasing it from the resource manager afterwards.
#pragma once

#include <string>

namespace Engine
{
    class iXML;
}

// The parsed document of a data-folder file through the resource manager; null when there is no
// resource manager or the file does not exist.
Engine::iXML* openDataXml(const std::string& name);
// True when the file manager knows the data-folder file.
bool dataFileExists(const std::string& name);
// Takes the document out of the resource manager's tables, deletes it and sets the pointer to null.
void releaseXml(Engine::iXML*& document);
