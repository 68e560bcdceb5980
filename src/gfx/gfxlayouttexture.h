// A texture named by a layout or other read content, taken from the resources.
#pragma once

#include <string>

namespace Engine
{
    class cTexture;
}

// The texture of the name with one use taken, or null when the resources hold the name as
// another kind of resource (a layout naming a document, say): a warning is traced and the
// caller draws without it. Null too when there are no resources.
Engine::cTexture* gfxGetLayoutTexture(const std::string& name, const char* user);
