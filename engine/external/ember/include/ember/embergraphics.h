// The graphics device the particle library draws through: device objects (textures, vertex and
// index buffers), the pixel-block record handed from CreateBitmap to CreateTexture, and the
// device itself. The program supplies the device; the library never touches the GPU directly.
// Results are device-style codes: 0 or more for success, negative for failure.
#pragma once

#include "ember/emberexception.h"

#include <cstdint>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        using CEmberGraphicsException = EmberParticles::CEmberGraphicsException;

        // Vertex layout flags of createVertexBuffer2.
        enum : uint32_t
        {
            kVertexPosition = 0x1,
            kVertexTransformed = 0x4,
            kVertexColor = 0x8,
            kVertexTexCoords1 = 0x10000,
            // Position, colour, one coordinate pair: 24 bytes.
            kVertexFormatShort = 0x10009,
            // Transformed position with w, colour, one coordinate pair: 28 bytes.
            kVertexFormatLong = 0x1000D,
        };

        class IDeviceObject
        {
        public:
            // Called when the device is lost (slot deviceObjectHook0); 0.
            virtual int32_t invalidate() { return 0; }
            // Called when the device comes back (slot deviceObjectHook1); 0.
            virtual int32_t restore() { return 0; }
            virtual ~IDeviceObject() = default;
        };

        class ITexture : public IDeviceObject
        {
        public:
            ~ITexture() override = default;
            // Two device-defined figures about the texture (slot textureHook3); leaves both alone.
            virtual void getInfo(int32_t* pA, int32_t* pB)
            {
                (void)pA;
                (void)pB;
            }
        };

        class IVertexBuffer2 : public IDeviceObject
        {
        public:
            // Copies nBytes from pSource to byte nOffset of the buffer; 0 or a negative result.
            virtual int32_t setData(const void* pSource, int32_t nOffset, int32_t nBytes, bool bDiscard) = 0;
            ~IVertexBuffer2() override = default;
        };

        class IIndexBuffer : public IDeviceObject
        {
        public:
            // Maps the whole buffer; getData gives the memory until unlock.
            virtual int32_t lock() = 0;
            virtual int32_t unlock() = 0;
            virtual void* getData() = 0;
            ~IIndexBuffer() override = default;
        };

        // The library's first-generation vertex buffer: locked and written like an index buffer.
        class IVertexBuffer : public IIndexBuffer
        {
        };

        // Pixels (or a whole image file) with their sizes; the data is not owned.
        class CBitmap
        {
        public:
            CBitmap(void* pData, int32_t nWidth, int32_t nHeight, uint32_t nFlags)
                : m_pData(pData), m_nWidth(nWidth), m_nHeight(nHeight), m_nFlags(nFlags)
            {
            }
            virtual ~CBitmap() = default;

            // Flags 0: decoded pixels, bytes blue, green, red, alpha, rows packed top to bottom.
            // Flags 1: a whole image file, m_nWidth its byte count.
            void* m_pData;
            int32_t m_nWidth;
            int32_t m_nHeight;
            uint32_t m_nFlags;
        };

        // A first-generation vertex buffer (owned) offered as an IVertexBuffer2.
        class CVertexBuffer2Adaptor : public IVertexBuffer2
        {
        public:
            explicit CVertexBuffer2Adaptor(IVertexBuffer* pBuffer) : m_pBuffer(pBuffer) {}
            ~CVertexBuffer2Adaptor() override { delete m_pBuffer; }
            CVertexBuffer2Adaptor(const CVertexBuffer2Adaptor&) = delete;
            CVertexBuffer2Adaptor& operator=(const CVertexBuffer2Adaptor&) = delete;

            // Locks the inner buffer, copies, unlocks; the lock's failure or the unlock's result.
            int32_t setData(const void* pSource, int32_t nOffset, int32_t nBytes, bool bDiscard) override;

            IVertexBuffer* GetBuffer() const { return m_pBuffer; }

        private:
            IVertexBuffer* m_pBuffer;
        };

        class IDevice
        {
        public:
            // State 0 is alpha blending (value non-zero: on).
            virtual int32_t setRenderState(int32_t nState, int32_t nValue) = 0;
            // Blend codes: 0 zero, 1 one, 2 destination colour, 3 its inverse, 4 source alpha,
            // 5 its inverse, 6 destination alpha, 7 its inverse, 8 source alpha saturated.
            virtual int32_t setBlendFunc(int32_t nSource, int32_t nDestination) = 0;
            // The earlier buffer kind; a device that offers only the second kind keeps this body,
            // which reports the missing method and answers -1.
            virtual int32_t createVertexBuffer(IVertexBuffer** ppBuffer, int32_t nVertices, int32_t nVertexSize,
                                               uint32_t nFormat, uint32_t nUsage);
            // A dynamic vertex buffer of nVertices × nVertexSize bytes in the layout of nFormat.
            // This body wraps createVertexBuffer's buffer in a CVertexBuffer2Adaptor.
            virtual int32_t createVertexBuffer2(IVertexBuffer2** ppBuffer, int32_t nVertices, int32_t nVertexSize,
                                                uint32_t nFormat, uint32_t nUsage);
            virtual int32_t createIndexBuffer(IIndexBuffer** ppBuffer, int32_t nFormat, int32_t nCount,
                                              int32_t nUsage) = 0;
            // A texture of the bitmap's pixels; on failure *ppTexture is left alone.
            virtual int32_t createTexture(ITexture** ppTexture, CBitmap* pBitmap, uint32_t nFlags) = 0;
            // Wraps data and sizes in a new CBitmap without copying.
            virtual int32_t createBitmap(CBitmap** ppBitmap, void* pData, int32_t nWidth, int32_t nHeight,
                                         uint32_t nFlags) = 0;
            // The transform of meshes drawn next (slot deviceHook7).
            virtual int32_t setWorldMatrix(const float* pMatrix) = 0;
            virtual int32_t setTexture(int32_t nStage, ITexture* pTexture) = 0;
            // The earlier draw; a device that offers only renderQuads2 keeps this body (-1).
            virtual int32_t renderQuads(IVertexBuffer* pBuffer, int32_t nFirstQuad, int32_t nQuads, uint32_t nFlags);
            // nQuads quads (two triangles each) from quad nFirstQuad. This body draws an adaptor's
            // inner buffer through renderQuads.
            virtual int32_t renderQuads2(IVertexBuffer2* pBuffer, int32_t nFirstQuad, int32_t nQuads, uint32_t nFlags);
            // Non-zero when vertex colours are packed blue, green, red (slot deviceHook11).
            virtual int32_t isBGRColorOrder() = 0;
            // A quad over the box (x and y of its corners) joined the library's queue; a device
            // that draws beside other drawing draws what lies under it first. This body does nothing.
            virtual void quadQueued(float, float, float, float) {}
            virtual ~IDevice() = default;
        };
    }
}
