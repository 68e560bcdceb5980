// Reading, writing and vertex buffers of the mesh scene.
#include "ember/emberase.h"

#include "ember/emberarchive.h"
#include "ember/embergeometryarchive.h"
#include "ember/embergraphics.h"
#include "ember/emberlibrary.h"
#include "emberreader.h"

#include <cstring>

namespace EmberParticles
{
    namespace
    {
        // Smallest stored sizes, for the count checks.
        constexpr size_t kBitmapBytes = 4 + 1 + 4;
        // An id, 13 four-byte values and two four-byte map flags make 64 bytes for a material
        // without maps.
        constexpr size_t kMaterialBytes = 4 + 13 * 4 + 4 + 4;
        // Kind, id, the length byte of an empty name, 12 transform floats, the vertex, face and
        // channel counts and the material id make 73 bytes. Zero channels are accepted on reading,
        // so none are counted.
        constexpr size_t kObjectBytes = 4 + 4 + 1 + 12 * 4 + 4 + 4 + 4 + 4;
        constexpr size_t kInstanceBytes = 4 + 4 + 3 * 4;
        constexpr size_t kFaceBytes = 3 * 4;

        // Loads index triples and checks them against the vertices they refer to, which must
        // therefore be read first. With 4 vertices the indices 0 to 3 pass and 4 fails.
        // CreateVertexBuffer indexes without checks of its own because of this.
        void ReadFaces(CEmberReader& reader, std::vector<CEmberAse::CFace>& faces, uint32_t nVertices, const char* what)
        {
            faces.resize(static_cast<size_t>(reader.ReadCount(kFaceBytes, what)));
            for (CEmberAse::CFace& face : faces)
            {
                reader.Read(face.data(), static_cast<int32_t>(kFaceBytes));
                for (uint32_t index : face)
                    if (index >= nVertices)
                        CEmberReader::Fail("%s index %u past %u vertices", what, index, nVertices);
            }
        }

        void WriteUInt(Engine::CArchive& archive, uint32_t value) { archive.Write(&value, 4); }
    }

    CEmberAse::CMesh::CMesh() = default;
    CEmberAse::CMesh::~CMesh() = default;

    // ---- CObject ----

    void CEmberAse::CObject::Write(Engine::CArchive& archive) const
    {
        // The order matches CObject::Read. The kind that CEmberAse::Read takes ahead of an object
        // is not written here, so it is left to the caller.
        WriteUInt(archive, m_nId);
        archive.WriteString(m_Name);
        WriteGeometry(archive, m_Transform);
    }

    void CEmberAse::CObject::Read(CEmberReader& reader)
    {
        m_nId = reader.ReadUInt();
        reader.ReadString(m_Name);
        ReadGeometry(reader.GetArchive(), m_Transform);
    }

    // ---- CGeomObject ----

    void CEmberAse::CGeomObject::Write(Engine::CArchive& archive) const
    {
        CObject::Write(archive);
        WriteUInt(archive, static_cast<uint32_t>(m_Mesh.m_Vertices.size()));
        for (const CVector3& vertex : m_Mesh.m_Vertices)
            WriteGeometry(archive, vertex);
        WriteUInt(archive, static_cast<uint32_t>(m_Mesh.m_Faces.size()));
        for (const CFace& face : m_Mesh.m_Faces)
            archive.Write(face.data(), static_cast<int32_t>(kFaceBytes));
        WriteUInt(archive, kMaxMapChannels);
        // The full kMaxMapChannels channels are written, missing ones as two zero counts, so a
        // mesh read with fewer channels is stored padded.
        for (size_t c = 0; c < kMaxMapChannels; ++c)
        {
            static const CMapChannel empty;
            const CMapChannel& channel = c < m_Mesh.m_Channels.size() ? m_Mesh.m_Channels[c] : empty;
            WriteUInt(archive, static_cast<uint32_t>(channel.m_TVertices.size()));
            for (const CVector2& tvertex : channel.m_TVertices)
                WriteGeometry(archive, tvertex);
            WriteUInt(archive, static_cast<uint32_t>(channel.m_TFaces.size()));
            for (const CFace& face : channel.m_TFaces)
                archive.Write(face.data(), static_cast<int32_t>(kFaceBytes));
        }
        // Id 0 stands for no material, and Read takes it the same way, so a material with that id
        // could not be told from none.
        WriteUInt(archive, m_pMaterial ? m_pMaterial->m_nId : 0);
    }

