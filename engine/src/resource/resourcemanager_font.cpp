// The registry's getter of fonts.
#include "resource/resourcemanager.h"

#include "resource/font.h"

namespace Engine
{
    cFont* cResourceManager::getFont(const std::string& name)
    {
        return static_cast<cFont*>(acquireResource(name, kResourceFont, [](const std::string& source) { return new cFont(source); }));
    }
}
