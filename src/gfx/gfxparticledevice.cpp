// The particle device: textures on the engine's drawing device; particle quads handed to the
// renderer's batches, or drawn from a ring buffer through the shared quad index buffer after them.
#include "gfx/gfxparticledevice.h"

#include "device/device.h"
#include "gfx/gfxrenderer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace EmberParticles
{
    namespace
    {
        int32_t code(::Engine::eDeviceResult result) { return ::Engine::resultCode(result); }

        // 16-bit indices reach vertex 65535: four vertices a quad.
        constexpr int32_t kMaxQuads = 16384;
    }

    // ---- Index buffer ----

    CIndexBuffer_D3D8::CIndexBuffer_D3D8(std::unique_ptr<::Engine::iIndexBuffer> buffer)
        : m_buffer(std::move(buffer)), m_size(m_buffer->getSize())
    {
    }

    CIndexBuffer_D3D8::~CIndexBuffer_D3D8() = default;

    // The pointer is stored only when the device accepts the lock, so after a failure getData
    // still answers what it did before.
    int32_t CIndexBuffer_D3D8::lock()
    {
        void* data = nullptr;
        const ::Engine::eDeviceResult result = m_buffer->lock(0, m_size, data);
        if (::Engine::succeeded(result))
            m_data = data;
        return code(result);
    }

    int32_t CIndexBuffer_D3D8::unlock()
    {
        const ::Engine::eDeviceResult result = m_buffer->unlock();
        if (::Engine::succeeded(result))
            m_data = nullptr;
        return code(result);
    }

    // ---- Vertex buffer ----

    CVertexBuffer_D3D8::CVertexBuffer_D3D8(std::unique_ptr<::Engine::iVertexBuffer> ring, uint32_t size, uint32_t flags,
                                           uint32_t vertexSize)
        : m_buffer(std::move(ring)), m_size(size), m_flags(flags), m_vertexSize(vertexSize)
    {
        // Counted in whole sprite vertices, so the storage is aligned for them.
        // createVertexBuffer2 passes no ring only when the vertex size equals that of
        // sSpriteVertex, so nothing is lost in the division.
        if (!m_buffer)
            m_memory.resize(size / sizeof(::Engine::sSpriteVertex));
    }

    CVertexBuffer_D3D8::~CVertexBuffer_D3D8() = default;

    int32_t CVertexBuffer_D3D8::setData(const void* source, int32_t offset, int32_t bytes, bool)
    {
        // The sum is taken in 64 bits, because offset + bytes could overflow an int32_t and slip
        // past the limit.
        if (offset < 0 || bytes < 0 || int64_t(offset) + bytes > int64_t(m_size))
            return code(::Engine::eDeviceResult::kInvalidCall);
        // An empty fill leaves before the ring logic, so even at offset 0 it does not start a new
        // window.
        if (bytes == 0)
            return 0;
        if (!m_buffer)
        {
            // A buffer in memory has no windows: each fill overwrites the same bytes in place.
            std::memcpy(reinterpret_cast<uint8_t*>(m_memory.data()) + offset, source, static_cast<size_t>(bytes));
            return 0;
        }
        const uint32_t ringSize = m_buffer->getSize();
        auto from = static_cast<uint32_t>(offset);
        auto count = static_cast<uint32_t>(bytes);
        // Only a fill from 0 moves the window. A fill from a later offset adds to the current one,
        // so the parts of one batch must begin with the part at 0.
        if (from == 0)
        {
            // A new window after everything written, whole vertices apart; back to the start
            // when the window would not fit.
            const uint32_t start = (m_written + m_vertexSize - 1) / m_vertexSize * m_vertexSize;
            // The start is rounded up to a whole vertex because getFirstVertex divides by the
            // vertex size. With 24-byte vertices, a window of 2400 bytes and a ring of 9600, 100
            // bytes written give a start of 120. After 9600 bytes written, the next window would
            // end at 12000, so it goes back to 0.
            m_windowStart = start + m_size <= ringSize ? start : 0;
            if (m_windowStart == 0)
                m_written = 0;
        }
        void* data = nullptr;
        // Only the bytes being replaced are mapped, at their place in the ring and not in the
        // window.
        const ::Engine::eDeviceResult locked = m_buffer->lock(m_windowStart + from, count, data, false);
        if (::Engine::failed(locked))
            return code(locked);
        std::memcpy(data, source, count);
        const ::Engine::eDeviceResult unlocked = m_buffer->unlock();
        // The mark only grows within a pass through the ring. Rewriting an early part of the
        // window must not pull it back, or the next window would overlap vertices already written.
        m_written = std::max(m_written, m_windowStart + from + count);
        return ::Engine::failed(unlocked) ? code(unlocked) : 0;
    }

    // ---- Texture ----

    CTexture_D3D8::CTexture_D3D8(std::unique_ptr<::Engine::iTexture> texture) : m_texture(std::move(texture)) {}

    CTexture_D3D8::~CTexture_D3D8() = default;

    // ---- Device ----

    CGraphicsDevice_D3D8::CGraphicsDevice_D3D8(::Engine::iDevice* device, int32_t quadCapacity) : m_device(device)
    {
        createQuadIndexBuffer(quadCapacity);
    }

    CGraphicsDevice_D3D8::~CGraphicsDevice_D3D8() = default;

    // Fills the one index buffer that all ring draws share. The pattern is the same for every
    // quad, so it is written once here and renderQuads2 only shifts the base vertex. Each failure
    // throws, which ends the constructor, so a finished device has its indices.
    void CGraphicsDevice_D3D8::createQuadIndexBuffer(int32_t quadCapacity)
    {
        // At the limit of 16384 quads the last one uses vertices 65532 to 65535, the highest a
        // 16-bit index can name.
        if (quadCapacity <= 0 || quadCapacity > kMaxQuads)
            throw CEmberGraphicsException(code(::Engine::eDeviceResult::kInvalidCall), "Can't create quad index buffer");
        EmberGraphics::IIndexBuffer* buffer = nullptr;
        const int32_t created = createIndexBuffer(&buffer, 0, 6 * quadCapacity, 0);
        if (created < 0 || !buffer)
            throw CEmberGraphicsException(created < 0 ? created : -1, "Can't create quad index buffer");
        // Owned from here on, so the throws below release the buffer.
        std::unique_ptr<EmberGraphics::IIndexBuffer> owned(buffer);
        // A buffer that cannot be mapped is as unusable as one never made.
        const int32_t locked = owned->lock();
        if (locked < 0 || !owned->getData())
            throw CEmberGraphicsException(locked < 0 ? locked : -1, "Can't create quad index buffer");
        auto* indices = static_cast<uint16_t*>(owned->getData());
        for (int32_t quad = 0; quad < quadCapacity; ++quad)
        {
            // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 has base 4 and
            // gets the indices 4, 6, 7 and 4, 5, 6, so the vertices of a quad must be stored in
            // order around its edge.
            const auto base = static_cast<uint16_t>(4 * quad);
            uint16_t* six = indices + 6 * quad;
            six[0] = base;
            six[1] = static_cast<uint16_t>(base + 2);
            six[2] = static_cast<uint16_t>(base + 3);
            six[3] = base;
            six[4] = static_cast<uint16_t>(base + 1);
            six[5] = static_cast<uint16_t>(base + 2);
        }
        owned->unlock();
        m_quadIndexBuffer = std::move(owned);
        // renderQuads2 refuses draws of more quads than this, since the indices end there.
        m_quadCapacity = quadCapacity;
    }

    // Translates the flags bit by bit; createVertexBuffer2 compares the result with the sprites'
    // format to choose between memory and a ring, and renderQuads2 sets it for the draw. A
    // transformed position wins when both position flags are set.
    uint32_t CGraphicsDevice_D3D8::vertexFormatOf(uint32_t flags)
    {
        uint32_t format = 0;
        if (flags & EmberGraphics::kVertexTransformed)
            format |= ::Engine::kVertexXYZRHW;
        else if (flags & EmberGraphics::kVertexPosition)
            format |= ::Engine::kVertexXYZ;
        if (flags & EmberGraphics::kVertexColor)
            format |= ::Engine::kVertexDiffuse;
        // These four tests add bits and do not exclude one another: 0x10000 together with 0x20000
        // gives 0x300, the same as 0x40000 alone. Set one of them at a time to get its own value.
        if (flags & 0x10000)
            format |= 0x100;
        if (flags & 0x20000)
            format |= 0x200;
        if (flags & 0x40000)
            format |= 0x300;
        if (flags & 0x80000)
            format |= 0x400;
        return format;
    }

    // Only remembered here; renderQuads2 passes it to the renderer with the quads.
    int32_t CGraphicsDevice_D3D8::setRenderState(int32_t state, int32_t value)
    {
        if (state == 0)
            m_alphaBlend = value != 0;
        return 0;
    }

    int32_t CGraphicsDevice_D3D8::setBlendFunc(int32_t source, int32_t destination)
    {
        using ::Engine::eBlend;
        // The library's code is the index, so the order of the entries matters. Codes 4 and 5 give
        // kSrcAlpha and kInvSrcAlpha, the pair the device starts with.
        static const eBlend kFactors[9] = {eBlend::kZero,        eBlend::kOne,      eBlend::kDestColor,
                                           eBlend::kInvDestColor, eBlend::kSrcAlpha, eBlend::kInvSrcAlpha,
                                           eBlend::kDestAlpha,   eBlend::kInvDestAlpha, eBlend::kSrcAlphaSat};
        // Both codes are checked before either is stored, so one bad code cannot leave half of a
        // new pair.
        if (source < 0 || source > 8 || destination < 0 || destination > 8)
            return 0;
        m_srcBlend = static_cast<uint32_t>(kFactors[source]);
        m_dstBlend = static_cast<uint32_t>(kFactors[destination]);
        return 0;
    }

    int32_t CGraphicsDevice_D3D8::createVertexBuffer2(EmberGraphics::IVertexBuffer2** buffer, int32_t vertexCount,
                                                      int32_t vertexSize, uint32_t flags, uint32_t)
    {
        *buffer = nullptr;
        // Multiplied in 64 bits, so that a large count is refused below and does not wrap to a
        // small size.
        const int64_t bytes = int64_t(vertexCount) * int64_t(vertexSize);
        if (!m_device || vertexCount <= 0 || vertexSize <= 0 || bytes > INT32_MAX)
            return code(::Engine::eDeviceResult::kInvalidCall);
        std::unique_ptr<::Engine::iVertexBuffer> made;
        // Both the format and the size must match, because the bytes in memory are later read as
        // sSpriteVertex.
        if (vertexFormatOf(flags) == ::Engine::kSpriteVertexFormat && vertexSize == sizeof(::Engine::sSpriteVertex))
        {
            *buffer = new CVertexBuffer_D3D8(nullptr, static_cast<uint32_t>(bytes), flags, static_cast<uint32_t>(vertexSize));
            return 0;
        }
        // The cap is rounded down to whole vertices: for 24-byte vertices it is 2147483640. One
        // window always fits, since bytes is itself a multiple of the vertex size within the same
        // limit. A capped ring just holds fewer windows and wraps sooner.
        const int64_t ringBytes = std::min<int64_t>(bytes * CVertexBuffer_D3D8::kRingWindows, INT32_MAX / vertexSize * vertexSize);
        const ::Engine::eDeviceResult result =
            m_device->createVertexBuffer(static_cast<uint32_t>(ringBytes), ::Engine::kUsageWriteOnly,
                                         vertexFormatOf(flags), ::Engine::ePool::kManaged, made);
        if (::Engine::failed(result))
            return code(result);
        *buffer = new CVertexBuffer_D3D8(std::move(made), static_cast<uint32_t>(bytes), flags, static_cast<uint32_t>(vertexSize));
        return 0;
    }

    int32_t CGraphicsDevice_D3D8::createIndexBuffer(EmberGraphics::IIndexBuffer** buffer, int32_t, int32_t count, int32_t)
    {
        *buffer = nullptr;
        // The 64-bit test keeps the 32-bit product 12 * count below from overflowing.
        if (!m_device || count <= 0 || int64_t(count) * 12 > INT32_MAX)
            return code(::Engine::eDeviceResult::kInvalidCall);
        std::unique_ptr<::Engine::iIndexBuffer> made;
        const ::Engine::eDeviceResult result = m_device->createIndexBuffer(static_cast<uint32_t>(12 * count),
                                                                         ::Engine::kUsageWriteOnly, ::Engine::ePool::kManaged, made);
        if (::Engine::failed(result))
            return code(result);
        *buffer = new CIndexBuffer_D3D8(std::move(made));
        return 0;
    }

    int32_t CGraphicsDevice_D3D8::createTexture(EmberGraphics::ITexture** texture, EmberGraphics::CBitmap* bitmap, uint32_t)
    {
        if (!m_device || !bitmap || !bitmap->m_pData || bitmap->m_nWidth <= 0 || bitmap->m_nHeight <= 0)
            return code(::Engine::eDeviceResult::kInvalidCall);
        const auto width = static_cast<uint32_t>(bitmap->m_nWidth);
        const auto height = static_cast<uint32_t>(bitmap->m_nHeight);
        std::unique_ptr<::Engine::iTexture> made;
        ::Engine::eDeviceResult result =
            m_device->createTexture(width, height, ::Engine::eFormat::kA8R8G8B8, ::Engine::ePool::kManaged, made);
        if (::Engine::failed(result))
            return code(result);
        ::Engine::sLockedRect locked;
        // If the lock fails, made still owns the new texture and frees it on return.
        result = made->lockRect(0, locked, nullptr, 0);
        if (::Engine::failed(result))
            return code(result);
        const auto* source = static_cast<const uint8_t*>(bitmap->m_pData);
        auto* target = static_cast<uint8_t*>(locked.bits);
        // Copied row by row because the device may pad its rows. A bitmap 100 wide has 400 bytes a
        // row, while the pitch can be larger.
        for (uint32_t row = 0; row < height; ++row)
            std::memcpy(target + size_t(row) * size_t(locked.pitch), source + size_t(row) * width * 4, size_t(width) * 4);
        // Unmapped before the texture is handed out, since a locked texture cannot be drawn from.
        made->unlockRect(0);
        *texture = new CTexture_D3D8(std::move(made));
        return 0;
    }

    // The result is 0 even when the allocation fails and *bitmap is null, so callers must look at
    // the pointer. createTexture refuses a null bitmap.
    int32_t CGraphicsDevice_D3D8::createBitmap(EmberGraphics::CBitmap** bitmap, void* data, int32_t width, int32_t height,
                                               uint32_t flags)
    {
        *bitmap = new (std::nothrow) EmberGraphics::CBitmap(data, width, height, flags);
        return 0;
    }

    int32_t CGraphicsDevice_D3D8::setTexture(int32_t stage, EmberGraphics::ITexture* texture)
    {
        // A null texture, or one of another class, gives null here and so clears the stage.
        auto* ours = dynamic_cast<CTexture_D3D8*>(texture);
        // The mask folds the stage into the two slots, so stage 2 lands in slot 0. The pointer is
        // not owned: the texture must live until the quads using it are drawn or another is set.
        m_textures[stage & 1] = ours ? ours->getTexture() : nullptr;
        return 0;
    }

    void CGraphicsDevice_D3D8::quadQueued(float minX, float minY, float maxX, float maxY)
    {
        gfxRenderer::getInstance()->queueParticleQuad(minX, minY, maxX, maxY);
        // The product is taken in double, which keeps large boxes exact enough to add up. A box 10
        // by 20 adds 200; an empty box, or one turned inside out along one axis, adds nothing.
        const double area = static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY);
        if (area > 0.0)
            m_queuedArea += area;
    }

    // Reading also resets the sum, so a second caller would see only what was queued after the
    // first.
    double CGraphicsDevice_D3D8::takeQueuedArea()
    {
        const double area = m_queuedArea;
        m_queuedArea = 0.0;
        return area;
    }

    // Draws with the states remembered by setRenderState, setBlendFunc and setTexture, so those
    // must be called before it. The kind of buffer, fixed when it was created, chooses the path:
    // memory or ring.
    int32_t CGraphicsDevice_D3D8::renderQuads2(EmberGraphics::IVertexBuffer2* buffer, int32_t firstQuad,
                                               int32_t quadCount, uint32_t)
    {
        // Nothing to draw counts as success, even with a null buffer, so this comes before the
        // checks.
        if (quadCount == 0)
            return 0;
        auto* vertices = dynamic_cast<CVertexBuffer_D3D8*>(buffer);
        auto* indices = dynamic_cast<CIndexBuffer_D3D8*>(m_quadIndexBuffer.get());
        if (!m_device || !vertices || !indices || firstQuad < 0 || quadCount < 0 || quadCount > m_quadCapacity)
            return code(::Engine::eDeviceResult::kInvalidCall);
        gfxRenderer* renderer = gfxRenderer::getInstance();
        if (const ::Engine::sSpriteVertex* memory = vertices->getMemory())
        {
            // Widened before adding, so the sum cannot overflow. In a buffer of 100 quads, 20
            // quads from quad 90 would need 110 and are refused before the renderer reads past the
            // end.
            if ((int64_t(firstQuad) + quadCount) * 4 * sizeof(::Engine::sSpriteVertex) > vertices->getSize())
                return code(::Engine::eDeviceResult::kInvalidCall);
            renderer->particlesDrawn();
            // Batches take a single texture, so stage 1 is not used on this path.
            renderer->addParticleQuads(memory + 4 * firstQuad, static_cast<uint32_t>(quadCount), m_textures[0], m_alphaBlend, m_srcBlend, m_dstBlend);
            return 0;
        }
        // The waiting batches go out before any state changes, so they are drawn beneath these
        // quads and not with the particles' blending or texture.
        renderer->flushBatches();
        renderer->setAlphaBlend(m_alphaBlend);
        renderer->setBlend(m_srcBlend, m_dstBlend);
        renderer->setTexture(m_textures[0], 0);
        renderer->setTexture(m_textures[1], 1);
        renderer->particlesDrawn();
        m_device->setStreamSource(0, vertices->getBuffer(), vertices->getVertexSize());
        // Through the renderer's cache: the sprites drawn next must find it true.
        renderer->applyVertexFormat(vertexFormatOf(vertices->getFlags()));
        // The indices always start at quad 0, so the base vertex does the shifting. With the
        // window at vertex 200 and firstQuad 10 the base is 240, and index 0 reads vertex 240.
        // This also lets 16-bit indices reach a ring of more than 65536 vertices.
        m_device->setIndices(indices->getBuffer(), vertices->getFirstVertex() + static_cast<uint32_t>(4 * firstQuad));
        // Four vertices and two triangles a quad: 10 quads are 40 vertices and 20 triangles.
        const ::Engine::eDeviceResult result =
            m_device->drawIndexedPrimitive(::Engine::ePrimitiveType::kTriangleList, 0, static_cast<uint32_t>(4 * quadCount), 0,
                                           static_cast<uint32_t>(2 * quadCount));
        return code(result);
    }
}
