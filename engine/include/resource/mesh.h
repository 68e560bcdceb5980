// Triangle-list models read from the engine's mesh files: a vertex block in one of four fixed
// vertex formats, a 16-bit index block and, for skinned models, the bind pose of their bones.
// The blocks stay in memory; the device buffers are built from them on loading and after every
// display reset.
#pragma once

#include "device/device.h"
#include "file/resource.h"
#include "graphics/drawsources.h"
#include "matrix4.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class cSourceReader;

    // The vertex formats of mesh files.
    enum eMeshFormat : uint32_t
    {
        kMeshNormal = kVertexXYZ | kVertexNormal,                                           // 18
        kMeshTextured = kVertexXYZ | kVertexTex1,                                           // 258
        kMeshNormalTextured = kVertexXYZ | kVertexNormal | kVertexTex1,                     // 274
        kMeshSkinned = kVertexXYZB4 | kVertexLastBetaUByte4 | kVertexNormal | kVertexTex1, // 4380
    };

    // A vertex of position, normal and texture coordinates, as skinned on the processor.
    struct sSkinnedVertex
    {
        float m_position[3] = {0.0f, 0.0f, 0.0f};
        float m_normal[3] = {0.0f, 0.0f, 0.0f};
        float m_texture[2] = {0.0f, 0.0f};
    };

    // What every mesh offers, whatever its vertex format.
    class iMesh : public cResource, public iDrawMesh
    {
    public:
        explicit iMesh(const std::string& name) : cResource(name) {}

        // kResourceMesh.
        int getType() const override { return kResourceMesh; }
        // The vertex format code.
        virtual const uint32_t& getFVF() const = 0;
        // A skinned vertex of the processor's copy, or null (a mesh without bones, or an index
        // past the vertices).
        virtual sSkinnedVertex* getSkinnedVertex(size_t index) = 0;
    };

    // A mesh of one vertex format.
    template <uint32_t kFormat>
    class cMesh : public iMesh
    {
        static_assert(kFormat == kMeshNormal || kFormat == kMeshTextured || kFormat == kMeshNormalTextured || kFormat == kMeshSkinned,
                      "not a mesh vertex format");

    public:
        static constexpr uint32_t kVertexSize = kFormat == kMeshNormal ? 24 : kFormat == kMeshTextured ? 20 : kFormat == kMeshNormalTextured ? 32 : 48;

        // Parses a mesh file's bytes and builds the buffers. Throws the plain texts
        // "Unexpected end of source" and "Invalid resource format". Skinned meshes are cAniMesh.
        cMesh(const std::string& name, const uint8_t* data, size_t size)
            requires(kFormat != kMeshSkinned);
        // Releases the buffers.
        ~cMesh() override;

        // Releases both buffers.
        void invalidate() override;
        // Builds both buffers from the kept blocks; a buffer the device refuses leaves the mesh
        // without buffers (it is not drawn).
        void restore() override;

        const uint32_t& getFVF() const override { return m_fvf; }
        uint32_t getVertexFormat() const override { return m_fvf; }
        iVertexBuffer* getVertexBuffer() const override { return m_vertex_buffer.get(); }
        iIndexBuffer* getIndexBuffer() const override { return m_index_buffer.get(); }
        uint32_t getTriangleCount() const override { return m_triangle_count; }
        uint32_t getVertexCount() const override { return m_vertex_count; }
        uint32_t getVertexSize() const override { return kVertexSize; }
        const std::vector<cMatrix4>* getBones() const override { return nullptr; }
        sSkinnedVertex* getSkinnedVertex(size_t) override { return nullptr; }

    protected:
        // A mesh without blocks yet, for a kind that parses more than the blocks.
        explicit cMesh(const std::string& name) : iMesh(name) {}
        // Reads the header, the vertex block and the index block with their markers.
        void parseBlocks(cSourceReader& reader);

    private:
        std::unique_ptr<iVertexBuffer> m_vertex_buffer;
        std::unique_ptr<iIndexBuffer> m_index_buffer;
        uint32_t m_triangle_count = 0;
        uint32_t m_vertex_count = 0;
        std::vector<uint8_t> m_index_data;
        std::vector<uint8_t> m_vertex_data;
        uint32_t m_fvf = kFormat;
    };

    extern template class cMesh<kMeshNormal>;
    extern template class cMesh<kMeshTextured>;
    extern template class cMesh<kMeshNormalTextured>;
    extern template class cMesh<kMeshSkinned>;

    // A skinned mesh: the skinned format's blocks and the bind pose of its bones.
    class cAniMesh : public cMesh<kMeshSkinned>
    {
    public:
        // Parses a skinned mesh file's bytes and builds the buffers; throws as cMesh does.
        cAniMesh(const std::string& name, const uint8_t* data, size_t size);

        // The bind pose (empty for a mesh without bones, never null).
        const std::vector<cMatrix4>* getBones() const override { return &m_bones; }
        sSkinnedVertex* getSkinnedVertex(size_t index) override;

    private:
        std::vector<cMatrix4> m_bones;
        std::vector<sSkinnedVertex> m_skinned_vertices;
    };

    // Reads the mesh file of that name and makes the mesh of its vertex format. Throws
    // cString<char>("Invalid mesh format. File:" + name) for a file that does not start with the
    // marker (a missing file too), cString<char>("Undefined vertex format. Resource:" + name)
    // for another format, and the plain texts of the parse.
    iMesh* createMesh(const std::string& name);
    // The same from the bytes of a mesh file.
    iMesh* createMesh(const std::string& name, const uint8_t* data, size_t size);
}
