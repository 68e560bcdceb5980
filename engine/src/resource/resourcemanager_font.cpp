// The registry's getter of fonts, and the fonts it hands the graphics device.
#include "resource/resourcemanager.h"

#include "resource/font.h"

namespace Engine
{
    cFont* cResourceManager::getFont(const std::string& name)
    {
        return static_cast<cFont*>(acquireResource(name, kResourceFont, [](const std::string& source) { return new cFont(source); }));
    }

    iDrawFont* cResourceManager::getDrawFont(const std::string& name)
    {
        return getFont(name);
    }

    void cResourceManager::releaseDrawFont(iDrawFont* font)
    {
        if (auto* resource = dynamic_cast<cFont*>(font))
            resource->release();
    }
}
