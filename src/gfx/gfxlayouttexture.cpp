// A texture or other resource named by read content, refused rather than thrown when it is
// another kind.
#include "gfx/gfxlayouttexture.h"

#include "debug.h"
#include "enginestring.h"
#include "resource/resourcemanager.h"

// Runs take at once and turns a thrown engine string into a log line and false; other exceptions
// pass through. True means only that take returned.
bool gfxTakeLayoutResource(const std::string& name, const char* user, const char* kind, const std::function<void(Engine::iResourceManager&)>& take)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources)
        return false;
    try
    {
        take(*resources);
        return true;
    }
    catch (const Engine::cString<char>&)
    {
        Engine::debugLog("(WW) %s %s '%s' is loaded as another kind of resource", user, kind, name.c_str());
        return false;
    }
}

Engine::cTexture* gfxGetLayoutTexture(const std::string& name, const char* user)
{
    Engine::cTexture* texture = nullptr;
    // Capturing the local by reference works because take finishes before the call returns. On a
    // refusal the assignment never happens and the result stays null.
    gfxTakeLayoutResource(name, user, "texture", [&](Engine::iResourceManager& resources) { texture = resources.getTexture(name); });
    return texture;
}
