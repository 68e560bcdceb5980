// The particle library's graphics device on the engine's drawing device: A8R8G8B8 textures; quads
// of the sprites' vertex layout kept in memory and handed to the game's renderer, which batches
// them with the sprites by texture and blend; quads of other layouts in managed write-only
// buffers (the vertices in a ring) drawn through one shared 16-bit quad index buffer after the
// renderer's batches. The renderer's sprites wait beside the library's queue unless they overlap.
#pragma once

#include "device/device.h"
#include "ember/embergraphics.h"
#include "graphics/spritevertex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    class iDevice;
    class iIndexBuffer;
    class iTexture;
    class iVertexBuffer;
}

namespace EmberParticles
{
    class CIndexBuffer_D3D8 : public EmberGraphics::IIndexBuffer
    {
    public:
        explicit CIndexBuffer_D3D8(std::unique_ptr<::Engine::iIndexBuffer> buffer);
        ~CIndexBuffer_D3D8() override;

        // Maps the whole buffer; the device's result.
        int32_t lock() override;
        // Unmaps it; the data pointer is null again on success.
        int32_t unlock() override;
        void* getData() override { return m_data; }

        ::Engine::iIndexBuffer* getBuffer() const { return m_buffer.get(); }

    private:
        std::unique_ptr<::Engine::iIndexBuffer> m_buffer;
        void* m_data = nullptr;
        uint32_t m_size = 0;
    };

    // The library's vertex buffer of `size` bytes. Of the sprites' vertex layout it is memory
    // (no device buffer). Otherwise it is a window into a ring several times larger: every fill
    // from offset 0 starts a new window after the bytes written so far, so the draws already
    // queued keep their vertices, and the device buffer gets fresh storage only when the ring
    // wraps.
    class CVertexBuffer_D3D8 : public EmberGraphics::IVertexBuffer2
    {
    public:
        // The ring holds kRingWindows windows of size bytes.
        static constexpr uint32_t kRingWindows = 4;

        // A null ring keeps the vertices in memory.
        CVertexBuffer_D3D8(std::unique_ptr<::Engine::iVertexBuffer> ring, uint32_t size, uint32_t flags, uint32_t vertexSize);
        ~CVertexBuffer_D3D8() override;

        // Copies bytes into the window from offset (a fill from 0 moves the window on); kInvalidCall
        // for a range outside the window, else the lock's failure or 0.
        int32_t setData(const void* source, int32_t offset, int32_t bytes, bool discard) override;

        // The device ring, or null for a buffer in memory.
        ::Engine::iVertexBuffer* getBuffer() const { return m_buffer.get(); }
        // The vertices of a buffer in memory, else null.
        const ::Engine::sSpriteVertex* getMemory() const { return m_buffer ? nullptr : m_memory.data(); }
        // The buffer's size in bytes.
        uint32_t getSize() const { return m_size; }
        uint32_t getFlags() const { return m_flags; }
        uint32_t getVertexSize() const { return m_vertexSize; }
        // The ring's vertex where the window starts.
        uint32_t getFirstVertex() const { return m_windowStart / m_vertexSize; }

    private:
        std::unique_ptr<::Engine::iVertexBuffer> m_buffer;
        uint32_t m_size;
        uint32_t m_flags;
        uint32_t m_vertexSize;
        uint32_t m_windowStart = 0;
        uint32_t m_written = 0; // bytes of the ring written since it last wrapped
        std::vector<::Engine::sSpriteVertex> m_memory;
    };

    class CTexture_D3D8 : public EmberGraphics::ITexture
    {
    public:
        explicit CTexture_D3D8(std::unique_ptr<::Engine::iTexture> texture);
        ~CTexture_D3D8() override;

        ::Engine::iTexture* getTexture() const { return m_texture.get(); }

    private:
        std::unique_ptr<::Engine::iTexture> m_texture;
    };

