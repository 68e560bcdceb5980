// Lock rules of texture and buffer copies, and the link that unsets destroyed objects.
#include "device/devicestore.h"

#include "device/devicebase.h"

#include <atomic>
#include <cstring>

namespace Engine
{
    // ---- Textures ----

    namespace
    {
        // Running total of the bytes held by the texture stores: a change in a store's m_pixels
        // size is matched here by the same number of bytes. It is atomic so that stores changed on
        // different threads lose no count.
        std::atomic<uint64_t> s_heldTextureBytes{0};
    }

    cTextureStore::cTextureStore(uint32_t width, uint32_t height, eFormat format)
        : m_width(width), m_height(height), m_format(format), m_pitch(width * formatBytesPerPixel(format)),
          m_pixels(static_cast<size_t>(m_pitch) * height, 0)
    {
        s_heldTextureBytes += m_pixels.size();
    }

    // Takes over the caller's allocation instead of copying it. The resize then forces the size to
    // pitch times height: a shorter vector is padded with zeros, a longer one is cut. With 4 bytes
    // per pixel, a 64 by 32 texture has a pitch of 256 and ends with 8192 bytes.
    cTextureStore::cTextureStore(uint32_t width, uint32_t height, eFormat format, std::vector<uint8_t>&& pixels)
        : m_width(width), m_height(height), m_format(format), m_pitch(width * formatBytesPerPixel(format)),
          m_pixels(std::move(pixels))
    {
        m_pixels.resize(static_cast<size_t>(m_pitch) * height, 0);
        pixels.clear();
        s_heldTextureBytes += m_pixels.size();
    }

    // After releasePixels the vector is empty, so this subtracts 0 and the bytes are not taken off
    // twice.
    cTextureStore::~cTextureStore() { s_heldTextureBytes -= m_pixels.size(); }

    // Does nothing during a lock, because the caller then holds a pointer into m_pixels that
    // freeing would leave dangling.
    void cTextureStore::releasePixels()
    {
        if (m_locked)
            return;
        // The size must be read before the swap, which leaves m_pixels empty.
        s_heldTextureBytes -= m_pixels.size();
        // Swapping with a temporary gives the memory back; clear() would keep the capacity
        // allocated.
        std::vector<uint8_t>().swap(m_pixels);
    }

    // Brings the copy back as zeros, not with its former contents. A caller that needs those must
    // fill it afterwards, as lockRect does through readPixelsBack.
    void cTextureStore::holdPixels()
    {
        if (!m_pixels.empty())
            return;
        m_pixels.assign(static_cast<size_t>(m_pitch) * m_height, 0);
        s_heldTextureBytes += m_pixels.size();
    }

    uint64_t cTextureStore::heldBytes() { return s_heldTextureBytes; }

    uint64_t deviceTextureCopyBytes() { return cTextureStore::heldBytes(); }

