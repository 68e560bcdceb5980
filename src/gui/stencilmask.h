// Drawing through the shape of a sprite with the device's stencil buffer: the mask sprite's
// opaque pixels (alpha above 136) are written into the stencil without touching the colour,
// then the next drawing passes only where the mask was written. Made on the stack for one
// masked drawing and called in the order clear, beginWrite, (mask), endWrite, beginUse,
// (content), end. Each step flushes the renderer's batch first.
#pragma once

#include <cstdint>

struct sStencilMask
{
    // The stencil reference value the mask writes and the content tests against.
    explicit sStencilMask(uint8_t ref) : m_ref(ref) {}

    // Stencil test off, stencil buffer cleared to 0.
    void clear();
    // Mask pixels above the alpha reference set the stencil to the reference (or, nested, raise
    // it by one where it already equals the reference); no colour is written.
    void beginWrite(bool nested);
    // Stencil and alpha test off, colour written again.
    void endWrite();
    // Drawing passes where reference <= stencil value, that is inside the mask.
    void beginUse();
    // Stencil test off.
    void end();

    uint8_t m_ref;
    // Every step does nothing while false.
    bool m_enabled = true;
};
