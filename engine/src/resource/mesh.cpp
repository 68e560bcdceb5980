// Meshes of the four vertex formats: parsing the blocks of a mesh file with every size checked
// against the bytes there are, and building the device buffers from the kept blocks.
#include "resource/mesh.h"

#include "debug.h"
#include "graphics/graphics.h"
#include "resource/mesh_source.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        // Copies the block into the buffer through one lock of its whole size.
        template <class Buffer>
        eDeviceResult fillBuffer(Buffer& buffer, const std::vector<uint8_t>& block)
        {
            void* data = nullptr;
            // A failed lock returns before the copy, as data would point to no buffer memory.
            const eDeviceResult result = buffer.lock(0, static_cast<uint32_t>(block.size()), data);
            if (failed(result))
                return result;
            std::memcpy(data, block.data(), block.size());
            // The unlock's own result is passed on, so a failure there also counts as a failed
            // fill.
            return buffer.unlock();
        }
    }

    // Skinned meshes are excluded because bones follow their blocks; cAniMesh reads those with the
    // same reader.
    template <uint32_t kFormat>
    cMesh<kFormat>::cMesh(const std::string& name, const uint8_t* data, size_t size)
        requires(kFormat != kMeshSkinned)
        : iMesh(name)
    {
        cSourceReader reader(data, size);
        parseBlocks(reader);
        restore();
    }

    template <uint32_t kFormat>
    cMesh<kFormat>::~cMesh() = default;

    // Reads the header, vertices and indices in file order, and leaves the reader just behind the
    // last marker, where cAniMesh goes on with the bones.
    template <uint32_t kFormat>
    void cMesh<kFormat>::parseBlocks(cSourceReader& reader)
    {
        reader.readMarker();
        reader.readU32(); // the format, chosen by the factory
        m_vertex_count = reader.readU32();
        // The file holds the number of indices: 36 of them make 12 triangles, whose index block
        // below is 12 * 3 * 2 = 72 bytes.
        m_triangle_count = reader.readU32() / 3;
        reader.readMarker();

        // Widened before multiplying, so a large count cannot wrap in 32 bits and slip past the
        // check in take.
        const uint8_t* vertices = reader.take(uint64_t{m_vertex_count} * kVertexSize);
        // Copied, because restore needs the block again whenever the buffers are rebuilt.
        m_vertex_data.assign(vertices, vertices + size_t{m_vertex_count} * kVertexSize);
        reader.readMarker();

        const uint64_t indexBytes = uint64_t{m_triangle_count} * 3 * sizeof(uint16_t);
        const uint8_t* indices = reader.take(indexBytes);
        m_index_data.assign(indices, indices + indexBytes);
        reader.readMarker();
    }

    // Drops only the device buffers; the vertex and index blocks stay in memory for restore.
    template <uint32_t kFormat>
    void cMesh<kFormat>::invalidate()
    {
        m_vertex_buffer.reset();
        m_index_buffer.reset();
    }

    template <uint32_t kFormat>
    void cMesh<kFormat>::restore()
    {
        // The old buffers go first, so a failure below leaves the mesh with none rather than with
        // stale ones.
        invalidate();
        iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
        // Without a device the mesh still keeps its parsed data, and a later restore can build the
        // buffers.
        if (!creator)
            return;
        std::unique_ptr<iIndexBuffer> indices;
        std::unique_ptr<iVertexBuffer> vertices;
        // Each step only when the one before succeeded: a refused buffer is never filled.
        eDeviceResult result = creator->createIndexBuffer(m_triangle_count * 3, indices, ePool::kManaged);
        if (succeeded(result))
            result = creator->createVertexBuffer(m_vertex_count, kVertexSize, m_fvf, vertices, ePool::kManaged);
        if (succeeded(result))
            result = fillBuffer(*vertices, m_vertex_data);
        if (succeeded(result))
            result = fillBuffer(*indices, m_index_data);
        if (failed(result))
        {
            debugLog("(EE) Mesh '%s': the device refused its buffers (%d); it is not drawn.", getName().c_str(), resultCode(result));
            return;
        }
        // Handed over only once both are filled, so the mesh holds either both buffers or neither;
        // on failure the locals free what was made.
        m_vertex_buffer = std::move(vertices);
        m_index_buffer = std::move(indices);
    }

    // The member templates are defined in this source file, so each format used elsewhere needs
    // its line here. The skinned one leaves out the constructor whose constraint it fails.
    template class cMesh<kMeshNormal>;
    template class cMesh<kMeshTextured>;
    template class cMesh<kMeshNormalTextured>;
    template class cMesh<kMeshSkinned>;

    cAniMesh::cAniMesh(const std::string& name, const uint8_t* data, size_t size) : cMesh<kMeshSkinned>(name)
    {
        cSourceReader reader(data, size);
        parseBlocks(reader);
        const uint32_t boneCount = reader.readU32();
        // A bone is sixteen floats, 64 bytes; the table is sized only after take has found them
        // all.
        const uint8_t* bones = reader.take(uint64_t{boneCount} * 64);
        m_bones.resize(boneCount);
        for (uint32_t b = 0; b < boneCount; ++b)
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    m_bones[b].m[row][column] = loadFloat(bones + 64 * b + 4 * (4 * row + column));
        reader.readMarker();
        // Sized after the file proved to hold its vertices.
        m_skinned_vertices.resize(getVertexCount());
        // Last, so a file that fails to parse throws before any device buffer is made.
        restore();
    }

    // Gives null for an index past the end, so callers must test the result.
    sSkinnedVertex* cAniMesh::getSkinnedVertex(size_t index)
    {
        return index < m_skinned_vertices.size() ? &m_skinned_vertices[index] : nullptr;
    }
}