    void CEmberAse::CGeomObject::Read(CEmberReader& reader)
    {
        // The base part comes first, as in Write, and supplies the id that the failure messages
        // below report.
        CObject::Read(reader);
        // A stored vertex is three floats, hence 12 bytes apiece for the count check.
        m_Mesh.m_Vertices.resize(static_cast<size_t>(reader.ReadCount(3 * 4, "vertices")));
        for (CVector3& vertex : m_Mesh.m_Vertices)
            ReadGeometry(reader.GetArchive(), vertex);
        const uint32_t vertexCount = static_cast<uint32_t>(m_Mesh.m_Vertices.size());
        ReadFaces(reader, m_Mesh.m_Faces, vertexCount, "faces");

        const uint32_t channels = reader.ReadUInt();
        // Tested before the resize, since this count is a plain integer from the file and does not
        // go through ReadCount.
        if (channels > kMaxMapChannels)
            CEmberReader::Fail("%u map channels, more than %d", channels, kMaxMapChannels);
        m_Mesh.m_Channels.resize(channels);
        for (CMapChannel& channel : m_Mesh.m_Channels)
        {
            channel.m_TVertices.resize(static_cast<size_t>(reader.ReadCount(2 * 4, "texture vertices")));
            for (CVector2& tvertex : channel.m_TVertices)
                ReadGeometry(reader.GetArchive(), tvertex);
            // Texture faces index this channel's own texture vertices, not the mesh's vertices, so
            // that is the count they are checked against.
            ReadFaces(reader, channel.m_TFaces, static_cast<uint32_t>(channel.m_TVertices.size()), "texture faces");
        }
        // The vertex buffer takes each corner's coordinates from channel 0's face of the same index.
        if (!m_Mesh.m_Faces.empty() &&
            (m_Mesh.m_Channels.empty() || m_Mesh.m_Channels[0].m_TFaces.size() < m_Mesh.m_Faces.size()))
            CEmberReader::Fail("object %u has no texture face in map channel 0 for each of its %zu faces", m_nId,
                               m_Mesh.m_Faces.size());

        const uint32_t materialId = reader.ReadUInt();
        if (materialId != 0)
        {
            // A plain pointer into the scene's materials, which are read before the objects and
            // must stay in place while the object uses them.
            m_pMaterial = m_pScene->FindMaterial(materialId);
            if (!m_pMaterial)
                CEmberReader::Fail("object %u names a missing material %u", m_nId, materialId);
        }
    }

    // Expands the indexed mesh into three separate vertices per face, because positions and
    // texture coordinates have indices of their own. It relies on the checks made in Read. A mesh
    // without faces, or one that already has its buffer, is left as it is.
    void CEmberAse::CGeomObject::CreateVertexBuffer(CEmberParticleLibrary& library)
    {
        if (m_Mesh.m_pVertexBuffer || m_Mesh.m_Faces.empty())
            return;
        struct SVertex
        {
            float x, y, z;
            uint32_t color;
            float u, v;
        };
        // The device is given sizeof(SVertex) as the vertex size, so padding or a new member would
        // upset the layout of position, colour and coordinates, 12 + 4 + 8 bytes.
        static_assert(sizeof(SVertex) == 24);
        EmberGraphics::IDevice* device = library.GetDevice();
        const int32_t count = static_cast<int32_t>(m_Mesh.m_Faces.size() * 3);
        EmberGraphics::IVertexBuffer2* buffer = nullptr;
        // Without a device the result is -1, which takes the same failure path as a refused
        // creation.
        const int32_t created =
            device ? device->createVertexBuffer2(&buffer, count, sizeof(SVertex), EmberGraphics::kVertexFormatShort, 0)
                   : -1;
        if (created < 0 || !buffer)
            throw CEmberGraphicsException(created, "Unable to create mesh vertex buffer");
        // The mesh owns the buffer from here, so an exception further down does not lose it.
        m_Mesh.m_pVertexBuffer.reset(buffer);

        // Indices were checked when the mesh was read.
        std::vector<SVertex> vertices(static_cast<size_t>(count));
        // Channel 0 exists and has a texture face for each face, since Read refuses a mesh with
        // faces that lacks them.
        const CMapChannel& channel = m_Mesh.m_Channels[0];
        for (size_t f = 0; f < m_Mesh.m_Faces.size(); ++f)
            for (size_t c = 0; c < 3; ++c)
            {
                const CVector3& p = m_Mesh.m_Vertices[m_Mesh.m_Faces[f][c]];
                const CVector2& t = channel.m_TVertices[channel.m_TFaces[f][c]];
                // Face f fills slots 3f to 3f + 2, so corner 1 of face 2 lands in vertex 7.
                vertices[f * 3 + c] = SVertex{p.x, p.y, p.z, 0xFFFFFFFFu, t.x, t.y};
            }
        const int32_t copied = buffer->setData(vertices.data(), 0, count * static_cast<int32_t>(sizeof(SVertex)), true);
        if (copied < 0)
            throw CEmberGraphicsException(copied, "Can't copy buffer data to mesh vertex buffer");
    }

    // ---- CEmberAse ----

