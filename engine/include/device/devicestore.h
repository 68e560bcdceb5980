// CPU copies of device objects: the pixels of a texture and the bytes of a buffer, with the
// lock rules both device backends share. The GL backend uploads from these copies.
#pragma once

#include "device/device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    class cDeviceBase;

    // Ties objects to the device that made them; the device clears it when it goes away.
    struct sDeviceLink
    {
        cDeviceBase* device = nullptr;
    };

    // A byte range [begin, end).
    struct sByteRange
    {
        uint32_t begin = 0;
        uint32_t end = 0;

        // True when the range holds no byte.
        bool empty() const { return begin >= end; }
    };

    // The pixels of a one-level texture, tightly packed rows from the top.
    class cTextureStore
    {
    public:
        // Zeroed pixels of the size and format.
        cTextureStore(uint32_t width, uint32_t height, eFormat format);
        // Takes the pixels' storage as its own (rows without gaps; pixels is left empty).
        cTextureStore(uint32_t width, uint32_t height, eFormat format, std::vector<uint8_t>&& pixels);
        ~cTextureStore();
        cTextureStore(const cTextureStore&) = delete;
        cTextureStore& operator=(const cTextureStore&) = delete;

        // The lock rules: level 0 only, a rectangle inside the texture, one lock at a time.
        eDeviceResult lock(uint32_t level, sLockedRect& locked, const sDeviceRect* rect, uint32_t flags);
        // Ends the lock; changed gets the rectangle that may have been written (empty after a
        // read-only lock).
        eDeviceResult unlock(uint32_t level, sDeviceRect& changed);

        // Size in pixels, pixel format, bytes per row.
        uint32_t width() const { return m_width; }
        uint32_t height() const { return m_height; }
        eFormat format() const { return m_format; }
        uint32_t pitch() const { return m_pitch; }
        // The pixels, row after row; null while released.
        const uint8_t* pixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
        // Writable pixels of a held copy (for a backend filling it back), null while released.
        uint8_t* pixelsToFill() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
        // True while the copy holds the pixels (always, unless released).
        bool holdsPixels() const { return !m_pixels.empty() || m_pitch == 0 || m_height == 0; }
        // Frees the copy (a backend that keeps the pixels elsewhere); outside a lock only.
        void releasePixels();
        // Zeroed pixels again after a release.
        void holdPixels();
        // Bytes held by every texture copy of the process.
        static uint64_t heldBytes();
        // True between lock and unlock.
        bool isLocked() const { return m_locked; }

    private:
        uint32_t m_width;
        uint32_t m_height;
        eFormat m_format;
        uint32_t m_pitch;
        std::vector<uint8_t> m_pixels;
        bool m_locked = false;
        bool m_readOnly = false;
        sDeviceRect m_lockRect;
    };

    // The bytes of a vertex or index buffer.
    class cBufferStore
    {
    public:
        // Size zero bytes.
        explicit cBufferStore(uint32_t size);

        // The lock rules: a range inside the buffer (size 0: to the end), one lock at a time.
        eDeviceResult lock(uint32_t offset, uint32_t size, void*& data, bool discard);
        // Ends the lock; written gets the locked range, discarded whether the lock discarded.
        eDeviceResult unlock(sByteRange& written, bool& discarded);

        // Size in bytes, and the bytes.
        uint32_t size() const { return static_cast<uint32_t>(m_bytes.size()); }
        const uint8_t* bytes() const { return m_bytes.data(); }
        // True between lock and unlock.
        bool isLocked() const { return m_locked; }

    private:
        std::vector<uint8_t> m_bytes;
        bool m_locked = false;
        bool m_discard = false;
        sByteRange m_lockRange;
    };

    // Texture base of both backends: the store, the link, and a hook for the backend.
    class cStoredTexture : public iTexture
    {
    public:
        // A texture of the device behind the link.
        cStoredTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format);
        // The same holding the given pixels, whose storage it takes (see cTextureStore).
        cStoredTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format, std::vector<uint8_t>&& pixels);
        ~cStoredTexture() override;

        // The lock rules of cTextureStore; an unlock tells the backend what changed.
        eDeviceResult lockRect(uint32_t level, sLockedRect& locked, const sDeviceRect* rect, uint32_t flags) override;
        eDeviceResult unlockRect(uint32_t level) override;
        // The iTexture answers, from the store.
        uint32_t getWidth() const override { return m_store.width(); }
        uint32_t getHeight() const override { return m_store.height(); }
        eFormat getFormat() const override { return m_store.format(); }
        uint32_t getLevelCount() const override { return 1; }

        // The pixels as the last unlock left them.
        const cTextureStore& store() const { return m_store; }
        // The device this texture belongs to, or null when it is gone.
        cDeviceBase* owner() const { return m_link->device; }

    protected:
        // Called after an unlock that may have changed the rectangle.
        virtual void onPixelsChanged(const sDeviceRect&) {}
        // True when the backend keeps the pixels itself: the copy is released after each unlock
        // and filled back by readPixelsBack before the next lock.
        virtual bool keepsPixels() const { return false; }
        // Fills the held (zeroed) copy from the backend's pixels.
        virtual void readPixelsBack() {}

        // Backends call this first in their destructor, while their own members still exist.
        void detach();

        std::shared_ptr<sDeviceLink> m_link;
        cTextureStore m_store;

    private:
        bool m_detached = false;
    };

    // Vertex- and index-buffer base of both backends: the bytes, their lock rules and the link.
    template <class tInterface>
    class cStoredBuffer : public tInterface
    {
    public:
        // The lock rules of cBufferStore; an unlock tells the backend what changed.
        eDeviceResult lock(uint32_t offset, uint32_t size, void*& data, bool discard = false) override;
        eDeviceResult unlock() override;
        // Size in bytes.
        uint32_t getSize() const override { return m_store.size(); }

        // The bytes as the last unlock left them.
        const cBufferStore& store() const { return m_store; }
        // The usage bits given at creation.
        uint32_t usage() const { return m_usage; }
        // The device this buffer belongs to, or null when it is gone.
        cDeviceBase* owner() const { return m_link->device; }

    protected:
        // A buffer of the device behind the link.
        cStoredBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage);

        virtual void onBytesChanged(const sByteRange&, bool) {}
        // Backends call this first in their destructor, while their own members still exist.
        void detach();
        // Takes the buffer out of the device's state (its vertex stream or its indices).
        virtual void forgetOnDevice(cDeviceBase& device) = 0;

        std::shared_ptr<sDeviceLink> m_link;
        cBufferStore m_store;
        uint32_t m_usage;

    private:
        bool m_detached = false;
    };

    class cStoredVertexBuffer : public cStoredBuffer<iVertexBuffer>
    {
    public:
        // A vertex buffer of the device behind the link.
        cStoredVertexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage, uint32_t format);
        ~cStoredVertexBuffer() override;

        // The vertex format given at creation.
        uint32_t getFormat() const override { return m_format; }

    protected:
        void forgetOnDevice(cDeviceBase& device) override;

    private:
        uint32_t m_format;
    };

    class cStoredIndexBuffer : public cStoredBuffer<iIndexBuffer>
    {
    public:
        // An index buffer of the device behind the link.
        cStoredIndexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage);
        ~cStoredIndexBuffer() override;

        // The 16-bit indices as the last unlock left them.
        const uint16_t* indices() const { return reinterpret_cast<const uint16_t*>(m_store.bytes()); }

    protected:
        void forgetOnDevice(cDeviceBase& device) override;
    };
}
