// The library object: its factory, the batch vertex buffer, flushing and loading files.
#include "ember/emberlibrary.h"

#include "ember/emberassert.h"
#include "ember/emberemitter.h"
#include "ember/emberexception.h"
#include "ember/emberfilemanager.h"
#include "ember/embergraphics.h"
#include "ember/emberio.h"
#include "ember/emberparticlefile.h"

#include <memory>

namespace EmberParticles
{
    namespace
    {
        // Raised by the constructor and lowered by the destructor of each library. It is a plain
        // integer, so libraries must not be created and destroyed on several threads at once.
        int g_nLiveLibraries = 0;
    }

    // ---- CEmberFileIO ----

    int32_t CEmberFileIO::Read(void* pBuffer, int32_t nCount) { return m_pFile->read(pBuffer, nCount); }

    int32_t CEmberFileIO::Write(const void* pBuffer, int32_t nCount) { return m_pFile->write(pBuffer, nCount); }

    // Returns the new absolute position whatever the origin was. The result of the underlying seek
    // is not passed on.
    int32_t CEmberFileIO::Seek(int32_t nOffset, int nOrigin)
    {
        m_pFile->seek(nOffset, nOrigin);
        return m_pFile->tell();
    }

    int32_t CEmberFileIO::Tell() { return m_pFile->tell(); }

    // ---- Factory ----

    IEmberParticleLibrary* CreateParticleLibrary(uint32_t nVersion, uint32_t nFlags)
    {
        // The whole packed number has to match, with one byte for each part: 0x010203 reads as
        // 1.2.3. The caller owns the library that is returned.
        if (nVersion != EMBER_SDK_VERSION)
            throw CEmberException("Incompatible Ember.dll and SDK version (DLL = %d.%d.%d, SDK = %d.%d.%d)",
                                  (nVersion >> 16) & 0xFF, (nVersion >> 8) & 0xFF, nVersion & 0xFF,
                                  (EMBER_SDK_VERSION >> 16) & 0xFF, (EMBER_SDK_VERSION >> 8) & 0xFF,
                                  EMBER_SDK_VERSION & 0xFF);
        return new CEmberParticleLibrary(nFlags);
    }

    // ---- CEmberParticleLibrary ----

    CEmberParticleLibrary::CEmberParticleLibrary(uint32_t nFlags) : m_nFlags(nFlags) { ++g_nLiveLibraries; }

    // Layers take their particles from the shared pool and return them to it, so they must be gone
    // before the last library is destroyed.
    CEmberParticleLibrary::~CEmberParticleLibrary()
    {
        Done();
        // The particle pool is shared by all libraries and goes with the last one.
        if (--g_nLiveLibraries == 0)
            ParticlePool::Release();
    }

    int CEmberParticleLibrary::GetLiveCount() { return g_nLiveLibraries; }

    // The size has to agree with the vertex format that Init requests under the same flag, since
    // it also sets the stride of the staging memory.
    int32_t CEmberParticleLibrary::GetVertexSize() const { return (m_nFlags & EMBER_FLAG_SHORT_VERTICES) ? 24 : 28; }

    // May be called again, for example with a new device: the old buffers are dropped first. If it
    // throws, there is no vertex buffer, and Flush and DrawQueue then draw nothing.
    void CEmberParticleLibrary::Init(EmberGraphics::IDevice* pDevice, IEmberBitmapsFileLoader* pLoader)
    {
        m_pDevice = pDevice;
        m_pBitmapsFileLoader = pLoader;
        m_pVertexBuffer.reset();
        m_pStagingVertices.reset();
        const uint32_t format = (m_nFlags & EMBER_FLAG_SHORT_VERTICES) ? EmberGraphics::kVertexFormatShort
                                                                       : EmberGraphics::kVertexFormatLong;
        EmberGraphics::IVertexBuffer2* buffer = nullptr;
        // A missing device is treated as a failed creation. The pointer is tested along with the
        // result, because a device can report success and still deliver no buffer.
        const int32_t result =
            pDevice ? pDevice->createVertexBuffer2(&buffer, m_nBatchCapacity * 4, GetVertexSize(), format, 0) : -1;
        if (result < 0 || !buffer)
        {
            delete buffer;
            throw CEmberGraphicsException(result, "Can't particles vertex buffer");
        }
        m_pVertexBuffer.reset(buffer);
        // Room for four vertices per quad: a capacity of 1000 quads at 28 bytes takes 112000
        // bytes. Vertices gather here and are copied to the device in one go.
        m_pStagingVertices.reset(new uint8_t[static_cast<size_t>(m_nBatchCapacity) * 4 * GetVertexSize()]);
        m_nQueuedVertices = 0;
        m_pCurrentTexture = nullptr;
        m_bAdditive = false;
        m_bAlphaBlend = false;
    }

