// The device's shader programs: one vertex shader chosen by uniforms, and a fragment shader
// written for each combination of texture-stage operations and alpha test in use.
#pragma once

#include "device/devicebase.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine
{
    // Attribute locations of every program.
    enum eGLAttribute : GLuint
    {
        kAttribPosition = 0,
        kAttribNormal = 1,
        kAttribDiffuse = 2,
        kAttribTex0 = 3,
        kAttribTex1 = 4,
        kAttribCount = 5,
    };

    // Groups of uniforms that change together; each program remembers which version of each
    // group it holds, so switching programs uploads only what it missed.
    enum eGLUniformGroup
    {
        kGroupTransform,
        kGroupScreen,
        kGroupLighting,
        kGroupTextureFactor,
        kGroupAlphaRef,
        kGroupTexCoords,
        kGroupCount,
    };

    // Uniform locations of one program.
    struct sGLUniforms
    {
        GLint preTransformed = -1;
        GLint world = -1;
        GLint viewProjection = -1;
        GLint screenToClip = -1;
        GLint pixelShift = -1;
        GLint lighting = -1;
        GLint hasDiffuse = -1;
        GLint materialDiffuse = -1;
        GLint materialAmbient = -1;
        GLint materialEmissive = -1;
        GLint ambient = -1;
        GLint lightCount = -1;
        GLint lightDiffuse = -1;
        GLint lightAmbient = -1;
        GLint lightPosition = -1;
        GLint lightDirection = -1;
        GLint lightAttenuation = -1;
        GLint lightSpot = -1;
        GLint texCoordIndex = -1;
        GLint textureFactor = -1;
        GLint alphaRef = -1;
    };

    // One linked program and what it was last given.
    struct sGLProgram
    {
        GLuint name = 0;
        sGLUniforms uniforms;
        uint32_t versions[kGroupCount] = {};
        int preTransformed = -1;
        int lighting = -1;
        int hasDiffuse = -1;
        int worldIsIdentity = -1;
    };

    // The texture stages and alpha test a fragment shader is written for, packed in 64 bits.
    uint64_t fragmentKey(const sDeviceState& state);

    // Per-pixel choices made by uniforms cost two to three times the drawing time on a software
    // rasteriser; the combinations a game uses are few, so each gets its own small program,
    // made on first use and kept.
    class cGLProgramCache
    {
    public:
        cGLProgramCache() = default;
        ~cGLProgramCache();
        cGLProgramCache(const cGLProgramCache&) = delete;
        cGLProgramCache& operator=(const cGLProgramCache&) = delete;

        // Compiles the vertex shader and the program of the key; false with error when GL refuses.
        bool initialise(uint64_t firstKey, std::string& error);
        // The program of the key, made now if it is new; null with error when it cannot be.
        sGLProgram* get(uint64_t key, std::string& error);
        // Deletes every program and the vertex shader (while their context still exists).
        void release();

    private:
        GLuint m_vertexShader = 0;
        std::unordered_map<uint64_t, std::unique_ptr<sGLProgram>> m_programs;
    };
}
