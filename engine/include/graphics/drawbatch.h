// The engine path's draw list: the mesh request of an engine control and the batches of work
// with one state that the graphics device draws in call order at the end of a frame.
#pragma once

#include "device/device.h"
#include "graphics/controlquad.h"
#include "graphics/drawsources.h"
#include "matrix4.h"

#include <cstdint>
#include <vector>

namespace Engine
{
    // A mesh an engine control asks to have drawn; it must live until the frame ends.
    struct sMeshDrawItem
    {
        iDrawMesh* m_mesh = nullptr;
        // Null for a mesh drawn in its bind pose.
        iDrawAnimation* m_animation = nullptr;
        const iDrawTexture* m_texture = nullptr;
        float m_animTime = 0.0f;
        cMatrix4 m_world;
        sMaterial m_material;
        bool m_lighting = false;
        // Index into the device's light tables.
        int32_t m_lightTable = 0;
        // The pose faded out after a change of animation, and its weight (0: none).
        std::vector<cMatrix4> m_pose2;
        float m_poseWeight = 0.0f;
    };

    // Consecutive work with one state: sprite triangles of the locked buffers, or one mesh.
    struct sDrawBatch
    {
        iTexture* m_texture = nullptr;
        uint32_t m_firstIndex = 0;
        uint32_t m_triangleCount = 0;
        uint32_t m_vertexCount = 0;
        uint32_t m_renderFlags = 0;
        uint32_t m_firstVertex = 0;
        // 0: the fixed vertex format of the sprite vertex.
        uint32_t m_vertexShader = 0;
        const std::vector<sShaderConstant>* m_shaderConstants = nullptr;
        // Set: the batch draws this mesh instead of sprite triangles.
        const sMeshDrawItem* m_meshItem = nullptr;
    };

    // Render flags: the "RenderType" bits of engine controls.
    enum eRenderFlag : uint32_t
    {
        kRenderMultiply = 0x01,         // blend destination colour, source alpha; point magnification in full screen
        kRenderOpaque = 0x02,           // alpha blending and alpha test off
        kRenderStencilWrite = 0x04,     // drawn into the stencil first, then normally
        kRenderStencilTest = 0x08,      // drawn only where the stencil is 1
        kRenderLinear = 0x20,           // linear filtering
        kRenderMultiplyPlain = 0x40,    // the blend of kRenderMultiply alone
        kRenderAnisotropic = 0x80,      // anisotropic filtering when kRenderLinear is clear
        kRenderHighAlphaRef = 0x100,    // alpha reference 0xA0
        kRenderMirror = 0x200,          // mirrored texture addressing (sprites)
    };
}
