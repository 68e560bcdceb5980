// Reading a particle file and the file's texture and emitter operations.
#include "ember/emberparticlefile.h"

#include "ember/embergraphics.h"
#include "ember/emberlibrary.h"
#include "emberreader.h"

#include <cstring>

namespace EmberParticles
{
    namespace
    {
        // Count, name, id and tail of a shape.
        constexpr size_t kShapeBytes = 4 + 1 + 4 + 4 + 4 + 2;
    }

    CEmberFile::~CEmberFile()
    {
        // Prototypes first (they point into shapes and the scene), then the shapes, which give
        // their atlases back.
        m_Emitters.Destroy();
        m_Shapes.Destroy();
    }

    void CEmberFile::Read(Engine::CAbstractFile& file)
    {
        CEmberReader reader(file, *this);
        if (reader.ReadUInt() != kFileId)
            throw CEmberException("Invalid .ember file ID");
        const int32_t version = reader.ReadInt();
        if (version < kOldestVersion)
            throw CEmberException("File was saved using old Ember editor. Please, update this .ember file.");
        if (version > kNewestVersion)
            throw CEmberException(
                "File was saved using new Ember editor. Please, make sure your are using SDK from the same distribution.");
        reader.SetVersion(version);

        m_Scene.Read(reader);

        m_Shapes.Create(reader.ReadCount(kShapeBytes, "shapes"));
        for (CEmberParticleShape& shape : m_Shapes)
            shape.Read(reader);

        m_Emitters.Create(reader.ReadCount(kMinEmitterBytes, "emitters"));
        for (CEmberParticleEmitterPrototype& emitter : m_Emitters)
            emitter.Read(reader, nullptr);

        if (!(m_pLibrary->GetFlags() & EMBER_FLAG_KEEP_ALL_SHAPES))
            for (CEmberParticleShape& shape : m_Shapes)
                if (!IsShapeUsed(shape))
                    shape.RemoveFrames();

        m_Scene.CreateVertexBuffers(*m_pLibrary);

        // The trailer and the view values are not used.
        reader.ReadUInt();
        for (int i = 0; i < 12; ++i)
            reader.ReadUInt();
    }

    void CEmberFile::VisitShapes(IEmberParticleShapeVisitor& visitor)
    {
        for (CEmberParticleEmitterPrototype& emitter : m_Emitters)
            emitter.VisitShapes(visitor);
    }

    bool CEmberFile::IsShapeUsed(const CEmberParticleShape& shape)
    {
        CEmberParticleShapeIsUsedVisitor visitor(&shape);
        VisitShapes(visitor);
        return visitor.IsFound();
    }

    void CEmberFile::RemoveShape(const CEmberParticleShape& shape)
    {
        CEmberParticleShapeRemoveVisitor visitor(&shape);
        VisitShapes(visitor);
    }

    CEmberParticleShape* CEmberFile::FindShape(uint32_t nId)
    {
        for (CEmberParticleShape& shape : m_Shapes)
            if (shape.m_nId == nId)
                return &shape;
        return nullptr;
    }

    void CEmberFile::CreateTextures()
    {
        const bool all = (m_pLibrary->GetFlags() & EMBER_FLAG_KEEP_ALL_SHAPES) != 0;
        for (CEmberParticleShape& shape : m_Shapes)
            if (all || IsShapeUsed(shape))
                shape.CreateTextures();
        m_Scene.CreateImages(*m_pLibrary);
    }

    void CEmberFile::DestroyTextures()
    {
        for (CEmberParticleShape& shape : m_Shapes)
            shape.DestroyTextures();
    }

    void CEmberFile::RestoreTextures()
    {
        for (CEmberParticleShape& shape : m_Shapes)
            shape.RestoreTextures();
    }

    IEmberParticleEmitterPrototype* CEmberFile::FindEmitter(const char* pName)
    {
        if (!pName || !*pName)
            return nullptr;
        for (CEmberParticleEmitterPrototype& emitter : m_Emitters)
            if (!emitter.m_Name.IsEmpty() && std::strcmp(emitter.m_Name.GetString(), pName) == 0)
                return &emitter;
        return nullptr;
    }

    IEmberParticleEmitter* CEmberFile::CreateEmitter(const char* pName)
    {
        if (!FindEmitter(pName))
            throw CEmberException("Unable to find Ember emitter '%s'", pName ? pName : "");
        // Running emitters are built by the particle simulation, which this build does not have yet.
        throw CEmberException("Ember emitter '%s' cannot run: the library has no particle simulation", pName);
    }

    int CEmberFile::RenderEmitters(IEmberParticleEmitterList& list)
    {
        if (list.GetNumEmitters() == 0)
            return 0;
        if (list.GetNumEmitters() == 1)
            return list.GetEmitter(0)->Render();
        // Drawing several emitters as one needs the particle simulation's layers.
        return 0;
    }

    void CEmberFile::GetTextureInfo(int* pA, int* pB)
    {
        *pA = 0;
        *pB = 0;
        for (CEmberParticleShape& shape : m_Shapes)
            for (CEmberParticleShapeFrame& frame : shape.m_pFrameList)
                if (frame.m_pTexture)
                {
                    int32_t a = 0, b = 0;
                    frame.m_pTexture->getInfo(&a, &b);
                    *pA += a;
                    *pB += b;
                }
    }
}
