// The registry's getter of sound resources.
#include "resource/resourcemanager.h"

#include "resource/soundresource.h"

namespace Engine
{
    // Hands the name to acquireResource, whose creation callback builds a cSoundResource; the cast
    // relies on the kResourceSound type tag.
    cSoundResource* cResourceManager::getSound(const std::string& name)
    {
        return static_cast<cSoundResource*>(
            acquireResource(name, kResourceSound, [](const std::string& source) { return new cSoundResource(source); }));
    }
}
