// A sound named by a layout or other read content, taken from the resources.
#pragma once

#include <string>

namespace Engine
{
    class cSoundResource;
}

// The sound of the name with one use taken, or null when the resources hold the name as another
// kind of resource (a layout's click naming a picture, say): a warning is traced and the caller
// plays nothing. Null too when there are no resources.
Engine::cSoundResource* getLayoutSound(const std::string& name, const char* user);
