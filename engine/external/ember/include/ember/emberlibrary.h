// The particle library object: the device and bitmaps loader it was given, the batch of queued
// particle vertices and its vertex buffer, and the loading of particle files; with the adaptor
// that lets the archive read a caller's IEmberFileIO.
#pragma once

#include "ember/emberfile.h"
#include "ember/emberparticles.h"

#include <cstdint>
#include <memory>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class ITexture;
        class IVertexBuffer2;
    }

    // A caller's file as a file of the library's file layer (not owned).
    class CEmberFileIO : public Engine::CAbstractFile
    {
    public:
        explicit CEmberFileIO(IEmberFileIO* pFile) : m_pFile(pFile) {}

        int32_t Read(void* pBuffer, int32_t nCount) override;
        int32_t Write(const void* pBuffer, int32_t nCount) override;
        // The new position, as the caller's file tells it after the seek.
        int32_t Seek(int32_t nOffset, int nOrigin) override;
        int32_t Tell() override;

    private:
        IEmberFileIO* m_pFile;
    };

    class CEmberParticleLibrary : public IEmberParticleLibrary
    {
    public:
        static constexpr int32_t kBatchCapacity = 2048;

        explicit CEmberParticleLibrary(uint32_t nFlags);
        ~CEmberParticleLibrary() override;
        CEmberParticleLibrary(const CEmberParticleLibrary&) = delete;
        CEmberParticleLibrary& operator=(const CEmberParticleLibrary&) = delete;

        IEmberFile* LoadEmberFile(IEmberFileIO* pFile) override;
        IEmberFile* LoadEmberFile(const char* pFileName) override;
        void Init(EmberGraphics::IDevice* pDevice, IEmberBitmapsFileLoader* pLoader) override;
        void Done() override;
        void Flush() override;
        int GetBatchSize() override { return m_nBatchCapacity; }

        EmberGraphics::IDevice* GetDevice() const { return m_pDevice; }
        IEmberBitmapsFileLoader* GetBitmapsFileLoader() const { return m_pBitmapsFileLoader; }
        uint32_t GetFlags() const { return m_nFlags; }
        // 24 bytes with EMBER_FLAG_SHORT_VERTICES, else 28.
        int32_t GetVertexSize() const;

        // The batch: staging vertices, the count queued and the texture they are drawn with.
        uint8_t* GetStagingVertices() const { return m_pStagingVertices.get(); }
        int32_t GetQueuedVertices() const { return m_nQueuedVertices; }
        void SetQueuedVertices(int32_t n) { m_nQueuedVertices = n; }
        EmberGraphics::ITexture* GetCurrentTexture() const { return m_pCurrentTexture; }
        void SetCurrentTexture(EmberGraphics::ITexture* pTexture) { m_pCurrentTexture = pTexture; }
        // Copies the queued vertices to the vertex buffer and draws them with the texture already
        // bound; the queue is empty afterwards. CEmberGraphicsException "Can't copy data to
        // particles vertex buffer" when the copy fails (the queue is kept then).
        void DrawQueue(bool bDiscard);
        // The blend state of the last layer drawn.
        bool IsAdditive() const { return m_bAdditive; }
        bool IsAlphaBlend() const { return m_bAlphaBlend; }
        void SetBlendState(bool bAdditive, bool bAlphaBlend) { m_bAdditive = bAdditive, m_bAlphaBlend = bAlphaBlend; }

        // Libraries alive in the process.
        static int GetLiveCount();

    private:
        EmberGraphics::IDevice* m_pDevice = nullptr;
        IEmberBitmapsFileLoader* m_pBitmapsFileLoader = nullptr;
        std::unique_ptr<EmberGraphics::IVertexBuffer2> m_pVertexBuffer;
        std::unique_ptr<uint8_t[]> m_pStagingVertices;
        int32_t m_nBatchCapacity = kBatchCapacity;
        int32_t m_nQueuedVertices = 0;
        uint32_t m_nFlags;
        EmberGraphics::ITexture* m_pCurrentTexture = nullptr;
        bool m_bAdditive = false;
        bool m_bAlphaBlend = false;
    };
}
