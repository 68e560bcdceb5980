// Particle shapes: the frames a layer draws, either image files embedded in the particle file or
// rectangles of a shared bitmap atlas, with the frame animation rule; and the visitors that find
// or remove a shape's references among the layers.
#pragma once

#include "ember/emberimage.h"
#include "ember/emberstring.h"
#include "ember/fixedarray.h"

#include <cstdint>
#include <memory>

namespace EmberParticles
{
    namespace EmberGraphics
    {
        class ITexture;
    }
    class CEmberFile;
    class CEmberReader;
    class CEmberParticleShape;
    class IEmberBitmapsFile;
    class IEmberBitmapsFileLoader;

    class CEmberParticleShapeFrame
    {
    public:
        CEmberParticleShapeFrame();
        ~CEmberParticleShapeFrame();
        CEmberParticleShapeFrame(const CEmberParticleShapeFrame&) = delete;
        CEmberParticleShapeFrame& operator=(const CEmberParticleShapeFrame&) = delete;

        // Made from the frame's bytes while its texture is created; empty otherwise.
        SEmberImage m_Image;
        // Owned for embedded frames; an atlas frame's texture is the atlas's.
        EmberGraphics::ITexture* m_pTexture = nullptr;
        bool m_bOwnsTexture = false;
        CEmberParticleShape* m_pShape = nullptr;
        std::unique_ptr<uint8_t[]> m_pFileBytes;
        int32_t m_nFileBytes = 0;
        float m_fWidthFactor = 1;
        float m_fHeightFactor = 1;
        float m_fReserved = 0;
        float m_fLeft = 0, m_fTop = 0, m_fRight = 1, m_fBottom = 1;

        // Releases an owned texture and forgets the texture.
        void DestroyTexture();
    };

    class CEmberParticleShape
    {
    public:
        CEmberParticleShape();
        ~CEmberParticleShape();
        CEmberParticleShape(const CEmberParticleShape&) = delete;
        CEmberParticleShape& operator=(const CEmberParticleShape&) = delete;

        // Reads the shape record of the reader's version; an atlas shape takes its atlas from
        // the library's bitmaps loader.
        void Read(CEmberReader& reader);

        // Textures of frames that have none: embedded frames through the device, atlas frames
        // from the atlas. CEmberGraphicsException "Can't create shape texture" on a device failure.
        void CreateTextures();
        void DestroyTextures();
        // Restore of every frame texture.
        void RestoreTextures();
        // Drops the frames (an unused shape keeps its entry without them).
        void RemoveFrames() { m_pFrameList.Destroy(); }

        // The frame shown at an age in seconds for a particle that started on startFrame.
        int GetFrameIndex(float fAge, int nStartFrame) const;
        int GetNumFrames() const { return m_pFrameList.GetNumObjects(); }
        // The frame at index; a shape without frames (or an index outside them) gives the
        // default frame: no texture, the whole texture rectangle, factors 64.
        const CEmberParticleShapeFrame& GetFrame(int index) const;
        static const CEmberParticleShapeFrame& GetDefaultFrame();
        CEmberFile* GetEmberFile() const { return m_pFile; }

        uint32_t m_nId = static_cast<uint32_t>(-1);
        float m_fFrameRate = 5;
        bool m_bPingPong = false;
        bool m_bReverse = false;
        bool m_bRandomStart = false;
        uint32_t m_nLoopCount = 0;
        CFixedArray<CEmberParticleShapeFrame> m_pFrameList;
        CEmberFile* m_pFile = nullptr;
        CString m_Name;
        CString m_AtlasName;
        IEmberBitmapsFile* m_pBitmapsFile = nullptr;
        // The loader the atlas came from, which takes it back.
        IEmberBitmapsFileLoader* m_pBitmapsFileLoader = nullptr;
    };

    class IEmberParticleShapeVisitor
    {
    public:
        virtual void Visit(CEmberParticleShape*& pShape) = 0;
        virtual ~IEmberParticleShapeVisitor() = default;
    };

    // Finds whether some reference points to the shape.
    class CEmberParticleShapeIsUsedVisitor : public IEmberParticleShapeVisitor
    {
    public:
        explicit CEmberParticleShapeIsUsedVisitor(const CEmberParticleShape* pShape) : m_pShape(pShape) {}
        void Visit(CEmberParticleShape*& pShape) override
        {
            if (pShape == m_pShape)
                m_bFound = true;
        }
        bool IsFound() const { return m_bFound; }

    private:
        const CEmberParticleShape* m_pShape;
        bool m_bFound = false;
    };

    // Clears every reference to the shape.
    class CEmberParticleShapeRemoveVisitor : public IEmberParticleShapeVisitor
    {
    public:
        explicit CEmberParticleShapeRemoveVisitor(const CEmberParticleShape* pShape) : m_pShape(pShape) {}
        void Visit(CEmberParticleShape*& pShape) override
        {
            if (pShape == m_pShape)
                pShape = nullptr;
        }

    private:
        const CEmberParticleShape* m_pShape;
    };
}
