// A texture (or other resource) named by a layout or other read content, taken from the resources.
#pragma once

#include <functional>
#include <string>

namespace Engine
{
    class cTexture;
    class iResourceManager;
}

// Runs take (which asks the resources for the name as one kind) and answers true; false when
// there are no resources, or when take finds the name held as another kind of resource: then a
// warning naming the user and the kind is traced.
bool gfxTakeLayoutResource(const std::string& name, const char* user, const char* kind, const std::function<void(Engine::iResourceManager&)>& take);

// The texture of the name with one use taken, or null when the resources hold the name as
// another kind of resource (a layout naming a document, say): a warning is traced and the
// caller draws without it. Null too when there are no resources.
Engine::cTexture* gfxGetLayoutTexture(const std::string& name, const char* user);
