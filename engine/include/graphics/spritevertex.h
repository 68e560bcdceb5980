// The vertex of every sprite quad, of the graphics device's sprite buffers and of its full-screen
// bars: position, colour 0xAARRGGBB and one texture coordinate set, 24 bytes.
#pragma once

#include "device/device.h"

#include <cstdint>

namespace Engine
{
    struct sSpriteVertex
    {
        float m_x = 0.0f;
        float m_y = 0.0f;
        float m_z = 0.0f; // always 0
        uint32_t m_color = 0;
        float m_u = 0.0f;
        float m_v = 0.0f;
    };
    static_assert(sizeof(sSpriteVertex) == 24, "the sprite vertex is 24 bytes");

    // The vertex format code of sSpriteVertex: position, diffuse colour, one texture set (322).
    constexpr uint32_t kSpriteVertexFormat = kVertexXYZ | kVertexDiffuse | kVertexTex1;
    static_assert(kSpriteVertexFormat == 322, "the sprite vertex format is 322");
}
