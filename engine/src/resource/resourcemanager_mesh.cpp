// The registry's getter of meshes, which hold device objects. Meshes have no web case: a new
// one is always read from the lower-cased name.
#include "resource/resourcemanager.h"

#include "resource/mesh.h"

namespace Engine
{
    iMesh* cResourceManager::getMesh(const std::string& name)
    {
        const std::string key = makeKey(name);
        const bool known = findResource(key) != nullptr;
        iResource* mesh = acquireResource(name, kResourceMesh, [&key](const std::string&) { return createMesh(key); });
        if (!known)
            m_deviceResources.insert(mesh);
        return static_cast<iMesh*>(mesh);
    }
}
