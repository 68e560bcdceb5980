// What an engine control draws when its state holds a mesh: the render record the graphics
// device queues (world matrix, material, colour, animation time, outgoing pose and its blend
// weight), and the pixel-mask overlap test of two controls.
#pragma once

#include "graphics/drawbatch.h"

#include <cstdint>
#include <vector>

namespace Engine
{
    class cControl;

    // The control's mesh request; the graphics device reads it through its base.
    struct sControlMeshRecord : sMeshDrawItem
    {
        // The control's colour and transparency, 0xAARRGGBB.
        uint32_t m_color = 0;
    };

    // One row of a pixel mask: pixel c is bit (c mod 32) of word (c / 32).
    struct sMaskRow
    {
        std::vector<uint32_t> m_bits;
        int32_t m_width = 0;
    };

    // True when both mask lists are null, else when the two controls' boxes (centre and size,
    // rotation ignored) overlap at a pixel set in both masks. A missing mask (null, or without
    // rows) counts as all set.
    bool controlsOverlap(const cControl& a, const cControl& b, const std::vector<sMaskRow>* masksA, const std::vector<sMaskRow>* masksB);
}
