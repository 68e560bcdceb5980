// The engine path's sprite queue: quads written straight into the locked sprite buffers,
// grouped into batches of one state, and meshes placed between them in call order.
#include "graphics/graphics.h"

#include "debug.h"
#include "devicestates.h"
#include "file/resource.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Indices are 16 bits: no frame draw may name a vertex beyond this many.
        constexpr uint64_t kIndexableVertices = 65536;

        // The corner colours mixed bilinearly at (u, v).
        uint32_t mixColor(const DXColor corners[4], float u, float v)
        {
            // The four weights add up to 1. At a corner one weight is 1 and the colour is exactly
            // that corner's; in the middle, u = v = 0.5, each corner counts for 0.25.
            const DXColor mixed = corners[0] * ((1.0f - u) * (1.0f - v)) + corners[1] * (u * (1.0f - v)) +
                                  corners[2] * ((1.0f - u) * v) + corners[3] * (u * v);
            return mixed.toArgb();
        }
    }

    // Makes buffers for count plain quads of 4 vertices and 6 indices each. The members are set
    // only when both buffers exist; otherwise both stay null, openSpriteBuffers locks nothing and
    // makeRoom turns every sprite away. Refused inside a frame, where the locked pointers lead
    // into the old buffers.
    void cGraphics::reserveSprites(uint32_t count)
    {
        ENGINE_ASSERT(!m_inFrame);
        if (m_inFrame)
            return;
        // The old buffers go first, so their memory is free before the new ones are asked for.
        m_spriteIndexBuffer.reset();
        m_spriteVertexBuffer.reset();
        m_vertexCapacity = 0;
        m_indexCapacity = 0;
        // Stored before the checks, so the requested count is kept even when no buffers come out
        // of it.
        m_reservedSprites = count;

        const uint64_t vertexBytes = uint64_t{count} * 4 * sizeof(sSpriteVertex);
        const uint64_t indexBytes = uint64_t{count} * 6 * sizeof(uint16_t);
        // Testing the vertex size is enough: 4 vertices take more bytes than 6 indices of 16 bits,
        // so the index size and the capacities below fit in 32 bits too.
        if (count == 0 || vertexBytes > UINT32_MAX)
        {
            debugLog("(EE) cGraphics: no sprite buffers for %u sprites", count);
            return;
        }
        const uint32_t usage = kUsageDynamic | kUsageWriteOnly;
        std::unique_ptr<iIndexBuffer> indices;
        // Any failure in the default pool leads to a managed try. Its result is not read, as the
        // null test below decides.
        if (failed(m_device->createIndexBuffer(static_cast<uint32_t>(indexBytes), usage, ePool::kDefault, indices)))
            m_device->createIndexBuffer(static_cast<uint32_t>(indexBytes), usage, ePool::kManaged, indices);
        std::unique_ptr<iVertexBuffer> vertices;
        if (failed(m_device->createVertexBuffer(static_cast<uint32_t>(vertexBytes), usage, kSpriteVertexFormat, ePool::kDefault, vertices)))
            m_device->createVertexBuffer(static_cast<uint32_t>(vertexBytes), usage, kSpriteVertexFormat, ePool::kManaged, vertices);
        if (!indices || !vertices)
        {
            debugLog("(EE) cGraphics: the sprite buffers for %u sprites could not be made", count);
            return;
        }
        m_spriteIndexBuffer = std::move(indices);
        m_spriteVertexBuffer = std::move(vertices);
        m_vertexCapacity = count * 4;
        m_indexCapacity = count * 6;
    }

    // Closes the current batch and starts one with the given state at the next free vertex and
    // index. The constants are kept as a pointer, so the vector must live until the batches are
    // flushed.
    void cGraphics::pushBatch(const iDrawTexture* texture, uint32_t renderFlags, uint32_t shader, const std::vector<sShaderConstant>* constants)
    {
        m_batches.push_back(m_currentBatch);
        sDrawBatch next;
        // Counted on from the previous batch, which also works across a mesh, since drawSprite
        // closes a mesh batch before it adds vertices.
        next.m_firstVertex = m_currentBatch.m_firstVertex + m_currentBatch.m_vertexCount;
        next.m_texture = texture ? texture->getDeviceTexture() : nullptr;
        next.m_firstIndex = m_frameIndices;
        next.m_vertexShader = shader;
        next.m_shaderConstants = constants;
        next.m_renderFlags = renderFlags;
        m_currentBatch = next;
    }

    // Ensures space for one quad and may draw the whole queue to get it. False means that the quad
    // must be skipped: the buffers are not locked, or it would not fit even into empty ones.
    bool cGraphics::makeRoom(uint64_t vertices, uint64_t indices)
    {
        if (!m_lockedVertices || !m_lockedIndices)
            return false;
        // Indices count from the start of the buffer, so the 16-bit limit holds for all vertices
        // between two flushes. A quad of 255 subdivisions needs 256 * 256 = 65536 vertices and
        // just fits if the buffers are that large; 256 subdivisions need 66049 and are refused.
        const uint64_t vertexLimit = std::min<uint64_t>(m_vertexCapacity, kIndexableVertices);
        if (vertices > vertexLimit || indices > m_indexCapacity)
        {
            debugLog("(EE) cGraphics: a quad of %llu vertices does not fit the sprite buffers; not drawn",
                     static_cast<unsigned long long>(vertices));
            return false;
        }
        if (m_frameVertices + vertices <= vertexLimit && m_frameIndices + indices <= m_indexCapacity)
            return true;
        // The buffers are full: what was queued is drawn now, in order, and the buffers start over.
        drawQueued();
        // Locking the buffers again may have failed, which leaves these pointers null.
        return m_lockedVertices && m_lockedIndices;
    }

    // Draws everything queued so far in the middle of a frame and leaves an empty queue with the
    // buffers open again. The buffers are unlocked first, because the device draws from them.
    void cGraphics::drawQueued()
    {
        closeSpriteBuffers();
        if (m_currentBatch.m_triangleCount > 0 || m_currentBatch.m_meshItem)
            m_batches.push_back(m_currentBatch);
        openScene();
        flushBatches();
        m_batches.clear();
        m_currentBatch = sDrawBatch();
        m_frameVertices = 0;
        m_frameIndices = 0;
        openSpriteBuffers();
    }

    // Writes the quad as a grid of n by n cells into the locked buffers and adds it to the current
    // batch, or to a new one when the state differs. Nothing is drawn here unless makeRoom has to
    // empty the buffers.
    void cGraphics::drawSprite(const sControlQuad& quad, const iDrawTexture* texture, uint32_t renderFlags)
    {
        if (!m_inFrame || quad.m_subdivisions == 0)
            return;
        const uint32_t n = quad.m_subdivisions;
        const uint64_t side = uint64_t{n} + 1;
        // Comes before any look at the batch or the frame counters, as a flush in makeRoom resets
        // them.
        if (!makeRoom(side * side, uint64_t{6} * n * n))
            return;

        iTexture* deviceTexture = texture ? texture->getDeviceTexture() : nullptr;
        uint32_t shader = 0;
        if (quad.m_resource)
            if (const auto* shaderSource = dynamic_cast<const iDrawShader*>(quad.m_resource))
                shader = shaderSource->getShaderHandle();

        if (m_frameVertices > 0 || m_currentBatch.m_meshItem)
        {
            const sDrawBatch& current = m_currentBatch;
            // Constants are compared by address, not by content: two equal vectors still split the
            // batch.
            if (current.m_texture != deviceTexture || current.m_renderFlags != renderFlags || current.m_vertexShader != shader ||
                current.m_shaderConstants != quad.m_shaderConstants || current.m_meshItem)
                pushBatch(texture, renderFlags, shader, quad.m_shaderConstants);
        }
        // The first quad after a start or a flush finds a default batch and gives it its state
        // here.
        if (m_frameVertices == 0)
        {
            m_currentBatch.m_texture = deviceTexture;
            m_currentBatch.m_renderFlags = renderFlags;
            m_currentBatch.m_vertexShader = shader;
            m_currentBatch.m_shaderConstants = quad.m_shaderConstants;
        }

        // Vertices: the quad's edges A->B (u) and A->C (v) with the twist d of a non-parallelogram.
        const sQuadVertex& a = quad.m_vertices[0];
        const sQuadVertex& b = quad.m_vertices[1];
        const sQuadVertex& c = quad.m_vertices[2];
        const sQuadVertex& d = quad.m_vertices[3];
        const float e1x = b.m_x - a.m_x, e1y = b.m_y - a.m_y;
        const float e2x = c.m_x - a.m_x, e2y = c.m_y - a.m_y;
        // The twist is how far D lies from B + C - A. With A (0,0), B (10,0), C (0,10) and D
        // (12,12) it is (2,2): at u = v = 1 the sum gives 12, and in the middle 5 + 2 * 0.25 =
        // 5.5.
        const float dx = d.m_x - a.m_x - e1x - e2x, dy = d.m_y - a.m_y - e1y - e2y;
        const DXColor corners[4] = {DXColor(a.m_color), DXColor(b.m_color), DXColor(c.m_color), DXColor(d.m_color)};
        float usedU = 1.0f, usedV = 1.0f;
        // The quad's coordinates refer to the used part of the texture. With a used fraction of
        // 0.75, a right edge of 1.0 becomes 0.75.
        if (texture)
            texture->getUsedFraction(usedU, usedV);

        const uint32_t count = static_cast<uint32_t>(side);
        const float step = 1.0f / static_cast<float>(n);
        sSpriteVertex* out = m_lockedVertices + m_frameVertices;
        for (uint32_t i = 0; i < count; ++i)
        {
            const float v = static_cast<float>(i) * step;
            for (uint32_t j = 0; j < count; ++j, ++out)
            {
                const float u = static_cast<float>(j) * step;
                float x = a.m_x + e1x * u + e2x * v + dx * u * v;
                float y = a.m_y + e1y * u + e2y * v + dy * u * v;
                // Full screen maps the point through the scale and offset of the box; the
                // half-pixel shift belongs to the windowed path only.
                if (m_fullscreen)
                {
                    x = x * m_boxScaleX + m_boxOffsetX;
                    y = y * m_boxScaleY + m_boxOffsetY;
                }
                else
                {
                    x -= 0.5f;
                    y -= 0.5f;
                }
                out->m_x = x;
                out->m_y = y;
                out->m_z = 0.0f;
                out->m_color = mixColor(corners, u, v);
                out->m_u = (quad.m_uLeft + (quad.m_uRight - quad.m_uLeft) * u) * usedU;
                out->m_v = (quad.m_vTop + (quad.m_vBottom - quad.m_vTop) * v) * usedV;
            }
        }

        // Indices: two triangles per cell.
        uint16_t* index = m_lockedIndices + m_frameIndices;
        for (uint32_t i = 0; i < n; ++i)
        {
            // Vertex numbers include those already in the buffer. For one cell after 8 vertices,
            // row0 is 8 and row1 is 10, giving the triangles 8, 10, 9 and 9, 10, 11.
            const uint32_t row0 = m_frameVertices + i * count;
            const uint32_t row1 = row0 + count;
            for (uint32_t j = 0; j < n; ++j)
            {
                *index++ = static_cast<uint16_t>(row0 + j);
                *index++ = static_cast<uint16_t>(row1 + j);
                *index++ = static_cast<uint16_t>(row0 + j + 1);
                *index++ = static_cast<uint16_t>(row0 + j + 1);
                *index++ = static_cast<uint16_t>(row1 + j);
                *index++ = static_cast<uint16_t>(row1 + j + 1);
            }
        }

        // Updated last, since the loops above use m_frameVertices as the quad's first vertex.
        m_currentBatch.m_vertexCount += count * count;
        m_currentBatch.m_triangleCount += 2 * n * n;
        m_frameIndices += 6 * n * n;
        m_frameVertices += count * count;
    }

    // An empty name means an untextured quad, while a name that finds no texture draws nothing and
    // leaves a warning.
    void cGraphics::drawSpriteByName(const sControlQuad& quad, const std::string& textureName, uint32_t renderFlags)
    {
        if (textureName.empty())
        {
            drawSprite(quad, nullptr, renderFlags);
            return;
        }
        iDrawSources* sources = iDrawSources::getInstance();
        iDrawTexture* texture = sources ? sources->getDrawTexture(textureName) : nullptr;
        if (!texture)
        {
            debugLog("(WW) cGraphics: no texture \"%s\" to draw with", textureName.c_str());
            return;
        }
        drawSprite(quad, texture, renderFlags);
        // The use count goes down again, but the texture stays registered: the queued quad draws
        // with it at endFrame, and unused resources are deleted only between frames.
        sources->releaseDrawTexture(texture);
    }

    // A mesh gets a batch of its own, so it keeps its place between the sprites queued before and
    // after it. Only the address of the item is kept: it must stay valid until the queue is
    // flushed, at endFrame or earlier when the buffers fill up.
    void cGraphics::queueMesh(const sMeshDrawItem& item, uint32_t renderFlags)
    {
        m_batches.push_back(m_currentBatch);
        sDrawBatch next;
        next.m_firstIndex = m_frameIndices;
        next.m_renderFlags = renderFlags;
        next.m_firstVertex = m_currentBatch.m_firstVertex + m_currentBatch.m_vertexCount;
        next.m_meshItem = &item;
        m_currentBatch = next;
    }

    // Collects text until endFrame draws and clears it. Each call ends its own line, and the
    // statistics, added in endFrame, come after the text of the frame.
    void cGraphics::drawDebugText(const std::wstring& text)
    {
        m_debugText += text;
        m_debugText += L'\n';
    }

    // Acts on the device at once and does not pass through the batches, so sprites queued earlier
    // are not drawn first.
    void cGraphics::setWireframe(bool on)
    {
        changeRenderState(*m_device, eRenderState::kFillMode, on ? eFillMode::kWireframe : eFillMode::kSolid);
        m_wireframe = on;
    }
}