    class CGraphicsDevice_D3D8 : public EmberGraphics::IDevice
    {
    public:
        // Keeps the drawing device (not owned) and makes the index buffer of quadCapacity quads;
        // CEmberGraphicsException "Can't create quad index buffer" when it cannot be made or filled.
        CGraphicsDevice_D3D8(::Engine::iDevice* device, int32_t quadCapacity);
        ~CGraphicsDevice_D3D8() override;
        CGraphicsDevice_D3D8(const CGraphicsDevice_D3D8&) = delete;
        CGraphicsDevice_D3D8& operator=(const CGraphicsDevice_D3D8&) = delete;

        // State 0 switches alpha blending for the particles drawn next; every other state is
        // ignored. 0.
        int32_t setRenderState(int32_t state, int32_t value) override;
        // The library's blend codes 0..8 as the device's blend factors of the particles drawn
        // next; a code outside them changes nothing. 0.
        int32_t setBlendFunc(int32_t source, int32_t destination) override;
        // A buffer of vertexCount × vertexSize bytes: in memory for the sprites' vertex layout,
        // else a managed write-only ring; null and the device's result on failure.
        int32_t createVertexBuffer2(EmberGraphics::IVertexBuffer2** buffer, int32_t vertexCount, int32_t vertexSize,
                                    uint32_t flags, uint32_t usage) override;
        // A managed write-only 16-bit index buffer of 12 × count bytes.
        int32_t createIndexBuffer(EmberGraphics::IIndexBuffer** buffer, int32_t format, int32_t count,
                                  int32_t usage) override;
        // An A8R8G8B8 texture of the bitmap's packed pixels; *texture untouched on failure.
        int32_t createTexture(EmberGraphics::ITexture** texture, EmberGraphics::CBitmap* bitmap, uint32_t flags) override;
        int32_t createBitmap(EmberGraphics::CBitmap** bitmap, void* data, int32_t width, int32_t height,
                             uint32_t flags) override;
        // Meshes are not drawn here (slot deviceHook7). 0.
        int32_t setWorldMatrix(const float*) override { return 0; }
        // The texture of the particles drawn next.
        int32_t setTexture(int32_t stage, EmberGraphics::ITexture* texture) override;
        // quadCount quads of the buffer from quad firstQuad with the particles' alpha blending,
        // blend pair and texture: from memory into the renderer's batches, else from the ring
        // through the shared index buffer after the renderer's batches are drawn.
        int32_t renderQuads2(EmberGraphics::IVertexBuffer2* buffer, int32_t firstQuad, int32_t quadCount,
                             uint32_t flags) override;
        // The quad's box tells the renderer where the library's queue lies and counts into the
        // area queued.
        void quadQueued(float minX, float minY, float maxX, float maxY) override;
        // The area (game units squared) of the boxes of the quads queued since the last call.
        double takeQueuedArea();
        // Colours stay 0xAARRGGBB (slot deviceHook11). 0.
        int32_t isBGRColorOrder() override { return 0; }

        // The fixed-function vertex format of the library's vertex flags.
        static uint32_t vertexFormatOf(uint32_t flags);
        int32_t getQuadCapacity() const { return m_quadCapacity; }

    private:
        void createQuadIndexBuffer(int32_t quadCapacity);

        std::unique_ptr<EmberGraphics::IIndexBuffer> m_quadIndexBuffer;
        ::Engine::iDevice* m_device;
        int32_t m_quadCapacity = 0;
        // The particles' states, set on the renderer when they are drawn: the sprites queued
        // beside them keep theirs until then.
        bool m_alphaBlend = true;
        uint32_t m_srcBlend = static_cast<uint32_t>(::Engine::eBlend::kSrcAlpha);
        uint32_t m_dstBlend = static_cast<uint32_t>(::Engine::eBlend::kInvSrcAlpha);
        ::Engine::iTexture* m_textures[2] = {nullptr, nullptr};
        double m_queuedArea = 0.0;
    };
}
