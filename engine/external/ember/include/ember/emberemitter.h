// Running emitters: the emitter made from a prototype, its layers that emit and move particles,
// the particle record taken from the shared pool, and the colliders a caller may add.
#pragma once

#include "ember/emberase.h"
#include "ember/embermatrix.h"
#include "ember/emberparticles.h"
#include "ember/embervector.h"
#include "ember/fixedarray.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace EmberParticles
{
    class CEmberFile;
    class CEmberParticleEmitter;
    class CEmberParticleEmitterPrototype;
    class CEmberParticleLayer;
    class CEmberParticleLayerPrototype;
    class CEmberParticleLibrary;
    struct SEmberBirthValues;

    // Something particles bounce off. Given the time, a particle's position and velocity, the
    // time left of the step, its size and the part of the step already spent, it answers
    // whether the particle hits within the time left; on a hit it sets the hit time (from now)
    // and the particle's new position and direction (in position and velocity).
    class IEmberParticleCollider
    {
    public:
        virtual bool Collide(float fTime, CVector3& position, CVector3& velocity, float fRemaining, float fSize,
                             float fSpent, float& fHitTime) = 0;
        virtual ~IEmberParticleCollider() = default;
    };

    // An emitter carried by a particle, with the emitter time it started at.
    struct SEmberAttachedEmitter
    {
        float fStartTime;
        CEmberParticleEmitter* pEmitter;
    };

    // One particle. Records come from the shared pool and are linked into their layer's list,
    // newest first. The fields that walking a list and drawing a particle read come first, so
    // that they share the record's first cache lines; the step reads the rest.
    struct CEmberParticle
    {
        CEmberParticleLayer* pLayer;
        CEmberParticle* pPrev;
        CEmberParticle* pNext;
        CVector3 position;
        float angle;
        // Current values the draw reads.
        float size, height, visibility;
        float colorBlend;
        int32_t nFrame;
        bool bAlive;
        bool bColorChosen;
        CVector4 gradientColor;
        CVector4 emitterColor;
        const CEmberAse::CMeshInstance* pMesh;
        // Position minus the emitter position at birth.
        CVector3 offset;
        // The emitter position at birth.
        CVector3 birthCentre;
        CVector3 direction;
        float noisePhase;
        // The other current values.
        float speed, spin, meshSpin, zoom, motionRand, windFactor, orbit, attraction;
        // Birth values; times in ticks.
        float birthVisibility, birthTime, birthSpeed, birthSpin, birthMeshSpin, birthMotionRand, birthSize;
        float birthHeight, birthWeight, birthWindFactor, birthOrbit, birthAttraction, reserved, life;
        CVector3 meshAxis;
        float meshAngle;
        float meshScale;
        int32_t nStartFrame;
        std::vector<SEmberAttachedEmitter> attached;
    };

    // Asks the cache for a record's first bytes (all of it by default) ahead of their use: the
    // records of a list lie anywhere in the pool, and a walk would otherwise wait for each.
    inline void PrefetchParticle(const CEmberParticle* p, size_t bytes = sizeof(CEmberParticle))
    {
        const char* at = reinterpret_cast<const char*>(p);
        for (size_t offset = 0; offset < bytes; offset += 64)
            __builtin_prefetch(at + offset);
        __builtin_prefetch(at + bytes - 1);
    }

    // The process-wide pool of particle records, grown in blocks of 64.
    namespace ParticlePool
    {
        // A fresh record (default values, not linked).
        CEmberParticle* Allocate();
        // Destroys the record and puts it back on the free list.
        void Free(CEmberParticle* pParticle);
        // Frees every block; records still out become invalid. Done when the last library goes.
        void Release();
        // Records handed out and not freed; blocks held.
        int GetLiveCount();
        int GetBlockCount();
    }

    class CEmberParticleLayer
    {
    public:
        CEmberParticleLayer() = default;
        ~CEmberParticleLayer();
        CEmberParticleLayer(const CEmberParticleLayer&) = delete;
        CEmberParticleLayer& operator=(const CEmberParticleLayer&) = delete;

        void Init(CEmberParticleLayerPrototype* pPrototype, CEmberParticleEmitter* pEmitter);

        // Emits what is due and steps every particle, newest first.
        void Step(float fTime, float fDt, bool bEmit);
        // Removes every particle (with its emitters) and rearms an emit-once layer.
        void Reset();

        // Draws up to nMax particles (all for a negative value); the particles drawn.
        int Render(int nMax, bool bRandomSubset);
        // Draws a list running newest to oldest as this layer (the list may chain several
        // emitters' particles); the particles drawn.
        int RenderList(CEmberParticle* pNewest, CEmberParticle* pOldest, int nCount, int nMax, bool bRandomSubset);

        int GetNumParticles() const { return m_nParticles; }
        CEmberParticle* GetNewest() const { return m_pFirst; }
        CEmberParticle* GetOldest() const { return m_pLast; }
        CEmberParticleLayerPrototype* GetPrototype() const { return m_pPrototype; }
        CEmberParticleEmitter* GetEmitter() const { return m_pEmitter; }
        const CMatrix33& GetFinalOrientation() const { return m_FinalOrientation; }
        bool HasLocalOrientation() const { return m_bHasLocalOrientation; }

    private:
        void UpdateOrientation();
        void Spawn(int nIndex, float fTime, const SEmberBirthValues& birth);
        // Steps one particle of an emitter that is 3D or not; false when it was removed.
        bool StepParticle(CEmberParticle& p, float fTime, float fDt, bool is3D);
        void RemoveParticle(CEmberParticle* pParticle);
        void AttachEmitters(CEmberParticle& p, int nTrigger, float fTime);

        CEmberParticleLayerPrototype* m_pPrototype = nullptr;
        bool m_bEmittedOnce = false;
        bool m_bHasLocalOrientation = false;
        float m_fAccumulator = 0;
        CMatrix33 m_LocalOrientation;
        CMatrix33 m_FinalOrientation;
        int32_t m_nParticles = 0;
        CEmberParticle* m_pFirst = nullptr;
        CEmberParticle* m_pLast = nullptr;
        CEmberParticleEmitter* m_pEmitter = nullptr;
        CEmberParticleLibrary* m_pLibrary = nullptr;
        CEmberFile* m_pFile = nullptr;
    };

    // The emitter parameters at the current time.
    struct SEmberEmitterValues
    {
        float lifeScale, numberScale, visibilityScale, spinScale, meshSpinScale, velocityScale, weightScale;
        float reservedScale, zoom, colorBlend, sizeScale, motionRandScale, direction, spread, shapeAngle;
        float shapeWidth, shapeHeight, windScale, orbitScale, attractionScale;
    };

    class CEmberParticleEmitter : public IEmberParticleEmitter
    {
    public:
        // An emitter of the prototype; pParent is the emitter whose particle carries it.
        CEmberParticleEmitter(CEmberParticleEmitterPrototype* pPrototype, CEmberParticleEmitter* pParent);
        ~CEmberParticleEmitter() override;
        CEmberParticleEmitter(const CEmberParticleEmitter&) = delete;
        CEmberParticleEmitter& operator=(const CEmberParticleEmitter&) = delete;

        void Reset() override;
        int Render(int nMaxParticles, bool bRandomSubset) override;
        int Render() override;
        void Move(float fTime, float fDt, float x, float y, float z, bool bEmit) override;
        void Move(float fTime, float fDt) override;
        void PrepareMove(float, float) override {}
        bool Is3D() override;
        const char* GetName() override;
        void SetRotation(const float* pMatrix) override;
        bool SetLocalMatrix(const float* pMatrix) override;
        void SetWind(float x, float y, float z) override { m_Wind = CVector3(x, y, z); }
        void GetWind(float* x, float* y, float* z) override;
        void SetColor(float r, float g, float b, float a) override { m_Color = CVector4(r, g, b, a); }
        void GetColor(float* r, float* g, float* b, float* a) override;
        void SetTint(float r, float g, float b, float a) override { m_Tint = CVector4(r, g, b, a); }
        void GetTint(float* r, float* g, float* b, float* a) override;
        bool HasParticles() override;
        int GetNumParticles() override;
        void AddCollider(IEmberParticleCollider* pCollider) override;
        void SetOffset(float x, float y, float z) override { m_Offset = CVector3(x, y, z); }
        void GetOffset(float* x, float* y, float* z) override;
        void SetScale(float fScale) override { m_fScale = fScale; }
        float GetScale() override { return m_fScale; }
        void SetAngle(float fRadians) override { m_fAngle = fRadians; }
        void SetParticleCallback(EmberParticleCallback pCallback, void* pUserData) override;
        void SetUserData(int nData) override { m_nUserData = nData; }
        int GetUserData() override { return m_nUserData; }
        float GetDuration() override;
        bool HasInfiniteParticles() override;
        CVector3 GetOffset() override { return m_Offset; }
        int GetTicksPerSecond() override { return 50; }

        // Whether new particles are emitted (a carried emitter stops when its particle dies).
        void SetEmitting(bool bEmitting) { m_bEmitting = bEmitting; }
        bool IsEmitting() const { return m_bEmitting; }
        // The top of the chain of carrying emitters.
        CEmberParticleEmitter* GetRoot();

        CEmberParticleEmitterPrototype* GetPrototype() const { return m_pPrototype; }
        CEmberParticleLibrary* GetLibrary() const { return m_pLibrary; }
        CEmberFile* GetFile() const { return m_pFile; }
        int GetNumLayers() const { return m_Layers.GetNumObjects(); }
        CEmberParticleLayer& GetLayer(int nIndex) { return m_Layers[nIndex]; }

        // What layers and particles read while stepping and drawing.
        const SEmberEmitterValues& GetValues() const { return m_Values; }
        float GetCurrentDirection() const { return m_fCurrentDirection; }
        const CVector3& GetPosition() const { return m_Position; }
        const CVector3& GetWindVector() const { return m_Wind; }
        const CVector4& GetColorVector() const { return m_Color; }
        const CVector4& GetTintVector() const { return m_Tint; }
        float GetAngle() const { return m_fAngle; }
        const CMatrix33& GetDirectionMatrix() const { return m_DirectionMatrix; }
        const CMatrix33& GetWorldRotation() const { return m_WorldRotation; }
        const CMatrix34& GetLocalMatrix() const { return m_LocalMatrix; }
        bool IsLocalIdentity() const { return m_bLocalIdentity; }
        const std::vector<IEmberParticleCollider*>& GetColliders() const { return m_Colliders; }
        EmberParticleCallback GetCallback() const { return m_pCallback; }
        void* GetCallbackData() const { return m_pCallbackData; }

    private:
        CEmberParticleEmitterPrototype* m_pPrototype;
        CVector4 m_Color;
        CVector4 m_Tint{1, 1, 1, 1};
        float m_fScale = 1;
        float m_fAngle = 0;
        CVector3 m_Offset;
        SEmberEmitterValues m_Values{};
        float m_fCurrentDirection = 0;
        CMatrix33 m_DirectionMatrix;
        CVector3 m_DirectionVector;
        CVector3 m_Position;
        bool m_bEmitFlag = true;
        CVector3 m_Wind;
        bool m_bEmitting = true;
        CMatrix33 m_WorldRotation;
        CEmberParticleLibrary* m_pLibrary;
        CEmberFile* m_pFile;
        std::vector<IEmberParticleCollider*> m_Colliders;
        CEmberParticleEmitter* m_pParent;
        EmberParticleCallback m_pCallback = nullptr;
        void* m_pCallbackData = nullptr;
        int m_nUserData = 0;
        CMatrix34 m_LocalMatrix;
        bool m_bLocalIdentity = true;
        CFixedArray<CEmberParticleLayer> m_Layers;
    };
}