    // Level 0 is the one level there is, and one lock can be open at a time. A refused call leaves
    // both the store and the output as they were. Released pixels are not brought back here, so
    // holdPixels has to come first.
    eDeviceResult cTextureStore::lock(uint32_t level, sLockedRect& locked, const sDeviceRect* rect, uint32_t flags)
    {
        if (level != 0 || m_locked)
            return eDeviceResult::kInvalidCall;
        sDeviceRect area{0, 0, static_cast<int32_t>(m_width), static_cast<int32_t>(m_height)};
        if (rect)
        {
            // Empty and inverted rectangles are refused too. The right and bottom edges are
            // exclusive, so right may equal the width.
            if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
                rect->right > area.right || rect->bottom > area.bottom)
                return eDeviceResult::kInvalidCall;
            area = *rect;
        }
        m_locked = true;
        m_readOnly = (flags & kLockReadOnly) != 0;
        m_lockRect = area;
        locked.pitch = static_cast<int32_t>(m_pitch);
        // The pointer goes to the rectangle's first pixel while the pitch stays that of the whole
        // texture. With a pitch of 256 and 4 bytes per pixel, left 2 and top 3 give 3 * 256 + 2 *
        // 4 = 776 bytes.
        locked.bits = m_pixels.data() + static_cast<size_t>(area.top) * m_pitch +
                      static_cast<size_t>(area.left) * formatBytesPerPixel(m_format);
        return eDeviceResult::kOk;
    }

    eDeviceResult cTextureStore::unlock(uint32_t level, sDeviceRect& changed)
    {
        if (level != 0 || !m_locked)
            return eDeviceResult::kInvalidCall;
        m_locked = false;
        // A read-only lock reports an empty rectangle, which unlockRect takes as nothing changed.
        changed = m_readOnly ? sDeviceRect{} : m_lockRect;
        return eDeviceResult::kOk;
    }

    // ---- Buffers ----

    cBufferStore::cBufferStore(uint32_t size) : m_bytes(size, 0) {}

    // A size of 0 means from the offset to the end of the buffer. The data pointer is null after
    // any refused call.
    eDeviceResult cBufferStore::lock(uint32_t offset, uint32_t size, void*& data, bool discard)
    {
        data = nullptr;
        const uint64_t total = m_bytes.size();
        // The offset has to be checked before total - offset is computed, or that unsigned
        // subtraction could wrap. An offset equal to the total passes and, with size 0, locks an
        // empty range.
        if (m_locked || offset > total)
            return eDeviceResult::kInvalidCall;
        const uint64_t length = size == 0 ? total - offset : size;
        // The sum is taken in 64 bits. In 32 bits, offset 16 plus size 4294967288 would wrap to 8
        // and pass the test.
        if (offset + length > total)
            return eDeviceResult::kInvalidCall;
        m_locked = true;
        m_discard = discard;
        // Kept as start and exclusive end: offset 100 with size 50 becomes 100 to 150.
        m_lockRange = {offset, static_cast<uint32_t>(offset + length)};
        data = m_bytes.data() + offset;
        return eDeviceResult::kOk;
    }

    eDeviceResult cBufferStore::unlock(sByteRange& written, bool& discarded)
    {
        if (!m_locked)
            return eDeviceResult::kInvalidCall;
        m_locked = false;
        written = m_lockRange;
        discarded = m_discard;
        return eDeviceResult::kOk;
    }

    // ---- Device objects ----

    cStoredTexture::cStoredTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format)
        : m_link(std::move(link)), m_store(width, height, format)
    {
    }

    cStoredTexture::cStoredTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format,
                                   std::vector<uint8_t>&& pixels)
        : m_link(std::move(link)), m_store(width, height, format, std::move(pixels))
    {
    }

    cStoredTexture::~cStoredTexture() { detach(); }

    // Takes the texture off the device's books once. The flag is set before the call, so a second
    // detach, such as the destructor's after an explicit one, returns at once. With no device in
    // the link there is nobody to tell.
    void cStoredTexture::detach()
    {
        if (m_detached)
            return;
        m_detached = true;
        if (m_link->device)
            m_link->device->forgetTexture(this);
    }

    eDeviceResult cStoredTexture::lockRect(uint32_t level, sLockedRect& locked, const sDeviceRect* rect, uint32_t flags)
    {
        // A copy given up by an earlier unlock is rebuilt before locking: first zeroed storage,
        // then the device's pixels read into it. Without a device the zeros stay.
        if (!m_store.isLocked() && !m_store.holdsPixels())
        {
            m_store.holdPixels();
            if (m_link->device)
                readPixelsBack();
        }
        return m_store.lock(level, locked, rect, flags);
    }

    eDeviceResult cStoredTexture::unlockRect(uint32_t level)
    {
        sDeviceRect changed;
        const eDeviceResult result = m_store.unlock(level, changed);
        // The change is reported before the release below, while the store still holds the pixels
        // that were written.
        if (succeeded(result) && changed.right > changed.left && m_link->device)
            onPixelsChanged(changed);
        // This applies after read-only locks too, since their pixels may have been read back just
        // for the lock.
        if (succeeded(result) && m_link->device && keepsPixels())
            m_store.releasePixels();
        return result;
    }

    template <class tInterface>
    cStoredBuffer<tInterface>::cStoredBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage)
        : m_link(std::move(link)), m_store(size), m_usage(usage)
    {
    }

    template <class tInterface>
    void cStoredBuffer<tInterface>::detach()
    {
        if (m_detached)
            return;
        m_detached = true;
        if (m_link->device)
            forgetOnDevice(*m_link->device);
    }

    template <class tInterface>
    eDeviceResult cStoredBuffer<tInterface>::lock(uint32_t offset, uint32_t size, void*& data, bool discard)
    {
        return m_store.lock(offset, size, data, discard);
    }

    template <class tInterface>
    eDeviceResult cStoredBuffer<tInterface>::unlock()
    {
        sByteRange written;
        bool discarded = false;
        const eDeviceResult result = m_store.unlock(written, discarded);
        // Reported after the store has left its locked state, and only if there was a lock to end.
        if (succeeded(result) && m_link->device)
            onBytesChanged(written, discarded);
        return result;
    }

    // The template's members are defined in this source file, so the two versions in use must be
    // instantiated here for other sources to link against them.
    template class cStoredBuffer<iVertexBuffer>;
    template class cStoredBuffer<iIndexBuffer>;

    cStoredVertexBuffer::cStoredVertexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage, uint32_t format)
        : cStoredBuffer(std::move(link), size, usage), m_format(format)
    {
    }

    // The call belongs in this destructor and not in the template's: by the time a base destructor
    // runs, forgetOnDevice no longer reaches this class's override.
    cStoredVertexBuffer::~cStoredVertexBuffer() { detach(); }

    void cStoredVertexBuffer::forgetOnDevice(cDeviceBase& device) { device.forgetVertexBuffer(this); }

    cStoredIndexBuffer::cStoredIndexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage)
        : cStoredBuffer(std::move(link), size, usage)
    {
    }

    cStoredIndexBuffer::~cStoredIndexBuffer() { detach(); }

    void cStoredIndexBuffer::forgetOnDevice(cDeviceBase& device) { device.forgetIndexBuffer(this); }
}
