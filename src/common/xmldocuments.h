// Data-folder XML documents that are read once and dropped: opening one only when its file
// exists (releaseXml gives it back afterwards).
#pragma once

#include "common/xmlrelease.h"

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
