// The recording device, atlases in memory and particle files in memory.
#include "ember/emberrecording.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        // ---- CRecordingTexture ----

        CRecordingTexture::CRecordingTexture(CRecordingDevice* pDevice, int32_t nWidth, int32_t nHeight,
                                             const uint32_t* pPixels)
            : m_nWidth(nWidth), m_nHeight(nHeight), m_pDevice(pDevice)
        {
            // Copies the pixels, so the caller's buffer is not needed afterwards. Without a source
            // or with an empty size m_Pixels stays empty, while the width and height are still
            // kept.
            if (pPixels && nWidth > 0 && nHeight > 0)
                m_Pixels.assign(pPixels, pPixels + static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
            // The device counts its living textures and buffers, and the destructor takes this one
            // off again. The device must therefore outlive the texture; a null device just skips
            // the counting.
            if (m_pDevice)
                ++m_pDevice->m_nLiveObjects;
        }

        CRecordingTexture::~CRecordingTexture()
        {
            if (m_pDevice)
                --m_pDevice->m_nLiveObjects;
        }

        // Only counted on the texture; no entry goes into the device's call list.
        int32_t CRecordingTexture::restore()
        {
            ++m_nRestores;
            return 0;
        }

        void CRecordingTexture::getInfo(int32_t* pA, int32_t* pB)
        {
            *pA = m_nWidth;
            *pB = m_nHeight;
        }

        // ---- CRecordingVertexBuffer ----

        CRecordingVertexBuffer::CRecordingVertexBuffer(CRecordingDevice* pDevice, int32_t nVertices,
                                                       int32_t nVertexSize, uint32_t nFormat)
            : m_nVertexSize(nVertexSize), m_nFormat(nFormat),
              m_Data(static_cast<size_t>(std::max(nVertices, 0)) * static_cast<size_t>(std::max(nVertexSize, 0))),
              m_pDevice(pDevice)
        {
            // Unlike a texture, a vertex buffer needs a device: the pointer is used untested here,
            // in the destructor and in setData. Negative sizes were raised to 0, giving an empty
            // buffer.
            ++m_pDevice->m_nLiveObjects;
        }

        CRecordingVertexBuffer::~CRecordingVertexBuffer() { --m_pDevice->m_nLiveObjects; }

        int32_t CRecordingVertexBuffer::setData(const void* pSource, int32_t nOffset, int32_t nBytes, bool bDiscard)
        {
            // Recorded before any check, so refused calls show up in the list too, for example
            // "setData 0 96 discard".
            m_pDevice->m_Calls.push_back("setData " + std::to_string(nOffset) + " " + std::to_string(nBytes) +
                                         (bDiscard ? " discard" : ""));
            // A negative preset result plays a device failure: it is returned as it is and the
            // stored bytes stay unchanged.
            if (m_pDevice->m_nSetDataResult < 0)
                return m_pDevice->m_nSetDataResult;
            // The range may end exactly at the end of the data: in 64 bytes, offset 48 takes 16
            // bytes but not 17. The sum is made in size_t after the sign tests, so it cannot
            // overflow 32 bits.
            if (nOffset < 0 || nBytes < 0 || static_cast<size_t>(nOffset) + static_cast<size_t>(nBytes) > m_Data.size())
                return -1;
            // With zero bytes the source is not touched and may be null.
            if (nBytes > 0)
                std::memcpy(m_Data.data() + nOffset, pSource, static_cast<size_t>(nBytes));
            return 0;
        }

        // ---- CRecordingDevice ----

        int32_t CRecordingDevice::setRenderState(int32_t nState, int32_t nValue)
        {
            m_Calls.push_back("setRenderState " + std::to_string(nState) + " " + std::to_string(nValue));
            return 0;
        }

        int32_t CRecordingDevice::setBlendFunc(int32_t nSource, int32_t nDestination)
        {
            m_Calls.push_back("setBlendFunc " + std::to_string(nSource) + " " + std::to_string(nDestination));
            return 0;
        }

        int32_t CRecordingDevice::createVertexBuffer2(IVertexBuffer2** ppBuffer, int32_t nVertices, int32_t nVertexSize,
                                                      uint32_t nFormat, uint32_t)
        {
            // Room for "0x", eight hex digits and the terminator, 11 characters in all.
            char format[16];
            std::snprintf(format, sizeof(format), "0x%X", nFormat);
            m_Calls.push_back("createVertexBuffer2 " + std::to_string(nVertices) + " " + std::to_string(nVertexSize) +
                              " " + format);
            *ppBuffer = nullptr;
            // The output is already null at this point, so a simulated failure never leaves an old
            // pointer with the caller.
            if (m_nVertexBufferResult < 0)
                return m_nVertexBufferResult;
            *ppBuffer = new CRecordingVertexBuffer(this, nVertices, nVertexSize, nFormat);
            return 0;
        }

        // Always fails: the call is recorded, the output is nulled and -1 returned, so callers
        // meet the case of a device without index buffers.
        int32_t CRecordingDevice::createIndexBuffer(IIndexBuffer** ppBuffer, int32_t, int32_t, int32_t)
        {
            m_Calls.push_back("createIndexBuffer");
            *ppBuffer = nullptr;
            return -1;
        }

        int32_t CRecordingDevice::createTexture(ITexture** ppTexture, CBitmap* pBitmap, uint32_t)
        {
            // A missing bitmap is refused before anything is recorded, unlike the failure set
            // through m_nTextureResult, which comes after the entry.
            if (!pBitmap)
                return -1;
            m_Calls.push_back("createTexture " + std::to_string(pBitmap->m_nWidth) + "x" +
                              std::to_string(pBitmap->m_nHeight));
            // Returns without writing *ppTexture, so the caller has to give that pointer a value
            // beforehand.
            if (m_nTextureResult < 0)
                return m_nTextureResult;
            // Bitmaps of file bytes (flags 1) keep no pixels.
            const uint32_t* pixels = pBitmap->m_nFlags == 0 ? static_cast<const uint32_t*>(pBitmap->m_pData) : nullptr;
            *ppTexture = new CRecordingTexture(this, pBitmap->m_nWidth, pBitmap->m_nHeight, pixels);
            return 0;
        }

        int32_t CRecordingDevice::createBitmap(CBitmap** ppBitmap, void* pData, int32_t nWidth, int32_t nHeight,
                                               uint32_t nFlags)
        {
            m_Calls.push_back("createBitmap " + std::to_string(nWidth) + " " + std::to_string(nHeight) + " " +
                              std::to_string(nFlags));
            // As in createTexture, the output is left untouched when the preset result is a
            // failure.
            if (m_nBitmapResult < 0)
                return m_nBitmapResult;
            *ppBitmap = new CBitmap(pData, nWidth, nHeight, nFlags);
            return 0;
        }

        // Only the fact of the call is recorded, not the matrix values.
        int32_t CRecordingDevice::setWorldMatrix(const float*)
        {
            m_Calls.push_back("setWorldMatrix");
            return 0;
        }

        int32_t CRecordingDevice::setTexture(int32_t nStage, ITexture* pTexture)
        {
            std::string texture = "none";
            // The cast yields null for a null pointer as well as for a texture of another class,
            // so both are recorded as "none". Otherwise the size identifies the texture, as in
            // "setTexture 0 256x128".
            if (auto* recorded = dynamic_cast<CRecordingTexture*>(pTexture))
                texture = std::to_string(recorded->m_nWidth) + "x" + std::to_string(recorded->m_nHeight);
            m_Calls.push_back("setTexture " + std::to_string(nStage) + " " + texture);
            return 0;
        }

        int32_t CRecordingDevice::renderQuads2(IVertexBuffer2*, int32_t nFirstQuad, int32_t nQuads, uint32_t)
        {
            m_Calls.push_back("renderQuads2 " + std::to_string(nFirstQuad) + " " + std::to_string(nQuads));
            // Adds up over all calls, so the total can be checked without parsing the call list.
            m_nQuadsDrawn += nQuads;
            return 0;
        }
    }

    // ---- CMemoryBitmapsFile ----

    CMemoryBitmapsFile::CMemoryBitmapsFile(EmberGraphics::CRecordingDevice* pDevice, const char* pName,
                                           int32_t nWidth, int32_t nHeight)
        : m_Name(pName), m_nWidth(nWidth), m_nHeight(nHeight),
          m_pTexture(new EmberGraphics::CRecordingTexture(pDevice, nWidth, nHeight, nullptr))
    {
    }

    // A null name is looked up as an empty one, and an unknown name gives 0 frames.
    int32_t CMemoryBitmapsFile::getFrameCount(const char* pName)
    {
        auto found = m_Frames.find(pName ? pName : "");
        return found == m_Frames.end() ? 0 : static_cast<int32_t>(found->second.size());
    }

    EmberGraphics::ITexture* CMemoryBitmapsFile::getBitmap(const char* pName, int32_t nFrame, int32_t* pWidth,
                                                           int32_t* pHeight, float* pLeft, float* pTop,
                                                           float* pRight, float* pBottom)
    {
        auto found = m_Frames.find(pName ? pName : "");
        // For an unknown name or a frame out of range null is returned and none of the outputs is
        // written.
        if (found == m_Frames.end() || nFrame < 0 || static_cast<size_t>(nFrame) >= found->second.size())
            return nullptr;
        // Frame edges are fractions of the atlas. In an atlas 256 wide, a frame from 0.25 to 0.5
        // reports a width of 64; fractions of a pixel are cut off.
        const SFrame& frame = found->second[static_cast<size_t>(nFrame)];
        *pLeft = frame.left;
        *pTop = frame.top;
        *pRight = frame.right;
        *pBottom = frame.bottom;
        *pWidth = static_cast<int32_t>((frame.right - frame.left) * static_cast<float>(m_nWidth));
        *pHeight = static_cast<int32_t>((frame.bottom - frame.top) * static_cast<float>(m_nHeight));
        // Every frame shares this one texture, which the atlas keeps owning.
        return m_pTexture.get();
    }

    // ---- CMemoryBitmapsFileLoader ----

    CMemoryBitmapsFile& CMemoryBitmapsFileLoader::AddAtlas(const char* pName, int32_t nWidth, int32_t nHeight)
    {
        // Adding a name again destroys the earlier atlas, so pointers from load or FindAtlas and
        // references to it end there.
        auto& atlas = m_Atlases[pName];
        atlas = std::make_unique<CMemoryBitmapsFile>(m_pDevice, pName, nWidth, nHeight);
        return *atlas;
    }

    // A plain lookup that leaves the use count alone; load is the one that counts.
    CMemoryBitmapsFile* CMemoryBitmapsFileLoader::FindAtlas(const char* pName)
    {
        auto found = m_Atlases.find(pName ? pName : "");
        return found == m_Atlases.end() ? nullptr : found->second.get();
    }

    IEmberBitmapsFile* CMemoryBitmapsFileLoader::load(const char* pFileName, const char*)
    {
        CMemoryBitmapsFile* atlas = FindAtlas(pFileName);
        if (atlas)
            ++atlas->m_nUses;
        return atlas;
    }

    // Lowers the use count only. The loader keeps the atlas, so it can be loaded again, and null
    // or a file of another class is ignored.
    void CMemoryBitmapsFileLoader::release(IEmberBitmapsFile* pFile)
    {
        if (auto* atlas = dynamic_cast<CMemoryBitmapsFile*>(pFile))
            --atlas->m_nUses;
    }

    // ---- CMemoryEmberFileIO ----

    int32_t CMemoryEmberFileIO::read(void* pBuffer, int32_t nCount)
    {
        const int64_t left = static_cast<int64_t>(m_Bytes.size()) - m_nPosition;
        // Limits the request to what is left: with 10 bytes and the position at 8, asking for 4
        // gives 2. At the end, or for a negative count, the result is 0.
        const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(nCount, 0, std::max<int64_t>(left, 0)));
        if (count > 0)
            std::memcpy(pBuffer, m_Bytes.data() + m_nPosition, static_cast<size_t>(count));
        m_nPosition += count;
        return count;
    }

    int32_t CMemoryEmberFileIO::write(const void* pBuffer, int32_t nCount)
    {
        if (nCount <= 0 || m_nPosition < 0)
            return 0;
        // Overwrites from the current position and grows the data only when the write passes its
        // end: 4 bytes at position 8 of 10 make it 12 long.
        const size_t end = static_cast<size_t>(m_nPosition) + static_cast<size_t>(nCount);
        if (end > m_Bytes.size())
            m_Bytes.resize(end);
        std::memcpy(m_Bytes.data() + m_nPosition, pBuffer, static_cast<size_t>(nCount));
        m_nPosition += nCount;
        return nCount;
    }

    int32_t CMemoryEmberFileIO::seek(int32_t nOffset, int32_t nOrigin)
    {
        // Origin 1 counts from the current position, 2 from the end, and any other value from the
        // start.
        const int64_t base = nOrigin == 1 ? m_nPosition : nOrigin == 2 ? static_cast<int64_t>(m_Bytes.size()) : 0;
        // The sum is made in 64 bits and held between 0 and the size: -4 from the end of 10 bytes
        // gives 6. A position past the end is impossible, so a write leaves no gap.
        m_nPosition = static_cast<int32_t>(std::clamp<int64_t>(base + nOffset, 0, static_cast<int64_t>(m_Bytes.size())));
        return m_nPosition;
    }
}
