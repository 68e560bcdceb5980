// The particle library's graphics device on the engine's drawing device: managed write-only
// buffers, A8R8G8B8 textures, one shared 16-bit quad index buffer, and every blend, alpha-blend
// and texture change made through the game's renderer after its pending sprites are drawn.
#pragma once

#include "ember/embergraphics.h"

#include <cstdint>
#include <memory>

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

    class CVertexBuffer_D3D8 : public EmberGraphics::IVertexBuffer2
    {
    public:
        CVertexBuffer_D3D8(std::unique_ptr<::Engine::iVertexBuffer> buffer, uint32_t flags, uint32_t vertexSize);
        ~CVertexBuffer_D3D8() override;

        // Copies bytes into the range from offset; the lock's failure or 0.
        int32_t setData(const void* source, int32_t offset, int32_t bytes, bool discard) override;

        ::Engine::iVertexBuffer* getBuffer() const { return m_buffer.get(); }
        uint32_t getFlags() const { return m_flags; }
        uint32_t getVertexSize() const { return m_vertexSize; }

    private:
        std::unique_ptr<::Engine::iVertexBuffer> m_buffer;
        uint32_t m_flags;
        uint32_t m_vertexSize;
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

        // State 0 switches alpha blending; every other state is ignored. 0.
        int32_t setRenderState(int32_t state, int32_t value) override;
        // The library's blend codes 0..8 as the device's blend factors; a code outside them
        // changes nothing. 0.
        int32_t setBlendFunc(int32_t source, int32_t destination) override;
        // A managed write-only buffer of vertexCount × vertexSize bytes; null and the device's
        // result on failure.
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
        int32_t setTexture(int32_t stage, EmberGraphics::ITexture* texture) override;
        // quadCount quads of the buffer from quad firstQuad through the shared index buffer.
        int32_t renderQuads2(EmberGraphics::IVertexBuffer2* buffer, int32_t firstQuad, int32_t quadCount,
                             uint32_t flags) override;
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
    };
}
