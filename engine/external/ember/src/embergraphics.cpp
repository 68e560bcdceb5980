// The bodies the device interface carries: the first-generation buffer and draw, which a device
// may leave out, and the adaptor that offers a first-generation buffer as a second-generation one.
#include "ember/embergraphics.h"

#include "ember/emberassert.h"

#include <cstring>
#include <new>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        // Copies into the locked first-generation buffer. The offset and size are in bytes, and
        // the range must fit the buffer since it is not checked here. The discard flag is ignored,
        // because lock() takes no such hint. A failed lock leaves the contents untouched, and
        // otherwise the result is that of unlock().
        int32_t CVertexBuffer2Adaptor::setData(const void* pSource, int32_t nOffset, int32_t nBytes, bool)
        {
            const int32_t locked = m_pBuffer->lock();
            if (locked != 0)
                return locked;
            std::memcpy(static_cast<uint8_t*>(m_pBuffer->getData()) + nOffset, pSource, static_cast<size_t>(nBytes));
            return m_pBuffer->unlock();
        }

        int32_t IDevice::createVertexBuffer(IVertexBuffer**, int32_t, int32_t, uint32_t, uint32_t)
        {
            EMBER_ASSERT(0 && "You must implement CreateVertexBuffer method");
            return -1;
        }

        // Wraps the buffer from createVertexBuffer in an adaptor, so a device that implements only
        // the first generation still works. Callers must test the pointer as well as the result:
        // when the adaptor cannot be allocated the buffer is deleted and 0 is returned with a null
        // pointer, which CEmberParticleLibrary::Init checks for.
        int32_t IDevice::createVertexBuffer2(IVertexBuffer2** ppBuffer, int32_t nVertices, int32_t nVertexSize,
                                             uint32_t nFormat, uint32_t nUsage)
        {
            IVertexBuffer* buffer = nullptr;
            const int32_t result = createVertexBuffer(&buffer, nVertices, nVertexSize, nFormat, nUsage);
            if (result != 0)
                return result;
            *ppBuffer = new (std::nothrow) CVertexBuffer2Adaptor(buffer);
            if (!*ppBuffer)
                delete buffer;
            return 0;
        }

        int32_t IDevice::renderQuads(IVertexBuffer*, int32_t, int32_t, uint32_t)
        {
            EMBER_ASSERT(0 && "You must implement RenderQuads method");
            return -1;
        }

        int32_t IDevice::renderQuads2(IVertexBuffer2* pBuffer, int32_t nFirstQuad, int32_t nQuads, uint32_t nFlags)
        {
            // Only adaptors can be unwrapped to a first-generation buffer, so a device that
            // returns its own IVertexBuffer2 type must override this method too.
            auto* adaptor = dynamic_cast<CVertexBuffer2Adaptor*>(pBuffer);
            if (!adaptor)
                return -1;
            return renderQuads(adaptor->GetBuffer(), nFirstQuad, nQuads, nFlags);
        }
    }
}
