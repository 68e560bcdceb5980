// Textures and buffers of the GL device: CPU copies that reach GL on unlock (textures) or
// just before a draw reads them (buffers), so bytes no draw reads are never uploaded.
#pragma once

#include "device/devicestore.h"

#include <epoxy/gl.h>

#include <vector>

namespace Engine
{
    // A GL buffer that follows a CPU copy. Changed ranges wait until a draw needs them; a change
    // to bytes that draws may still read gives it fresh storage instead of waiting for them,
    // while a change elsewhere (a ring of vertices filled ahead of its draws) keeps it.
    class cGLBufferMirror
    {
    public:
        explicit cGLBufferMirror(uint32_t size);
        ~cGLBufferMirror();

        // The GL buffer name; 0 when it could not be made.
        GLuint name() const { return m_name; }
        // Records that the range of the copy changed.
        void changed(const sByteRange& range);
        // Uploads what of the range is out of date; the buffer counts as read afterwards.
        void prepare(const sByteRange& range, const uint8_t* bytes);
        // Forgets the GL buffer without deleting it (its context is gone).
        void abandon() { m_name = 0; }

    private:
        void orphan();

        GLuint m_name = 0;
        uint32_t m_size;
        std::vector<sByteRange> m_pending; // sorted, disjoint
        sByteRange m_read;                 // the bytes draws read since the storage was made
    };

    class cGLTexture : public cStoredTexture
    {
    public:
        cGLTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format);
        // Holding the given pixels from the start, whose storage it takes: create() uploads them and
        // lets the CPU copy go.
        cGLTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format, std::vector<uint8_t>&& pixels);
        ~cGLTexture() override;

        // Makes the GL texture; kOutOfVideoMemory when GL cannot.
        eDeviceResult create();
        GLuint name() const { return m_name; }

    protected:
        void onPixelsChanged(const sDeviceRect& rect) override;
        // GL holds the pixels: the CPU copy lives only from a lock to its unlock.
        bool keepsPixels() const override { return m_name != 0; }
        void readPixelsBack() override;

    private:
        // Uploads the store whole: as two channels, grey and alpha, when every pixel is a grey
        // (font pages: half the memory, the same samples), else in the format's layout.
        void uploadWhole();

        GLuint m_name = 0;
        bool m_madeWithPixels = false;
        bool m_greyWithAlpha = false; // kept as GL_RG8 read as (r, r, r, g)
    };

    class cGLVertexBuffer : public cStoredVertexBuffer
    {
    public:
        cGLVertexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage, uint32_t format);
        ~cGLVertexBuffer() override;

        cGLBufferMirror& mirror() { return m_mirror; }

    protected:
        void onBytesChanged(const sByteRange& range, bool discarded) override;

    private:
        cGLBufferMirror m_mirror;
    };

    class cGLIndexBuffer : public cStoredIndexBuffer
    {
    public:
        cGLIndexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage);
        ~cGLIndexBuffer() override;

        cGLBufferMirror& mirror() { return m_mirror; }

    protected:
        void onBytesChanged(const sByteRange& range, bool discarded) override;

    private:
        cGLBufferMirror m_mirror;
    };
}
