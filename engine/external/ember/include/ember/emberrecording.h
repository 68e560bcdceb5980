// The stand-ins that are always there: a device that records what the library asks of it and
// keeps the textures and buffers it hands out in memory, bitmap atlases held in memory, and a
// particle file read from memory. Tests, fuzz targets and CPU benchmarks run the library on them.
#pragma once

#include "ember/embergraphics.h"
#include "ember/emberio.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class CRecordingDevice;

        class CRecordingTexture : public ITexture
        {
        public:
            CRecordingTexture(CRecordingDevice* pDevice, int32_t nWidth, int32_t nHeight, const uint32_t* pPixels);
            ~CRecordingTexture() override;
            int32_t restore() override;
            // Width and height.
            void getInfo(int32_t* pA, int32_t* pB) override;

            int32_t m_nWidth;
            int32_t m_nHeight;
            // Pixels as copied (0xAARRGGBB); empty for a texture of file bytes.
            std::vector<uint32_t> m_Pixels;
            int m_nRestores = 0;

        private:
            CRecordingDevice* m_pDevice;
        };

        class CRecordingVertexBuffer : public IVertexBuffer2
        {
        public:
            CRecordingVertexBuffer(CRecordingDevice* pDevice, int32_t nVertices, int32_t nVertexSize, uint32_t nFormat);
            ~CRecordingVertexBuffer() override;
            // Copies into the buffer's bytes; -1 for a range outside them, or the device's
            // chosen setData result.
            int32_t setData(const void* pSource, int32_t nOffset, int32_t nBytes, bool bDiscard) override;

            int32_t m_nVertexSize;
            uint32_t m_nFormat;
            std::vector<uint8_t> m_Data;

        private:
            CRecordingDevice* m_pDevice;
        };

        class CRecordingDevice : public IDevice
        {
        public:
            int32_t setRenderState(int32_t nState, int32_t nValue) override;
            int32_t setBlendFunc(int32_t nSource, int32_t nDestination) override;
            int32_t createVertexBuffer2(IVertexBuffer2** ppBuffer, int32_t nVertices, int32_t nVertexSize,
                                        uint32_t nFormat, uint32_t nUsage) override;
            int32_t createIndexBuffer(IIndexBuffer** ppBuffer, int32_t nFormat, int32_t nCount, int32_t nUsage) override;
            int32_t createTexture(ITexture** ppTexture, CBitmap* pBitmap, uint32_t nFlags) override;
            int32_t createBitmap(CBitmap** ppBitmap, void* pData, int32_t nWidth, int32_t nHeight,
                                 uint32_t nFlags) override;
            int32_t setWorldMatrix(const float* pMatrix) override;
            int32_t setTexture(int32_t nStage, ITexture* pTexture) override;
            int32_t renderQuads2(IVertexBuffer2* pBuffer, int32_t nFirstQuad, int32_t nQuads, uint32_t nFlags) override;
            int32_t isBGRColorOrder() override { return 0; }

            // One line per call, e.g. "setTexture 0 32x32", "renderQuads2 0 5".
            std::vector<std::string> m_Calls;
            // Results the next calls answer (0: success).
            int32_t m_nVertexBufferResult = 0;
            int32_t m_nTextureResult = 0;
            int32_t m_nBitmapResult = 0;
            int32_t m_nSetDataResult = 0;
            // Textures and vertex buffers alive.
            int m_nLiveObjects = 0;
            // Quads drawn in all.
            int64_t m_nQuadsDrawn = 0;
        };
    }

    // An atlas held in memory: frames per bitmap name, one recording texture.
    class CMemoryBitmapsFile : public IEmberBitmapsFile
    {
    public:
        CMemoryBitmapsFile(EmberGraphics::CRecordingDevice* pDevice, const char* pName, int32_t nWidth, int32_t nHeight);

        struct SFrame
        {
            float left, top, right, bottom;
        };
        void AddFrames(const char* pName, std::vector<SFrame> frames) { m_Frames[pName] = std::move(frames); }

        const char* getName() override { return m_Name.c_str(); }
        int32_t getFrameCount(const char* pName) override;
        // Null (outputs untouched) for a name it does not hold or a frame past its frames.
        EmberGraphics::ITexture* getBitmap(const char* pName, int32_t nFrame, int32_t* pWidth, int32_t* pHeight,
                                           float* pLeft, float* pTop, float* pRight, float* pBottom) override;

        int m_nUses = 0;

    private:
        std::string m_Name;
        int32_t m_nWidth;
        int32_t m_nHeight;
        std::map<std::string, std::vector<SFrame>> m_Frames;
        std::unique_ptr<EmberGraphics::ITexture> m_pTexture;
    };

    class CMemoryBitmapsFileLoader : public IEmberBitmapsFileLoader
    {
    public:
        explicit CMemoryBitmapsFileLoader(EmberGraphics::CRecordingDevice* pDevice) : m_pDevice(pDevice) {}

        CMemoryBitmapsFile& AddAtlas(const char* pName, int32_t nWidth, int32_t nHeight);
        // The atlas of that name, null when there is none (load answers null then too).
        CMemoryBitmapsFile* FindAtlas(const char* pName);

        IEmberBitmapsFile* load(const char* pFileName, const char* pShapeName) override;
        void release(IEmberBitmapsFile* pFile) override;

    private:
        EmberGraphics::CRecordingDevice* m_pDevice;
        std::map<std::string, std::unique_ptr<CMemoryBitmapsFile>> m_Atlases;
    };

    // A particle file in memory (a copy of the bytes); seek answers the new position.
    class CMemoryEmberFileIO : public IEmberFileIO
    {
    public:
        CMemoryEmberFileIO() = default;
        explicit CMemoryEmberFileIO(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
        CMemoryEmberFileIO(const uint8_t* pData, size_t nSize) : m_Bytes(pData, pData + nSize) {}

        int32_t read(void* pBuffer, int32_t nCount) override;
        int32_t write(const void* pBuffer, int32_t nCount) override;
        int32_t seek(int32_t nOffset, int32_t nOrigin) override;
        int32_t tell() override { return m_nPosition; }

        const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

    private:
        std::vector<uint8_t> m_Bytes;
        int32_t m_nPosition = 0;
    };
}
