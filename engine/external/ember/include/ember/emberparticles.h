// The particle library's public interfaces: the library made by CreateParticleLibrary, the files
// it loads, the emitter prototypes those files hold and the running emitters made from them.
// Operations are listed in their slot order. Errors are thrown as CEmberException (bad input)
// or CEmberGraphicsException (a failed device call).
#pragma once

#include "ember/embervector.h"

#include <cstdint>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class IDevice;
    }
    class IEmberFileIO;
    class IEmberBitmapsFileLoader;
    class IEmberParticleCollider;
    class IEmberParticleEmitter;
    class IEmberParticleEmitterPrototype;

    // Creation flags of CreateParticleLibrary.
    enum : uint32_t
    {
        // The device makes textures straight from the stored image file bytes.
        EMBER_FLAG_DEVICE_DECODES = 1,
        // 24-byte vertices (no w) instead of 28-byte ones; the game's choice.
        EMBER_FLAG_SHORT_VERTICES = 2,
        // Keep the frames of every shape, used or not.
        EMBER_FLAG_KEEP_ALL_SHAPES = 4,
    };

    // The library version this build is: 1.1.15.
    constexpr uint32_t EMBER_SDK_VERSION = 0x1010F;

    // What a new particle's callback may change: position, direction, angle and birth centre.
    struct SEmberParticleSpawn
    {
        float x, y, z;
        float dirX, dirY, dirZ;
        float angle;
        float centerX, centerY, centerZ;
    };
    using EmberParticleCallback = void (*)(SEmberParticleSpawn* pSpawn, void* pUserData);

    // Emitters drawn together by IEmberFile::RenderEmitters.
    class IEmberParticleEmitterList
    {
    public:
        virtual int GetNumEmitters() = 0;
        virtual IEmberParticleEmitter* GetEmitter(int nIndex) = 0;
        virtual ~IEmberParticleEmitterList() = default;
    };

    class IEmberFile
    {
    public:
        // Textures of the frames of every used shape, then the images of the mesh scene.
        virtual void CreateTextures() = 0;
        virtual void DestroyTextures() = 0;
        // A new emitter of the named prototype, owned by the caller; CEmberException "Unable to
        // find Ember emitter '%s'" when the file holds none.
        virtual IEmberParticleEmitter* CreateEmitter(const char* pName) = 0;
        virtual int GetNumEmitters() = 0;
        // The first prototype, in file order, whose name matches byte for byte; null when none.
        virtual IEmberParticleEmitterPrototype* FindEmitter(const char* pName) = 0;
        // The prototype at a 0-based index.
        virtual IEmberParticleEmitterPrototype* GetEmitter(int nIndex) = 0;
        virtual void RestoreTextures() = 0;
        // Draws emitters of this file as one, layer by layer; the particles drawn.
        virtual int RenderEmitters(IEmberParticleEmitterList& list) = 0;
        virtual ~IEmberFile() = default;
        // Sums the two figures of every frame texture's getInfo.
        virtual void GetTextureInfo(int* pA, int* pB) = 0;
        virtual void SetUserData(int nData) = 0;
        virtual int GetUserData() = 0;
    };

    class IEmberParticleLibrary
    {
    public:
        virtual ~IEmberParticleLibrary() = default;
        // Reads a particle file from the caller's file (read errors become CEmberException).
        virtual IEmberFile* LoadEmberFile(IEmberFileIO* pFile) = 0;
        // Reads a particle file by name through the library's file manager; the whole file must
        // be consumed.
        virtual IEmberFile* LoadEmberFile(const char* pFileName) = 0;
        // Keeps the device and the bitmaps loader (neither owned) and makes the batch's vertex
        // buffer; CEmberGraphicsException "Can't particles vertex buffer" when that fails.
        virtual void Init(EmberGraphics::IDevice* pDevice, IEmberBitmapsFileLoader* pLoader) = 0;
        virtual void Done() = 0;
        // Draws the queued particles.
        virtual void Flush() = 0;
        // Quads per batch.
        virtual int GetBatchSize() = 0;
    };

    class IEmberParticleEmitter
    {
    public:
        virtual void Reset() = 0;
        virtual int Render(int nMaxParticles, bool bRandomSubset) = 0;
        virtual int Render() = 0;
        virtual void Move(float fTime, float fDt, float x, float y, float z, bool bEmit) = 0;
        virtual void Move(float fTime, float fDt) = 0;
        virtual void PrepareMove(float fTime, float fDt) = 0;
        virtual bool Is3D() = 0;
        virtual const char* GetName() = 0;
        virtual void SetRotation(const float* pMatrix) = 0;
        virtual bool SetLocalMatrix(const float* pMatrix) = 0;
        virtual void SetWind(float x, float y, float z) = 0;
        virtual void GetWind(float* x, float* y, float* z) = 0;
        virtual void SetColor(float r, float g, float b, float a) = 0;
        virtual void GetColor(float* r, float* g, float* b, float* a) = 0;
        virtual void SetTint(float r, float g, float b, float a) = 0;
        virtual void GetTint(float* r, float* g, float* b, float* a) = 0;
        virtual bool HasParticles() = 0;
        virtual int GetNumParticles() = 0;
        virtual void AddCollider(IEmberParticleCollider* pCollider) = 0;
        virtual void SetOffset(float x, float y, float z) = 0;
        virtual void GetOffset(float* x, float* y, float* z) = 0;
        virtual void SetScale(float fScale) = 0;
        virtual float GetScale() = 0;
        virtual void SetAngle(float fRadians) = 0;
        virtual void SetParticleCallback(EmberParticleCallback pCallback, void* pUserData) = 0;
        virtual void SetUserData(int nData) = 0;
        virtual int GetUserData() = 0;
        virtual float GetDuration() = 0;
        virtual bool HasInfiniteParticles() = 0;
        virtual ~IEmberParticleEmitter() = default;
        virtual CVector3 GetOffset() = 0;
        virtual int GetTicksPerSecond() = 0;
    };

    // A prototype answers the description operations; the running ones are programming errors
    // on a prototype: they report the assertion "false" and do nothing.
    class IEmberParticleEmitterPrototype : public IEmberParticleEmitter
    {
    public:
        void Reset() override;
        int Render(int nMaxParticles, bool bRandomSubset) override;
        int Render() override;
        void Move(float fTime, float fDt, float x, float y, float z, bool bEmit) override;
        void Move(float fTime, float fDt) override;
        void PrepareMove(float fTime, float fDt) override;
        void SetRotation(const float* pMatrix) override;
        bool SetLocalMatrix(const float* pMatrix) override;
        void SetTint(float r, float g, float b, float a) override;
        void GetTint(float* r, float* g, float* b, float* a) override;
        bool HasParticles() override;
        int GetNumParticles() override;
        void AddCollider(IEmberParticleCollider* pCollider) override;
        void SetOffset(float x, float y, float z) override;
        void GetOffset(float* x, float* y, float* z) override;
        void SetScale(float fScale) override;
        float GetScale() override;
        void SetAngle(float fRadians) override;
        void SetParticleCallback(EmberParticleCallback pCallback, void* pUserData) override;
        CVector3 GetOffset() override;
        int GetTicksPerSecond() override;
    };

    // A new library of this version with the creation flags; CEmberException "Incompatible
    // Ember.dll and SDK version (...)" for any version but EMBER_SDK_VERSION.
    IEmberParticleLibrary* CreateParticleLibrary(uint32_t nVersion, uint32_t nFlags);
}