    // Discards queued vertices without drawing them. A later Flush or DrawQueue does nothing until
    // Init has run again.
    void CEmberParticleLibrary::Done()
    {
        m_pStagingVertices.reset();
        m_pVertexBuffer.reset();
        m_nQueuedVertices = 0;
    }

    // Draws the queued quads with the current texture and ends the batch. With 40 vertices of 28
    // bytes, 1120 bytes are copied and 10 quads drawn.
    void CEmberParticleLibrary::Flush()
    {
        const int32_t queued = m_nQueuedVertices;
        EmberGraphics::ITexture* texture = m_pCurrentTexture;
        // The queue and texture are cleared before the device is used, so a batch that cannot be
        // drawn, or whose copy throws, is dropped and not tried again.
        m_nQueuedVertices = 0;
        m_pCurrentTexture = nullptr;
        if (queued <= 0 || !m_pVertexBuffer || !m_pDevice)
            return;
        const int32_t result = m_pVertexBuffer->setData(m_pStagingVertices.get(), 0, queued * GetVertexSize(), true);
        if (result < 0)
            throw CEmberGraphicsException(result, "Can't copy data to particles vertex buffer");
        m_pDevice->setTexture(0, texture);
        m_pDevice->renderQuads2(m_pVertexBuffer.get(), 0, queued / 4, 0);
    }

    // Draws the queue without touching the texture, so the caller must have set it on the device.
    // Unlike in Flush, the queue is emptied only after drawing, and a failed copy leaves it in
    // place.
    void CEmberParticleLibrary::DrawQueue(bool bDiscard)
    {
        const int32_t queued = m_nQueuedVertices;
        if (queued <= 0 || !m_pVertexBuffer || !m_pDevice)
            return;
        const int32_t result = m_pVertexBuffer->setData(m_pStagingVertices.get(), 0, queued * GetVertexSize(), bDiscard);
        if (result < 0)
            throw CEmberGraphicsException(result, "Can't copy data to particles vertex buffer");
        m_pDevice->renderQuads2(m_pVertexBuffer.get(), 0, queued / 4, 0);
        m_nQueuedVertices = 0;
    }

    // Reads from wherever the stream stands and does not require it to end with the effect data.
    // The stream is not closed here.
    IEmberFile* CEmberParticleLibrary::LoadEmberFile(IEmberFileIO* pFile)
    {
        if (!pFile)
            throw CEmberException("Unable to open .ember file '%s'", "");
        CEmberFileIO io(pFile);
        auto file = std::make_unique<CEmberFile>(this);
        try
        {
            file->Read(io);
        }
        catch (const Engine::CException& e)
        {
            // Callers thus need to handle only the library's own exception type. The text goes
            // through "%s" so that a percent sign in it is not taken as a format.
            throw CEmberException("%s", e.GetMessage());
        }
        return file.release();
    }

    IEmberFile* CEmberParticleLibrary::LoadEmberFile(const char* pFileName)
    {
        const char* name = pFileName ? pFileName : "";
        Engine::CFile disk;
        if (!pFileName || !disk.Open(pFileName))
            throw CEmberException("Unable to open .ember file '%s'", name);
        // Held by a smart pointer until loading has succeeded, so an exception from Read or the
        // check below frees the half-read file. Afterwards the caller receives the bare pointer.
        auto file = std::make_unique<CEmberFile>(this);
        file->Read(disk);
        // Bytes left over after the last field mean that the contents were not understood as
        // written, so the file is refused.
        if (disk.Tell() != disk.GetSize())
            throw CEmberException("Invalid or corrupted .ember file '%s'", name);
        return file.release();
    }
}
