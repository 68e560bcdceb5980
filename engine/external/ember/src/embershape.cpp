// Shapes: reading, frame textures (embedded images or atlas rectangles) and frame animation.
#include "ember/embershape.h"

#include "ember/emberassert.h"
#include "ember/embergraphics.h"
#include "ember/emberio.h"
#include "ember/emberlibrary.h"
#include "ember/emberparticlefile.h"
#include "emberreader.h"

#include <algorithm>
#include <cmath>

namespace EmberParticles
{
    namespace
    {
        // Byte count, no bytes, two factors.
        constexpr size_t kFrameBytes = 4 + 4 + 4;
    }

    // ---- CEmberParticleShapeFrame ----

    CEmberParticleShapeFrame::CEmberParticleShapeFrame() = default;

    CEmberParticleShapeFrame::~CEmberParticleShapeFrame() { DestroyTexture(); }

    // Deletes the texture only when the frame made it; one handed out by the bitmaps file is
    // merely forgotten. Both fields are reset, so a second call does nothing and CreateTextures
    // sees the frame as one still to be filled.
    void CEmberParticleShapeFrame::DestroyTexture()
    {
        if (m_bOwnsTexture)
            delete m_pTexture;
        m_pTexture = nullptr;
        m_bOwnsTexture = false;
    }

    // ---- CEmberParticleShape ----

    CEmberParticleShape::CEmberParticleShape() = default;

    CEmberParticleShape::~CEmberParticleShape()
    {
        // Frame textures may belong to the atlas: drop them before giving the atlas back.
        m_pFrameList.Destroy();
        // The file goes back through the loader kept by Read, the one that loaded it, rather than
        // through whatever loader the library answers now.
        if (m_pBitmapsFile && m_pBitmapsFileLoader)
            m_pBitmapsFileLoader->release(m_pBitmapsFile);
    }

    // The order of the reads is the file layout. Below version 0x28000 the frame count comes
    // before the name; from 0x28000 on, a word of flags follows the id, and its lowest bit decides
    // whether an atlas name or a frame count comes next.
    void CEmberParticleShape::Read(CEmberReader& reader)
    {
        m_pFile = &reader.GetFile();
        const int32_t version = reader.GetVersion();
        int32_t frames = 0;
        if (version < 0x28000)
            frames = reader.ReadInt();
        reader.ReadString(m_Name);
        m_nId = reader.ReadUInt();
        bool atlas = false;
        if (version >= 0x28000)
        {
            atlas = (reader.ReadUInt() & 1) != 0;
            if (atlas)
                reader.ReadString(m_AtlasName);
            else
                frames = reader.ReadInt();
        }

        if (atlas)
        {
            IEmberBitmapsFileLoader* loader = GetEmberFile()->GetLibrary()->GetBitmapsFileLoader();
            EMBER_ASSERT(GetEmberFile()->GetLibrary()->GetBitmapsFileLoader() != NULL);
            if (!loader)
                throw CEmberException("Shape '%s' needs the bitmaps file '%s' but the library has no bitmaps loader",
                                      m_Name.GetString(), m_AtlasName.GetString());
            m_pBitmapsFile = loader->load(m_AtlasName.GetString(), m_Name.GetString());
            // Kept even when the load gave null: the destructor releases only when both pointers
            // are set, so a failed load has nothing to give back.
            m_pBitmapsFileLoader = loader;
            EMBER_ASSERT(m_pBitmapsFile);
            if (!m_pBitmapsFile)
                CEmberReader::Fail("the bitmaps file '%s' of shape '%s' could not be loaded", m_AtlasName.GetString(),
                                   m_Name.GetString());
            // An atlas without the shape's name leaves the shape without frames: it draws with
            // the default frame.
            const int32_t count = m_pBitmapsFile->getFrameCount(m_Name.GetString());
            m_pFrameList.Create(count);
            for (CEmberParticleShapeFrame& frame : m_pFrameList)
                frame.m_pShape = this;
        }
        else
        {
            if (frames < 0)
                CEmberReader::Fail("shape '%s' has %d frames", m_Name.GetString(), frames);
            // The count comes from the file, so it is checked with the smallest size of a frame
            // record, 12 bytes, before the list is created: 10 frames need at least 120 bytes.
            reader.CheckFits(static_cast<uint32_t>(frames), kFrameBytes, "frames");
            m_pFrameList.Create(frames);
            for (CEmberParticleShapeFrame& frame : m_pFrameList)
            {
                frame.m_pShape = this;
                const int32_t bytes = reader.ReadCount(1, "frame image bytes");
                // One byte longer than the image, so an empty image still gets an array with an
                // element. The extra byte is not part of m_nFileBytes.
                frame.m_pFileBytes.reset(new uint8_t[static_cast<size_t>(bytes) + 1]);
                reader.Read(frame.m_pFileBytes.get(), bytes);
                frame.m_nFileBytes = bytes;
                frame.m_fWidthFactor = reader.ReadFloat();
                frame.m_fHeightFactor = reader.ReadFloat();
            }
        }

        m_nLoopCount = reader.ReadUInt();
        m_fFrameRate = reader.ReadFloat();
        m_bReverse = reader.ReadBool8();
        m_bPingPong = reader.ReadBool8();
        // Older files have no such byte; reading one would shift everything after it, so the
        // member keeps its value.
        if (version >= 0x25000)
            m_bRandomStart = reader.ReadBool8();
    }

