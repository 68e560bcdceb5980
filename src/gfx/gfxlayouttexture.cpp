// A texture named by read content, refused rather than thrown when it is another kind.
#include "gfx/gfxlayouttexture.h"

#include "debug.h"
#include "enginestring.h"
#include "resource/resourcemanager.h"

Engine::cTexture* gfxGetLayoutTexture(const std::string& name, const char* user)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources)
        return nullptr;
    try
    {
        return resources->getTexture(name);
    }
    catch (const Engine::cString<char>&)
    {
        Engine::debugLog("(WW) %s texture '%s' is loaded as another kind of resource", user, name.c_str());
        return nullptr;
    }
}
