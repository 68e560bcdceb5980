// Vertex shaders: the token file kept whole, and the device's shader made from it through the
// graph-resource creator on loading and after every display reset.
#include "resource/shader.h"

#include "debug.h"
#include "graphics/graphics.h"
#include "file/wholefile.h"

namespace Engine
{
    cShader::cShader(const std::string& name) : cResource(name)
    {
        if (!readWholeFile(name, m_code))
            debugLog("(EE) Shader '%s' not found; it has no vertex shader.", name.c_str());
        restore();
    }

    cShader::~cShader()
    {
        invalidate();
    }

    void cShader::invalidate()
    {
        iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
        if (creator && m_handle != 0)
            creator->deleteVertexShader(m_handle);
        m_handle = 0;
    }

    void cShader::restore()
    {
        // A second restore must not leave the first shader behind on the device.
        invalidate();
        iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
        if (!creator || m_code.empty())
            return;
        uint32_t handle = 0;
        const eDeviceResult result = creator->createVertexShader(m_code.data(), static_cast<uint32_t>(m_code.size()), handle);
        if (failed(result))
        {
            debugLog("(EE) Shader '%s' refused by the device (%d).", getName().c_str(), resultCode(result));
            return;
        }
        m_handle = handle;
    }
}
