// GL textures in the five pixel formats and GL buffers that follow their CPU copies.
#include "globjects.h"

#include "gldeviceimpl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine
{
    namespace
    {
        // Upload layout of each format: GL reads the little-endian 16- and 32-bit words as
        // they are, so no pixel is converted by hand.
        struct sGLPixelLayout
        {
            GLenum internalFormat;
            GLenum format;
            GLenum type;
        };

        sGLPixelLayout pixelLayout(eFormat format)
        {
            switch (format)
            {
            // GL_UNSIGNED_SHORT_5_6_5 takes its first component, red, from the top bits, so plain
            // GL_RGB order fits. The _REV types below start from the lowest bits and so pair with
            // GL_BGRA: blue lowest, alpha highest.
            case eFormat::kR5G6B5: return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
            case eFormat::kA1R5G5B5: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
            case eFormat::kA4R4G4B4: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
            case eFormat::kX8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE}; // GL_RGB8 reads alpha as 1
            default: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
            }
        }

        cGLDevice* glDevice(cDeviceBase* device) { return static_cast<cGLDevice*>(device); }

        // True when every pixel of the A8R8G8B8 words is a grey (red, green and blue equal),
        // whatever its alpha.
        bool allGrey(const uint8_t* pixels, size_t count)
        {
            // The pixels are walked as one run, so the rows must have no padding. The walk ends at
            // the first coloured pixel; a count of 0 gives true.
            for (size_t i = 0; i < count; ++i)
            {
                const uint8_t* p = pixels + i * 4; // blue, green, red, alpha in memory
                if (p[0] != p[1] || p[1] != p[2])
                    return false;
            }
            return true;
        }

        // Samples of a two-channel texture as (r, r, r, g), or of any other as they are stored.
        void setSwizzle(bool greyWithAlpha)
        {
            // The swizzle belongs to the texture now bound to GL_TEXTURE_2D, so the caller must
            // bind first. It changes what shaders sample, not what glGetTexImage returns.
            const GLint grey[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
            const GLint plain[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, greyWithAlpha ? grey : plain);
        }
    }

    // ---- Buffer mirror ----

    cGLBufferMirror::cGLBufferMirror(uint32_t size) : m_size(size)
    {
        glGenBuffers(1, &m_name);
        orphan();
        // New storage has undefined contents, so the whole buffer starts as pending and draws
        // upload the parts they read.
        m_pending.push_back({0, size});
    }

    cGLBufferMirror::~cGLBufferMirror()
    {
        if (m_name)
            glDeleteBuffers(1, &m_name);
    }

    void cGLBufferMirror::orphan()
    {
        // Fresh storage: draws already queued keep reading the old one, nobody waits.
        if (!m_name)
            return;
        // No draw reads through the copy-write binding, so using it for uploads leaves the vertex
        // and index buffer bindings alone.
        glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
        glBufferData(GL_COPY_WRITE_BUFFER, m_size, nullptr, GL_DYNAMIC_DRAW);
        m_read = {};
    }

    void cGLBufferMirror::changed(const sByteRange& range)
    {
        if (range.empty())
            return;
        // m_read is one span over all prepared ranges, gaps included. After draws of bytes 0 to
        // 100 and 900 to 1000 it is 0 to 1000, so a change at 500 also takes fresh storage,
        // although no draw read it.
        if (!m_read.empty() && range.begin < m_read.end && m_read.begin < range.end)
        {
            orphan();
            // The new storage lacks the unchanged bytes too, so everything has to be uploaded
            // again.
            m_pending.assign(1, {0, m_size});
            return;
        }
        // Merge into the sorted list of disjoint ranges.
        sByteRange merged = range;
        std::vector<sByteRange> result;
        result.reserve(m_pending.size() + 1);
        bool placed = false;
        for (const sByteRange& r : m_pending)
        {
            // Strict comparisons here and below make touching ranges join: 0 to 16 and 16 to 32
            // become 0 to 32, sent in one upload.
            if (r.end < merged.begin)
                result.push_back(r);
            else if (merged.end < r.begin)
            {
                if (!placed)
                {
                    result.push_back(merged);
                    placed = true;
                }
                result.push_back(r);
            }
            else
            {
                merged.begin = std::min(merged.begin, r.begin);
                merged.end = std::max(merged.end, r.end);
            }
        }
        if (!placed)
            result.push_back(merged);
        std::sort(result.begin(), result.end(), [](const sByteRange& a, const sByteRange& b) { return a.begin < b.begin; });
        m_pending.swap(result);
    }

    void cGLBufferMirror::prepare(const sByteRange& range, const uint8_t* bytes)
    {
        if (range.empty())
            return;
        // Grown before the early return below: the coming draw reads these bytes even when none
        // needs uploading, and changed() has to know that.
        m_read = m_read.empty() ? range : sByteRange{std::min(m_read.begin, range.begin), std::max(m_read.end, range.end)};
        if (m_pending.empty())
            return;
        std::vector<sByteRange> left;
        for (const sByteRange& r : m_pending)
        {
            // Only the overlap is uploaded. With 0 to 1000 pending and 200 to 300 asked for, 100
            // bytes go up, and 0 to 200 and 300 to 1000 stay pending.
            const uint32_t begin = std::max(r.begin, range.begin);
            const uint32_t end = std::min(r.end, range.end);
            if (begin >= end)
            {
                left.push_back(r);
                continue;
            }
            // Nothing queued reads a pending range, so writing it without waiting is safe.
            glBindBuffer(GL_COPY_WRITE_BUFFER, m_name);
            void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, begin, end - begin,
                                            GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
            if (target)
            {
                // bytes points at the start of the whole copy, not of the range, so one offset
                // serves both source and buffer.
                std::memcpy(target, bytes + begin, end - begin);
                glUnmapBuffer(GL_COPY_WRITE_BUFFER);
            }
            else
            {
                glBufferSubData(GL_COPY_WRITE_BUFFER, begin, end - begin, bytes + begin);
            }
            if (r.begin < begin)
                left.push_back({r.begin, begin});
            if (end < r.end)
                left.push_back({end, r.end});
        }
        m_pending.swap(left);
    }

    // ---- Textures ----

    cGLTexture::cGLTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format)
        : cStoredTexture(std::move(link), width, height, format)
    {
    }

    cGLTexture::cGLTexture(std::shared_ptr<sDeviceLink> link, uint32_t width, uint32_t height, eFormat format, std::vector<uint8_t>&& pixels)
        : cStoredTexture(std::move(link), width, height, format, std::move(pixels)), m_madeWithPixels(true)
    {
    }

    cGLTexture::~cGLTexture()
    {
        const bool deviceAlive = m_link->device != nullptr;
        detach();
        if (deviceAlive && m_name)
            glDeleteTextures(1, &m_name);
    }

    eDeviceResult cGLTexture::create()
    {
        const sGLPixelLayout layout = pixelLayout(m_store.format());
        // Clears older error flags so that the check below reports this texture's own. The limit
        // of 8 ends the loop on a context that keeps returning errors.
        for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
        {
        }
        glGenTextures(1, &m_name);
        glDevice(owner())->bindTextureForUpload(m_name);
        // Only level 0 is uploaded. With the default maximum level, a filter that uses mipmaps
        // would treat the texture as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Only a texture made with its pixels is tested for grey; any other keeps its format's
        // layout, so later changes can go up by rectangle.
        if (m_madeWithPixels)
            uploadWhole();
        else
            glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, m_store.width(), m_store.height(), 0, layout.format, layout.type,
                         m_store.pixels());
        if (glGetError() != GL_NO_ERROR)
            return eDeviceResult::kOutOfVideoMemory;
        if (m_madeWithPixels)
            m_store.releasePixels();
        return eDeviceResult::kOk;
    }

    void cGLTexture::uploadWhole()
    {
        const uint32_t width = m_store.width();
        const uint32_t height = m_store.height();
        const size_t count = size_t(width) * height;
        const uint8_t* pixels = m_store.pixels();
        // The pitch test proves that the rows are packed, as allGrey() and the loop below assume.
        // Null pixels count as not grey.
        const bool grey = pixels && m_store.format() == eFormat::kA8R8G8B8 && m_store.pitch() == width * 4 && allGrey(pixels, count);
        if (grey)
        {
            std::vector<uint8_t> greyAndAlpha(count * 2);
            for (size_t i = 0; i < count; ++i)
            {
                greyAndAlpha[i * 2] = pixels[i * 4];
                greyAndAlpha[i * 2 + 1] = pixels[i * 4 + 3];
            }
            // Rows of two-byte pixels are packed here: a width of 3 makes 6 bytes, which an
            // alignment of 4 would read as 8. The 4 is restored for the other uploads.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, greyAndAlpha.data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        }
        else
        {
            const sGLPixelLayout layout = pixelLayout(m_store.format());
            glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, width, height, 0, layout.format, layout.type, pixels);
        }
        // A new texture already has the plain swizzle, so it is set only for grey or when a grey
        // texture turns coloured. That needs the old flag, which is overwritten afterwards.
        if (grey || m_greyWithAlpha)
            setSwizzle(grey);
        m_greyWithAlpha = grey;
    }

    void cGLTexture::onPixelsChanged(const sDeviceRect& rect)
    {
        if (m_greyWithAlpha)
        {
            // The store holds every pixel (read back at the lock): still all grey, or not.
            glDevice(owner())->bindTextureForUpload(m_name);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            uploadWhole();
            return;
        }
        const sGLPixelLayout layout = pixelLayout(m_store.format());
        const uint32_t bytesPerPixel = formatBytesPerPixel(m_store.format());
        glDevice(owner())->bindTextureForUpload(m_name);
        // With the row length set, GL steps over whole rows of the store but takes only the
        // rectangle's columns. At a pitch of 1024 and 4 bytes per pixel, top 2 and left 10 start
        // at byte 2088.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(m_store.width()));
        const uint8_t* first = m_store.pixels() + static_cast<size_t>(rect.top) * m_store.pitch() + static_cast<size_t>(rect.left) * bytesPerPixel;
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, layout.format, layout.type, first);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    void cGLTexture::readPixelsBack()
    {
        uint8_t* pixels = m_store.pixelsToFill();
        if (!m_name || !pixels)
            return;
        const sGLPixelLayout layout = pixelLayout(m_store.format());
        glDevice(owner())->bindTextureForUpload(m_name);
        // Rows must land without padding: an alignment of 4 would spread a row of three 16-bit
        // pixels over 8 bytes instead of 6.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (m_greyWithAlpha)
        {
            // The grey and alpha bytes land in the first half and spread, from the end, into
            // words (a word's bytes lie past the pairs still to be read).
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RG, GL_UNSIGNED_BYTE, pixels);
            for (size_t i = size_t(m_store.width()) * m_store.height(); i-- > 0;)
            {
                // Both bytes are read before the word is written, which matters at pixel 0, where
                // pair and word overlap. Grey 0x80 with alpha 0xFF gives 0xFF808080.
                const uint32_t grey = pixels[i * 2];
                const uint32_t word = (uint32_t(pixels[i * 2 + 1]) << 24) | (grey << 16) | (grey << 8) | grey;
                std::memcpy(pixels + i * 4, &word, 4);
            }
        }
        else
            glGetTexImage(GL_TEXTURE_2D, 0, layout.format, layout.type, pixels);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }

    // ---- Buffers ----

    cGLVertexBuffer::cGLVertexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage, uint32_t format)
        : cStoredVertexBuffer(std::move(link), size, usage, format), m_mirror(size)
    {
    }

    cGLVertexBuffer::~cGLVertexBuffer()
    {
        // m_mirror is destroyed after this body, so abandon() still comes in time to stop it from
        // deleting a name whose context is gone.
        const bool deviceAlive = m_link->device != nullptr;
        detach();
        if (!deviceAlive)
            m_mirror.abandon();
    }

    // The flag is ignored: fresh storage depends on which bytes draws have read, not on whether
    // the caller discarded the contents.
    void cGLVertexBuffer::onBytesChanged(const sByteRange& range, bool) { m_mirror.changed(range); }

    cGLIndexBuffer::cGLIndexBuffer(std::shared_ptr<sDeviceLink> link, uint32_t size, uint32_t usage)
        : cStoredIndexBuffer(std::move(link), size, usage), m_mirror(size)
    {
    }

    cGLIndexBuffer::~cGLIndexBuffer()
    {
        const bool deviceAlive = m_link->device != nullptr;
        detach();
        if (!deviceAlive)
            m_mirror.abandon();
    }

    void cGLIndexBuffer::onBytesChanged(const sByteRange& range, bool) { m_mirror.changed(range); }
}
