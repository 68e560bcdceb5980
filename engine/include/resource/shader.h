// A vertex-shader resource: the compiled token file kept as read, and the device's vertex shader
// made from it, dropped before a display reset and made again after.
#pragma once

#include "file/resource.h"
#include "graphics/drawsources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class cShader : public cResource, public iDrawShader
    {
    public:
        // Reads the shader file of that name and makes the vertex shader from it. A missing
        // file, or a device that refuses the shader, gives a shader without a handle.
        explicit cShader(const std::string& name);
        // Deletes the vertex shader on the device.
        ~cShader() override;

        // kResourceShader.
        int getType() const override { return kResourceShader; }
        // Deletes the vertex shader; the handle becomes 0.
        void invalidate() override;
        // Makes the vertex shader again from the kept bytes.
        void restore() override;
        // The device's handle; 0 while the shader has none.
        uint32_t getShaderHandle() const override { return m_handle; }

    private:
        uint32_t m_handle = 0;
        std::vector<uint8_t> m_code;
    };
}
