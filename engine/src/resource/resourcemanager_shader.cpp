// The registry's getter of vertex shaders, which hold device objects.
#include "resource/resourcemanager.h"

#include "resource/shader.h"

namespace Engine
{
    cShader* cResourceManager::getShader(const std::string& name)
    {
        iResource* shader = acquireResource(name, kResourceShader, [](const std::string& source) { return new cShader(source); });
        m_deviceResources.insert(shader);
        return static_cast<cShader*>(shader);
    }
}