    // May be called again: frames that have a texture are skipped, so after an exception or
    // DestroyTextures a new call makes just the ones that are absent. The embedded image bytes
    // stay in the frame for that reason.
    void CEmberParticleShape::CreateTextures()
    {
        CEmberParticleLibrary& library = *m_pFile->GetLibrary();
        for (int k = 0; k < m_pFrameList.GetNumObjects(); ++k)
        {
            CEmberParticleShapeFrame& frame = m_pFrameList[k];
            if (frame.m_pTexture)
                continue;
            if (m_pBitmapsFile)
            {
                int32_t width = 0, height = 0;
                EmberGraphics::ITexture* texture =
                    m_pBitmapsFile->getBitmap(m_Name.GetString(), k, &width, &height, &frame.m_fLeft, &frame.m_fTop,
                                              &frame.m_fRight, &frame.m_fBottom);
                // A frame the atlas cannot give stays without a texture, and the remaining frames
                // are still tried.
                if (!texture)
                    continue;
                frame.m_pTexture = texture;
                frame.m_bOwnsTexture = false;
                // The longer side becomes 64 units and the other keeps the proportion: 128 by 32
                // pixels gives 64 by 16, and 32 by 128 gives 16 by 64. A square takes the second
                // branch; the test for a height above 0 there keeps a 0 by 0 answer from dividing
                // by zero.
                if (height < width)
                {
                    frame.m_fWidthFactor = 1.0f * 64;
                    frame.m_fHeightFactor = static_cast<float>(height) / static_cast<float>(width) * 64;
                }
                else if (height > 0)
                {
                    frame.m_fHeightFactor = 1.0f * 64;
                    frame.m_fWidthFactor = static_cast<float>(width) / static_cast<float>(height) * 64;
                }
                continue;
            }

            int32_t result = CreateLibraryImage(library, frame.m_pFileBytes.get(), frame.m_nFileBytes, frame.m_Image);
            if (result < 0)
                throw CEmberGraphicsException(result, "Can't create shape texture");
            EmberGraphics::ITexture* texture = nullptr;
            // The result is looked at only after the image has been reset, so the image is freed
            // when the device refuses the texture too.
            result = library.GetDevice()->createTexture(&texture, frame.m_Image.pBitmap.get(), 0);
            // The image served only to make the texture.
            frame.m_Image.Reset();
            if (result < 0)
                throw CEmberGraphicsException(result, "Can't create shape texture");
            frame.m_pTexture = texture;
            frame.m_bOwnsTexture = true;
        }
    }

    void CEmberParticleShape::DestroyTextures()
    {
        for (CEmberParticleShapeFrame& frame : m_pFrameList)
            frame.DestroyTexture();
    }

    void CEmberParticleShape::RestoreTextures()
    {
        for (CEmberParticleShapeFrame& frame : m_pFrameList)
            if (frame.m_pTexture)
                frame.m_pTexture->restore();
    }

    // Counts whole frames passed since birth, adds the start frame, then splits the sum into a
    // position within a pass and a number of passes. The age is in the time unit of the frame
    // rate; the particle step passes seconds.
    int CEmberParticleShape::GetFrameIndex(float fAge, int nStartFrame) const
    {
        const int n = std::max(m_pFrameList.GetNumObjects(), 1);
        if (n == 1)
            return 0;
        // The start frame is held within the list, since it is also what the early returns below
        // answer.
        const int k = std::clamp(nStartFrame, 0, n - 1);
        if (m_fFrameRate == 0)
            return k;
        // A ping-pong pass is one frame shorter, so the frames at the turns are not shown twice:
        // with 4 frames the period is 3 and the sequence runs 0, 1, 2, 3, 2, 1, then 0 again.
        const int period = m_bPingPong ? n - 1 : n;
        const float steps = std::trunc(m_fFrameRate * fAge);
        // A negative, huge or undefined age shows the start frame rather than overflow.
        if (!(steps >= 0 && steps < 1e9f))
            return k;
        const int h = k + static_cast<int>(steps);
        int r = h % period;
        int cycle = h / period;
        bool forward = true;
        if (m_bPingPong)
        {
            // Odd passes run backwards. There and back count as one loop, hence the halving: with
            // 4 frames, h = 7 is pass 2, forward again, in loop 1.
            forward = cycle % 2 == 0;
            cycle /= 2;
        }
        // A loop count of 0 repeats for ever. Otherwise the animation rests on frame 0 once its
        // loops are done, whatever the reverse flag says: 4 frames, 2 loops and no ping-pong reach
        // this at h = 8.
        if (m_nLoopCount != 0 && static_cast<uint32_t>(cycle) >= m_nLoopCount)
            return 0;
        if (m_bPingPong && !forward)
            r = n - r - 1;
        // Reversing mirrors the finished index, so it combines with ping-pong and applies to the
        // start frame too: of 4 frames, position 1 becomes 2.
        if (m_bReverse)
            r = n - r - 1;
        return r;
    }

    const CEmberParticleShapeFrame& CEmberParticleShape::GetFrame(int index) const
    {
        // Also covers a shape with an empty list, for which GetFrameIndex answers 0.
        if (index < 0 || index >= m_pFrameList.GetNumObjects())
            return GetDefaultFrame();
        return m_pFrameList[index];
    }

    const CEmberParticleShapeFrame& CEmberParticleShape::GetDefaultFrame()
    {
        // What a layer without a shape draws: the whole texture rectangle, 64 units a side.
        struct SDefaultFrame
        {
            CEmberParticleShapeFrame frame;
            SDefaultFrame() { frame.m_fWidthFactor = frame.m_fHeightFactor = 64; }
        };
        // Built on the first call and shared by every caller afterwards. The object is const, so
        // its factors have to be set in the constructor.
        static const SDefaultFrame made;
        return made.frame;
    }
}
