// The mesh scene of a particle file: embedded bitmaps, materials, geometry objects with their
// meshes and the mesh instances that particle layers carry. Read with every id and index checked,
// so a mesh's vertex buffer is filled only from records that exist.
#pragma once

#include "ember/emberimage.h"
#include "ember/embermatrix.h"
#include "ember/emberstring.h"
#include "ember/embervector.h"
#include "ember/fixedarray.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class IIndexBuffer;
        class IVertexBuffer2;
    }
    namespace Engine
    {
        class CArchive;
    }
    class CEmberReader;
    class CEmberParticleLibrary;

    class CEmberAse
    {
    public:
        static constexpr int kMaxMapChannels = 128;
        // Object kinds.
        static constexpr uint32_t kGeomObject = 1;

        struct CBitmap
        {
            uint32_t m_nId = 0;
            CString m_Name;
            std::vector<uint8_t> m_Bytes;
            // The device bitmap made from the bytes (and the pixels decoded for it).
            SEmberImage m_Image;
        };

        struct CMap
        {
            uint32_t m_Values[5] = {};
            CBitmap* m_pBitmap = nullptr;
        };

        struct CMaterial
        {
            uint32_t m_nId = 0;
            uint32_t m_Values[13] = {};
            std::unique_ptr<CMap> m_pMaps[2];
        };

        using CFace = std::array<uint32_t, 3>;

        struct CMapChannel
        {
            std::vector<CVector2> m_TVertices;
            std::vector<CFace> m_TFaces;
        };

        class CMesh
        {
        public:
            CMesh();
            ~CMesh();
            CMesh(const CMesh&) = delete;
            CMesh& operator=(const CMesh&) = delete;

            std::vector<CVector3> m_Vertices;
            std::vector<CFace> m_Faces;
            std::unique_ptr<EmberGraphics::IVertexBuffer2> m_pVertexBuffer;
            std::unique_ptr<EmberGraphics::IIndexBuffer> m_pIndexBuffer;
            // Channels as stored (at most kMaxMapChannels).
            std::vector<CMapChannel> m_Channels;
        };

        class CObject
        {
        public:
            explicit CObject(CEmberAse* pScene) : m_pScene(pScene) {}
            virtual ~CObject() = default;
            CObject(const CObject&) = delete;
            CObject& operator=(const CObject&) = delete;

            virtual uint32_t GetKind() const = 0;
            virtual void Hook() {}
            // Id, name and transform, as read.
            virtual void Write(Engine::CArchive& archive) const;
            virtual void Read(CEmberReader& reader);

            CEmberAse* m_pScene;
            uint32_t m_nId = 0;
            CString m_Name;
            CMatrix34 m_Transform;
        };

        class CGeomObject : public CObject
        {
        public:
            using CObject::CObject;

            uint32_t GetKind() const override { return kGeomObject; }
            // The mesh with every one of the 128 map channels (empty ones past those stored),
            // then the material id (0 for none).
            void Write(Engine::CArchive& archive) const override;
            void Read(CEmberReader& reader) override;

            // Fills the mesh's vertex buffer, one 24-byte vertex per face corner, unless it has one.
            void CreateVertexBuffer(CEmberParticleLibrary& library);

            CMesh m_Mesh;
            CMaterial* m_pMaterial = nullptr;
        };

        struct CMeshInstance
        {
            uint32_t m_nId = 0;
            float m_Scale[3] = {1, 1, 1};
            CObject* m_pObject = nullptr;
        };

        void Read(CEmberReader& reader);
        // Vertex buffers of the objects that instances refer to.
        void CreateVertexBuffers(CEmberParticleLibrary& library);
        // Device bitmaps of the scene's images that have none yet.
        void CreateImages(CEmberParticleLibrary& library);

        // First record of the id, or null.
        CBitmap* FindBitmap(uint32_t nId);
        CMaterial* FindMaterial(uint32_t nId);
        CObject* FindObject(uint32_t nId);
        CMeshInstance* FindMeshInstance(uint32_t nId);

        CFixedArray<CBitmap> m_Bitmaps;
        CFixedArray<CMaterial> m_Materials;
        CFixedArray<std::unique_ptr<CObject>> m_Objects;
        CFixedArray<CMeshInstance> m_MeshInstances;
    };
}
