// One loaded particle file: its mesh scene, emitter prototypes and shapes, read in one pass.
#pragma once

#include "ember/emberase.h"
#include "ember/emberparticles.h"
#include "ember/embershape.h"
#include "ember/emberprototype.h"
#include "ember/fixedarray.h"

#include <cstdint>

namespace EmberParticles
{
    class CEmberParticleLibrary;
    namespace Engine
    {
        class CAbstractFile;
    }

    class CEmberFile : public IEmberFile
    {
    public:
        // The "EMBR" mark and the versions this reader takes.
        static constexpr uint32_t kFileId = 0x52424D45;
        static constexpr int32_t kOldestVersion = 0x24000;
        static constexpr int32_t kNewestVersion = 0x28000;

        explicit CEmberFile(CEmberParticleLibrary* pLibrary) : m_pLibrary(pLibrary) {}
        ~CEmberFile() override;
        CEmberFile(const CEmberFile&) = delete;
        CEmberFile& operator=(const CEmberFile&) = delete;

        // Reads the whole file from its position; CEmberException for a wrong mark or version and
        // for invalid records, the archive's Engine::CException for a short file.
        void Read(Engine::CAbstractFile& file);

        void CreateTextures() override;
        void DestroyTextures() override;
        IEmberParticleEmitter* CreateEmitter(const char* pName) override;
        int GetNumEmitters() override { return m_Emitters.GetNumObjects(); }
        IEmberParticleEmitterPrototype* FindEmitter(const char* pName) override;
        IEmberParticleEmitterPrototype* GetEmitter(int nIndex) override { return &m_Emitters[nIndex]; }
        void RestoreTextures() override;
        int RenderEmitters(IEmberParticleEmitterList& list) override;
        void GetTextureInfo(int* pA, int* pB) override;
        void SetUserData(int nData) override { m_nUserData = nData; }
        int GetUserData() override { return m_nUserData; }

        CEmberParticleLibrary* GetLibrary() const { return m_pLibrary; }
        CEmberAse& GetScene() { return m_Scene; }
        // The first shape of that id, or null.
        CEmberParticleShape* FindShape(uint32_t nId);
        int GetNumShapes() const { return m_Shapes.GetNumObjects(); }
        CEmberParticleShape& GetShape(int nIndex) { return m_Shapes[nIndex]; }
        CEmberParticleEmitterPrototype& GetPrototype(int nIndex) { return m_Emitters[nIndex]; }

        // Whether a layer of some prototype, at any depth, draws the shape.
        bool IsShapeUsed(const CEmberParticleShape& shape);
        // Clears every layer's reference to the shape; its entry stays.
        void RemoveShape(const CEmberParticleShape& shape);

    private:
        void VisitShapes(IEmberParticleShapeVisitor& visitor);

        // In order of need: prototypes point into the shapes and the scene's mesh instances, so
        // they go first when the file is destroyed.
        CEmberAse m_Scene;
        CEmberParticleLibrary* m_pLibrary;
        CFixedArray<CEmberParticleShape> m_Shapes;
        CFixedArray<CEmberParticleEmitterPrototype> m_Emitters;
        int m_nUserData = 0;
    };
}