    void CEmberAse::Read(CEmberReader& reader)
    {
        // The order of the sections matters because records name earlier ones by id: maps name
        // bitmaps, objects name materials and instances name objects. The lookups return plain
        // pointers into these arrays, so the arrays must not be rebuilt while such pointers are in
        // use.
        m_Bitmaps.Create(reader.ReadCount(kBitmapBytes, "bitmaps"));
        for (CBitmap& bitmap : m_Bitmaps)
        {
            bitmap.m_nId = reader.ReadUInt();
            reader.ReadString(bitmap.m_Name);
            bitmap.m_Bytes.resize(static_cast<size_t>(reader.ReadCount(1, "bitmap bytes")));
            reader.Read(bitmap.m_Bytes.data(), static_cast<int32_t>(bitmap.m_Bytes.size()));
        }

        m_Materials.Create(reader.ReadCount(kMaterialBytes, "materials"));
        for (CMaterial& material : m_Materials)
        {
            material.m_nId = reader.ReadUInt();
            // Taken as one raw block, so the layout of the member is the layout in the file.
            reader.Read(material.m_Values, sizeof(material.m_Values));
            for (std::unique_ptr<CMap>& map : material.m_pMaps)
            {
                // A zero flag leaves the slot null, and no map data follows it.
                if (!reader.ReadBool32())
                    continue;
                map = std::make_unique<CMap>();
                reader.Read(map->m_Values, sizeof(map->m_Values));
                const uint32_t bitmapId = reader.ReadUInt();
                map->m_pBitmap = FindBitmap(bitmapId);
                if (!map->m_pBitmap)
                    CEmberReader::Fail("material %u names a missing bitmap %u", material.m_nId, bitmapId);
            }
        }

        m_Objects.Create(reader.ReadCount(kObjectBytes, "objects"));
        for (std::unique_ptr<CObject>& object : m_Objects)
        {
            const uint32_t kind = reader.ReadUInt();
            // Tested before the object is created, because the kind decides which class reads the
            // bytes that follow.
            if (kind != kGeomObject)
                CEmberReader::Fail("an object of kind %u", kind);
            // The array owns the object before it is read, so it is not lost if reading throws. It
            // is given the scene so that it can look up its material.
            object = std::make_unique<CGeomObject>(this);
            object->Read(reader);
        }

        m_MeshInstances.Create(reader.ReadCount(kInstanceBytes, "mesh instances"));
        for (CMeshInstance& instance : m_MeshInstances)
        {
            instance.m_nId = reader.ReadUInt();
            const uint32_t objectId = reader.ReadUInt();
            for (float& scale : instance.m_Scale)
                scale = reader.ReadFloat();
            instance.m_pObject = FindObject(objectId);
            if (!instance.m_pObject)
                CEmberReader::Fail("mesh instance %u names a missing object %u", instance.m_nId, objectId);
        }
    }

    // Works from the instances, so an object that no instance names gets no buffer here. One named
    // by several instances is built once, as later calls find the buffer in place.
    void CEmberAse::CreateVertexBuffers(CEmberParticleLibrary& library)
    {
        // The kind is tested first because the static_cast checks nothing itself.
        for (CMeshInstance& instance : m_MeshInstances)
            if (instance.m_pObject && instance.m_pObject->GetKind() == kGeomObject)
                static_cast<CGeomObject*>(instance.m_pObject)->CreateVertexBuffer(library);
    }

    void CEmberAse::CreateImages(CEmberParticleLibrary& library)
    {
        for (CBitmap& bitmap : m_Bitmaps)
        {
            // Bitmaps that already have an image are passed over, so a repeated call creates just
            // the missing ones.
            if (bitmap.m_Image.pBitmap)
                continue;
            const int32_t result = CreateLibraryImage(library, bitmap.m_Bytes.data(),
                                                      static_cast<int32_t>(bitmap.m_Bytes.size()), bitmap.m_Image);
            if (result < 0)
                throw CEmberGraphicsException(result, "Can't create mesh bitmap");
        }
    }

    // A linear search in which the first record wins if ids are repeated. An unknown id gives
    // null, which Read turns into a failure where a record refers to it.
    template <class T>
    static T* FindById(CFixedArray<T>& records, uint32_t nId)
    {
        for (T& record : records)
            if (record.m_nId == nId)
                return &record;
        return nullptr;
    }

    CEmberAse::CBitmap* CEmberAse::FindBitmap(uint32_t nId) { return FindById(m_Bitmaps, nId); }
    CEmberAse::CMaterial* CEmberAse::FindMaterial(uint32_t nId) { return FindById(m_Materials, nId); }
    CEmberAse::CMeshInstance* CEmberAse::FindMeshInstance(uint32_t nId) { return FindById(m_MeshInstances, nId); }

    // Does not use FindById because these records are held by pointer, and entries not yet read
    // are null and have to be skipped.
    CEmberAse::CObject* CEmberAse::FindObject(uint32_t nId)
    {
        // Objects read so far; the array is filled in file order.
        for (std::unique_ptr<CObject>& object : m_Objects)
            if (object && object->m_nId == nId)
                return object.get();
        return nullptr;
    }
}
