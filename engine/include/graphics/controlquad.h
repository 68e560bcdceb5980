// The quad an engine control hands to the graphics device: four coloured corners, how finely to
// cut it, its shader resource, its texture rectangle and the shader constants it sets.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine
{
    class iResource;

    // One corner of a quad: position in game units and colour 0xAARRGGBB.
    struct sQuadVertex
    {
        float m_x = 0.0f;
        float m_y = 0.0f;
        uint32_t m_color = 0xFFFFFFFF;
    };

    // Vertex-shader constants a quad sets: count four-float registers from m_register.
    struct sShaderConstant
    {
        uint32_t m_register = 0;
        const float* m_data = nullptr;
        uint32_t m_count = 0;
    };

    struct sControlQuad
    {
        // Corners in the order top-left, top-right, bottom-left, bottom-right of the unrotated
        // rectangle; top-left to top-right is the texture's u direction.
        sQuadVertex m_vertices[4];
        // The quad is cut into m_subdivisions x m_subdivisions cells (0 draws nothing).
        uint32_t m_subdivisions = 1;
        // The quad's vertex-shader resource holding one use, or null; given back when the quad
        // is destroyed or cleared.
        iResource* m_resource = nullptr;
        // Texture rectangle: the top-left corner gets (m_uLeft, m_vTop), the bottom-right one
        // (m_uRight, m_vBottom).
        float m_uLeft = 0.0f;
        float m_vTop = 0.0f;
        float m_uRight = 1.0f;
        float m_vBottom = 1.0f;
        // The device's mode word: the shader constants the quad sets, or null. Not owned; it
        // must live until the frame ends.
        const std::vector<sShaderConstant>* m_shaderConstants = nullptr;

        sControlQuad() = default;
        // Gives back the resource's use.
        ~sControlQuad();
        // A copy holds a use of its own.
        sControlQuad(const sControlQuad& other);
        sControlQuad& operator=(const sControlQuad& other);
        // A move takes the use over.
        sControlQuad(sControlQuad&& other) noexcept;
        sControlQuad& operator=(sControlQuad&& other) noexcept;

        // Replaces the resource: takes over the caller's use of the new one (null: none) and
        // gives back the old one's.
        void setResource(iResource* resource);
        // Gives back the resource's use and forgets it.
        void releaseResource();
    };

    // The element destructor of quad vectors: gives back the quad's resource use.
    void releaseFrameResource(sControlQuad& quad);
}
