// Reading a particle file and the file's texture and emitter operations.
#include "ember/emberparticlefile.h"

#include "ember/emberemitter.h"
#include "ember/embergraphics.h"
#include "ember/emberlibrary.h"
#include "emberreader.h"

#include <cstring>
#include <vector>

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

    // Fills the object in the order the data is stored. A wrong id or version throws before
    // anything is created; an exception later on leaves the parts read so far in place.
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
        // Must come before the scene, shapes and emitters are read, as they all go through this
        // reader.
        reader.SetVersion(version);

        m_Scene.Read(reader);

        m_Shapes.Create(reader.ReadCount(kShapeBytes, "shapes"));
        for (CEmberParticleShape& shape : m_Shapes)
            shape.Read(reader);

        // Emitters come last because their prototypes point into the shapes and the scene, which
        // must exist by then.
        m_Emitters.Create(reader.ReadCount(kMinEmitterBytes, "emitters"));
        for (CEmberParticleEmitterPrototype& emitter : m_Emitters)
            emitter.Read(reader, nullptr);

        // Use can be judged only once all emitters are read. An unused shape loses its frames but
        // keeps its place in m_Shapes, so pointers to the other shapes stay valid.
        if (!(m_pLibrary->GetFlags() & EMBER_FLAG_KEEP_ALL_SHAPES))
            for (CEmberParticleShape& shape : m_Shapes)
                if (!IsShapeUsed(shape))
                    shape.RemoveFrames();

        m_Scene.CreateVertexBuffers(*m_pLibrary);

        // The trailer and the view values are not used.
        reader.ReadUInt();
        // With the trailer value above, thirteen values are taken from the stream.
        for (int i = 0; i < 12; ++i)
            reader.ReadUInt();
    }

    // The common walk behind IsShapeUsed and RemoveShape. It goes through the emitters and not
    // through m_Shapes, so it reaches shapes by their uses.
    void CEmberFile::VisitShapes(IEmberParticleShapeVisitor& visitor)
    {
        for (CEmberParticleEmitterPrototype& emitter : m_Emitters)
            emitter.VisitShapes(visitor);
    }

    // Walks every emitter on each call, even after a match, so testing all shapes costs shapes
    // times emitters.
    bool CEmberFile::IsShapeUsed(const CEmberParticleShape& shape)
    {
        CEmberParticleShapeIsUsedVisitor visitor(&shape);
        VisitShapes(visitor);
        return visitor.IsFound();
    }

    // Acts on the emitters' uses only; the shape itself stays in m_Shapes.
    void CEmberFile::RemoveShape(const CEmberParticleShape& shape)
    {
        CEmberParticleShapeRemoveVisitor visitor(&shape);
        VisitShapes(visitor);
    }

    // A linear search in which the first shape wins if an id occurs twice. Returns null if there
    // is no match.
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
        // The same choice as at the end of Read: shapes that lost their frames there are passed
        // over here.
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

    // Compares case-sensitively and looks only at the file's top-level emitters. Unnamed emitters
    // never match, and the first of several equal names wins.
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
        IEmberParticleEmitterPrototype* prototype = FindEmitter(pName);
        if (!prototype)
            throw CEmberException("Unable to find Ember emitter '%s'", pName ? pName : "");
        // The cast holds because FindEmitter returns only elements of m_Emitters. Nothing here
        // keeps the new emitter, so the caller takes it over.
        return new CEmberParticleEmitter(static_cast<CEmberParticleEmitterPrototype*>(prototype), nullptr);
    }

    // Draws layer by layer across all emitters instead of emitter by emitter, so that equal layers
    // go out in one RenderList call. Returns the sum of what those calls report.
    int CEmberFile::RenderEmitters(IEmberParticleEmitterList& list)
    {
        const int count = list.GetNumEmitters();
        if (count <= 0)
            return 0;
        // A single emitter needs no chaining and may be any implementation of the interface; the
        // path below keeps only CEmberParticleEmitter objects.
        if (count == 1)
            return list.GetEmitter(0)->Render();
        std::vector<CEmberParticleEmitter*> emitters;
        emitters.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            if (auto* emitter = dynamic_cast<CEmberParticleEmitter*>(list.GetEmitter(i)))
                emitters.push_back(emitter);
        if (emitters.empty())
            return 0;
        // The first emitter sets the layer count. With counts 3, 3 and 2, the third emitter is
        // passed over in every round.
        const int layers = emitters.front()->GetNumLayers();
        int drawn = 0;
        for (int j = 0; j < layers; ++j)
        {
            // Chain layer j of every emitter into one list, in emitter order, draw it through the
            // first non-empty one, and take the chain apart again.
            std::vector<CEmberParticleLayer*> chained;
            int total = 0;
            for (CEmberParticleEmitter* emitter : emitters)
            {
                if (emitter->GetNumLayers() != layers)
                    continue;
                CEmberParticleLayer& layer = emitter->GetLayer(j);
                // An empty layer has no end particles to link.
                if (layer.GetNumParticles() == 0)
                    continue;
                if (!chained.empty())
                {
                    // Each layer's list runs from newest to oldest through pNext, so the oldest
                    // particle of the last layer is joined to the newest of this one. Layers of 3
                    // and 2 particles form one list of 5.
                    chained.back()->GetOldest()->pNext = layer.GetNewest();
                    layer.GetNewest()->pPrev = chained.back()->GetOldest();
                }
                chained.push_back(&layer);
                total += layer.GetNumParticles();
            }
            if (chained.empty())
                continue;
            // Cuts only the joints made above, which puts the null ends of each layer's own list
            // back. A single layer has no joint, so the loop does nothing.
            auto unchain = [&chained]() {
                for (size_t i = 0; i + 1 < chained.size(); ++i)
                {
                    chained[i]->GetOldest()->pNext = nullptr;
                    chained[i + 1]->GetNewest()->pPrev = nullptr;
                }
            };
            try
            {
                drawn += chained.front()->RenderList(chained.front()->GetNewest(), chained.back()->GetOldest(), total,
                                                     -1, false);
            }
            catch (...)
            {
                // Without this, an exception would leave the particles of separate emitters linked
                // together, and later walks through one layer would run on into another.
                unchain();
                throw;
            }
            unchain();
        }
        return drawn;
    }

    void CEmberFile::GetTextureInfo(int* pA, int* pB)
    {
        *pA = 0;
        *pB = 0;
        // Adds up frame by frame, so a texture shared by several frames is counted once for each
        // of them.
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
