// A sound named by read content, refused rather than thrown when it is another kind.
#include "common/layoutsound.h"

#include "gfx/gfxlayouttexture.h"
#include "resource/resourcemanager.h"

Engine::cSoundResource* getLayoutSound(const std::string& name, const char* user)
{
    Engine::cSoundResource* sound = nullptr;
    gfxTakeLayoutResource(name, user, "sound", [&](Engine::iResourceManager& resources) { sound = resources.getSound(name); });
    return sound;
}
