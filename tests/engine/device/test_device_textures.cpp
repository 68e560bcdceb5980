// Textures: the five pixel formats as drawn, addressing and filtering per stage, and the lock
// rules of textures and buffers with their contents reaching the picture.
#include "devicetestutil.h"

#include <cstring>

namespace devicetest
{
    namespace
    {
        constexpr uint32_t kBlue = 0xFF0000FF;
    }

    // Adds to the device fixture a helper that turns a 2 x 2 texture into four sampled colours, so
    // that tests can compare pictures as plain vectors.
    class GLDeviceTextures : public cGLDeviceTest
    {
    protected:
        // Draws the texture over an 8 x 8 block per texel of a 2 x 2 texture, blended by its
        // alpha over black, and returns the four block colours.
        std::vector<uint32_t> drawTwoByTwo(iTexture* texture)
        {
            clearTo(kBlack);
            m_device->setTexture(0, texture);
            // Blending and the texture stay set after the helper returns; a caller can draw again
            // under the same states.
            m_device->setRenderState(eRenderState::kAlphaBlendEnable, 1);
            m_device->setRenderState(eRenderState::kSrcBlend, static_cast<uint32_t>(eBlend::kSrcAlpha));
            m_device->setRenderState(eRenderState::kDestBlend, static_cast<uint32_t>(eBlend::kInvSrcAlpha));
            // Sixteen pixels for two texels on each axis. The half pixel offset places the border
            // between texels between pixels 7 and 8, so no block mixes two texels.
            EXPECT_EQ(drawQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF), eDeviceResult::kOk);
            // Samples inside each block, row by row, in the same order as the texels were given.
            return {pixel(4, 4), pixel(12, 4), pixel(4, 12), pixel(12, 12)};
        }
    };

    // Each format is checked twice: as it looks when drawn with blending, and as its raw texels
    // read back through a lock.
    TEST_F(GLDeviceTextures, EveryFormatDrawsItsPixels)
    {
        struct sCase
        {
            eFormat format;
            std::vector<uint32_t> texels;
            std::vector<uint32_t> expected; // blended over black
        };
        // Narrow channels widen by repeating their bits: in 0x80F0 of the 4-bit format, alpha 8
        // becomes 0x88 and green F becomes 0xFF, which blends over black to 0x88. In the X format
        // the top byte is 0 yet the texel draws opaque, while a clear alpha bit in the 1-bit
        // format leaves black.
        const sCase cases[] = {
            {eFormat::kA8R8G8B8, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF102030}, {kRed, 0xFF008000, kBlack, 0xFF102030}},
            {eFormat::kX8R8G8B8, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00102030}, {kRed, 0xFF00FF00, kBlue, 0xFF102030}},
            {eFormat::kR5G6B5, {0xF800, 0x07E0, 0x001F, 0xFFFF}, {kRed, 0xFF00FF00, kBlue, 0xFFFFFFFF}},
            {eFormat::kA1R5G5B5, {0xFC00, 0x83E0, 0x001F, 0xFFFF}, {kRed, 0xFF00FF00, kBlack, 0xFFFFFFFF}},
            {eFormat::kA4R4G4B4, {0xFF00, 0x80F0, 0x000F, 0xF123}, {kRed, 0xFF008800, kBlack, 0xFF112233}},
        };
        for (const sCase& c : cases)
        {
            // Adds the format's number to a failure message, since the cases share the same
            // assertions.
            SCOPED_TRACE(static_cast<int>(c.format));
            auto texture = makeTexture(2, 2, c.format, c.texels);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->getFormat(), c.format);
            EXPECT_EQ(texture->getLevelCount(), 1u);
            const auto colours = drawTwoByTwo(texture.get());
            for (size_t i = 0; i < 4; ++i)
                EXPECT_COLOR_NEAR(colours[i], c.expected[i], 2) << "texel " << i;
            // The device keeps no copy of the pixels after their upload: a later lock reads
            // them back from GL, bit for bit (the X format reads its unused alpha as full).
            sLockedRect locked;
            ASSERT_EQ(texture->lockRect(0, locked, nullptr, kLockReadOnly), eDeviceResult::kOk);
            const uint32_t size = formatBytesPerPixel(c.format);
            // Masks the top byte for the X format on both sides of the comparison, because the
            // value read there need not be the one given.
            const uint32_t unused = c.format == eFormat::kX8R8G8B8 ? 0xFF000000u : 0u;
            for (size_t i = 0; i < 4; ++i)
            {
                // Starts from zero because a 16-bit format fills just two of the four bytes; the
                // others must not hold leftovers.
                uint32_t texel = 0;
                // Row i / 2 steps by the returned pitch and column i % 2 by the texel size: texel
                // 3 of a 16-bit format lies at pitch + 2.
                std::memcpy(&texel, static_cast<const uint8_t*>(locked.bits) + (i / 2) * locked.pitch + (i % 2) * size, size);
                EXPECT_EQ(texel & ~unused, c.texels[i] & ~unused) << "texel " << i;
            }
            ASSERT_EQ(texture->unlockRect(0), eDeviceResult::kOk);
        }
    }

    // Pixels given at creation that are all greys (font pages: white glyphs on transparent
    // black) are kept as grey and alpha: they draw, tinted or not, and lock exactly as the same
    // pixels kept whole, and a write that brings colour in is drawn in colour.
    TEST_F(GLDeviceTextures, GreyPixelsWithAlphaDrawAndLockAsGiven)
    {
        // Red, green and blue are equal in each texel. The last one is a dark grey, so keeping
        // alpha alone and assuming white would not pass.
        const std::vector<uint32_t> texels = {0xFFFFFFFF, 0x80FFFFFF, 0x00000000, 0x40303030};
        std::vector<uint8_t> bytes(texels.size() * 4);
        std::memcpy(bytes.data(), texels.data(), bytes.size());
        std::unique_ptr<iTexture> given;
        // The same pixels go in by two ways, at creation here and through the fixture's helper
        // below, to be compared with each other.
        ASSERT_EQ(m_device->createTextureWithPixels(2, 2, eFormat::kA8R8G8B8, ePool::kManaged, bytes, given), eDeviceResult::kOk);
        auto whole = makeTexture(2, 2, eFormat::kA8R8G8B8, texels);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(given->getFormat(), eFormat::kA8R8G8B8);

        // An exact comparison, without tolerance: the two textures must give identical pictures.
        EXPECT_EQ(drawTwoByTwo(given.get()), drawTwoByTwo(whole.get()));
        // The first draw serves to set the texture and the blending; its picture is cleared and
        // the quad drawn again in the tint.
        const auto tinted = [&](iTexture* texture) {
            drawTwoByTwo(texture);
            clearTo(kBlack);
            EXPECT_EQ(drawQuad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF20C040), eDeviceResult::kOk);
            return std::vector<uint32_t>{pixel(4, 4), pixel(12, 4), pixel(4, 12), pixel(12, 12)};
        };
        EXPECT_EQ(tinted(given.get()), tinted(whole.get()));
        // Opaque white times the tint is the tint itself. This pins the colour down, where the
        // line above would also accept two equally wrong pictures.
        EXPECT_EQ(tinted(given.get())[0], 0xFF20C040u);

        // Copies the texels out before unlocking, so the result does not depend on the locked
        // memory.
        const auto lockedTexels = [](iTexture* texture) {
            sLockedRect locked;
            EXPECT_EQ(texture->lockRect(0, locked, nullptr, kLockReadOnly), eDeviceResult::kOk);
            std::vector<uint32_t> read(4);
            for (size_t i = 0; i < 4; ++i)
                std::memcpy(&read[i], static_cast<const uint8_t*>(locked.bits) + (i / 2) * locked.pitch + (i % 2) * 4, 4);
            EXPECT_EQ(texture->unlockRect(0), eDeviceResult::kOk);
            return read;
        };
        EXPECT_EQ(lockedTexels(given.get()), texels);

        // Colour written through a lock: the texture is whole again, its other texels kept.
        sLockedRect locked;
        // No read-only flag, so the write counts. The whole level is locked, and its first four
        // bytes are texel (0, 0).
        ASSERT_EQ(given->lockRect(0, locked, nullptr, 0), eDeviceResult::kOk);
        std::memcpy(locked.bits, &kRed, 4);
        ASSERT_EQ(given->unlockRect(0), eDeviceResult::kOk);
        // Differs from the original in one texel, so the comparison also shows that the three
        // unwritten ones survived.
        std::vector<uint32_t> changed = texels;
        changed[0] = kRed;
        EXPECT_EQ(lockedTexels(given.get()), changed);
        // Taken before the comparison draw, which paints over the same pixels.
        const auto colours = drawTwoByTwo(given.get());
        EXPECT_EQ(colours[0], kRed);
        // The temporary texture lives until the end of this statement, long enough for the helper
        // to draw and read it.
        EXPECT_EQ(colours, drawTwoByTwo(makeTexture(2, 2, eFormat::kA8R8G8B8, changed).get()));
    }

    TEST_F(GLDeviceTextures, AddressingModesRepeatMirrorOrClamp)
    {
        auto texture = makeTexture(2, 1, eFormat::kA8R8G8B8, {kRed, kBlue});
        ASSERT_NE(texture, nullptr);
        m_device->setTexture(0, texture.get());
        struct sCase
        {
            eTextureAddress mode;
            std::vector<uint32_t> expected;
        };
        // Pixel i samples u = (i + 0.5) / 4, two pixels a texel. Pixel 4 has u = 1.125: clamping
        // holds blue, mirroring reads 0.875, blue, and wrapping reads 0.125, red. At pixel 6, u =
        // 1.625, mirroring gives red and wrapping blue.
        const sCase cases[] = {
            {eTextureAddress::kClamp, {kRed, kRed, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}},
            {eTextureAddress::kMirror, {kRed, kRed, kBlue, kBlue, kBlue, kBlue, kRed, kRed}},
            {eTextureAddress::kWrap, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.mode));
            m_device->setTextureStageState(0, eTextureStageState::kAddressU, static_cast<uint32_t>(c.mode));
            // Set for both axes, though v ends at 1, so the differences in the row come from u.
            m_device->setTextureStageState(0, eTextureStageState::kAddressV, static_cast<uint32_t>(c.mode));
            clearTo(kBlack);
            // Eight pixels over u = 0..2.
            ASSERT_EQ(drawQuad(-0.5f, -0.5f, 7.5f, 3.5f, 0xFFFFFFFF, 2.0f, 1.0f), eDeviceResult::kOk);
            EXPECT_EQ(row(1, 0, 8), c.expected);
        }
    }

    TEST_F(GLDeviceTextures, LinearFilteringMixesNeighbours)
    {
        auto texture = makeTexture(2, 1, eFormat::kA8R8G8B8, {kRed, kBlue});
        ASSERT_NE(texture, nullptr);
        m_device->setTexture(0, texture.get());
        m_device->setTextureStageState(0, eTextureStageState::kAddressU, static_cast<uint32_t>(eTextureAddress::kClamp));
        clearTo(kBlack);
        // Pixel 3 samples u = 3.5 / 8 = 0.4375, still in the left half, so the unfiltered picture
        // shows pure red there.
        ASSERT_EQ(drawQuad(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFF), eDeviceResult::kOk);
        EXPECT_EQ(pixel(3, 0), kRed); // point sampling: one texel or the other
        m_device->setTextureStageState(0, eTextureStageState::kMagFilter, static_cast<uint32_t>(eTextureFilter::kLinear));
        m_device->setTextureStageState(0, eTextureStageState::kMinFilter, static_cast<uint32_t>(eTextureFilter::kLinear));
        // Paints over the same pixels. Red becomes 255 * 5 / 8 = 159, 0x9F, and blue 255 * 3 / 8 =
        // 96, 0x60.
        ASSERT_EQ(drawQuad(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFF), eDeviceResult::kOk);
        // Pixel 3 samples u = 3.5 / 8: 5/8 of the red texel and 3/8 of the blue one.
        EXPECT_COLOR_NEAR(pixel(3, 0), 0xFF9F0060, 3);
    }

    // Covers one lock at a time, the meaning of pitch and bits for a partial lock, and the refusal
    // of bad rectangles and levels.
    TEST_F(GLDeviceTextures, TextureLocksFollowTheRules)
    {
        auto texture = makeTexture(4, 4, eFormat::kR5G6B5, std::vector<uint32_t>(16, 0xF800));
        ASSERT_NE(texture, nullptr);
        sLockedRect locked;
        // Columns 1 and 2 of rows 2 and 3, with right and bottom exclusive.
        const sDeviceRect area{1, 2, 3, 4};
        ASSERT_EQ(texture->lockRect(0, locked, &area, 0), eDeviceResult::kOk);
        // Four texels of two bytes: the pitch is that of the whole level, not of the two texel
        // wide rectangle.
        EXPECT_EQ(locked.pitch, 8);
        // The writes below go on using the same structure, so a refused lock must leave the
        // earlier pointer and pitch in it.
        EXPECT_EQ(texture->lockRect(0, locked, nullptr, 0), eDeviceResult::kInvalidCall); // locked already
        // The rectangle's first pixel, then its second row.
        const uint16_t blue = 0x001F;
        // With bits at the rectangle's corner, these two writes reach texels (1, 2) and (1, 3).
        std::memcpy(locked.bits, &blue, 2);
        std::memcpy(static_cast<uint8_t*>(locked.bits) + locked.pitch, &blue, 2);
        ASSERT_EQ(texture->unlockRect(0), eDeviceResult::kOk);
        EXPECT_EQ(texture->unlockRect(0), eDeviceResult::kInvalidCall);

        ASSERT_EQ(texture->lockRect(0, locked, nullptr, kLockReadOnly), eDeviceResult::kOk);
        uint16_t word = 0;
        // Offsets now count from the level's start: 2 * 8 + 2 = 18 is texel (1, 2). The last read,
        // at 2 * 8 + 4 = 20, is texel (2, 2), which was locked but not written.
        std::memcpy(&word, static_cast<uint8_t*>(locked.bits) + 2 * locked.pitch + 2, 2);
        EXPECT_EQ(word, blue);
        std::memcpy(&word, static_cast<uint8_t*>(locked.bits) + 3 * locked.pitch + 2, 2);
        EXPECT_EQ(word, blue);
        std::memcpy(&word, static_cast<uint8_t*>(locked.bits) + 2 * locked.pitch + 4, 2);
        EXPECT_EQ(word, 0xF800);
        ASSERT_EQ(texture->unlockRect(0), eDeviceResult::kOk);

        // The right edge 5 passes the width of 4; the second rectangle has equal left and right
        // edges.
        const sDeviceRect outside{2, 2, 5, 3};
        const sDeviceRect empty{2, 2, 2, 3};
        EXPECT_EQ(texture->lockRect(0, locked, &outside, 0), eDeviceResult::kInvalidCall);
        EXPECT_EQ(texture->lockRect(0, locked, &empty, 0), eDeviceResult::kInvalidCall);
        EXPECT_EQ(texture->lockRect(1, locked, nullptr, 0), eDeviceResult::kInvalidCall);

        // The changed texels reach the picture: texel (1, 2) is drawn blue.
        m_device->setTexture(0, texture.get());
        clearTo(kBlack);
        // One pixel per texel, so pixel (x, y) shows texel (x, y).
        ASSERT_EQ(drawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF), eDeviceResult::kOk);
        EXPECT_EQ(pixel(1, 2), kBlue);
        EXPECT_EQ(pixel(2, 2), kRed);
    }

    // A zero width, an unknown format and a zero buffer size are refused, and the owning pointers
    // stay empty.
    TEST_F(GLDeviceTextures, CreationRefusesEmptyOrUnknown)
    {
        std::unique_ptr<iTexture> texture;
        EXPECT_EQ(m_device->createTexture(0, 4, eFormat::kA8R8G8B8, ePool::kManaged, texture), eDeviceResult::kInvalidCall);
        EXPECT_EQ(m_device->createTexture(4, 4, eFormat::kUnknown, ePool::kManaged, texture), eDeviceResult::kInvalidCall);
        EXPECT_EQ(texture, nullptr);
        std::unique_ptr<iVertexBuffer> buffer;
        EXPECT_EQ(m_device->createVertexBuffer(0, 0, kScreenFormat, ePool::kDefault, buffer), eDeviceResult::kInvalidCall);
        EXPECT_EQ(buffer, nullptr);
    }

    TEST_F(GLDeviceTextures, BufferLocksFollowTheRules)
    {
        std::unique_ptr<iVertexBuffer> buffer;
        ASSERT_EQ(m_device->createVertexBuffer(96, kUsageDynamic | kUsageWriteOnly, kScreenFormat, ePool::kDefault, buffer), eDeviceResult::kOk);
        EXPECT_EQ(buffer->getSize(), 96u);
        EXPECT_EQ(buffer->getFormat(), kScreenFormat);
        void* data = nullptr;
        void* again = nullptr;
        // A size of 0 means up to the end: from offset 32 that is 96 - 32 = 64 bytes, the amount
        // filled below.
        ASSERT_EQ(buffer->lock(32, 0, data), eDeviceResult::kOk); // to the end
        // Uses its own pointer, because a refused buffer lock clears the one it is given and the
        // fill below still needs the first.
        EXPECT_EQ(buffer->lock(0, 4, again), eDeviceResult::kInvalidCall);
        std::memset(data, 0xAB, 64);
        ASSERT_EQ(buffer->unlock(), eDeviceResult::kOk);
        EXPECT_EQ(buffer->unlock(), eDeviceResult::kInvalidCall);
        // 90 + 8 = 98 runs past the 96 bytes, and offset 97 is already beyond the end, even with
        // size 0.
        EXPECT_EQ(buffer->lock(90, 8, data), eDeviceResult::kInvalidCall);
        EXPECT_EQ(buffer->lock(97, 0, data), eDeviceResult::kInvalidCall);
        EXPECT_EQ(data, nullptr);

        // Even with the last argument true the earlier contents are still there: byte 32 is the
        // first one filled, byte 31 the last one left at zero.
        ASSERT_EQ(buffer->lock(0, 96, data, true), eDeviceResult::kOk);
        EXPECT_EQ(static_cast<uint8_t*>(data)[32], 0xAB); // the copy keeps what was written
        EXPECT_EQ(static_cast<uint8_t*>(data)[31], 0x00);
        ASSERT_EQ(buffer->unlock(), eDeviceResult::kOk);
    }

    TEST_F(GLDeviceTextures, RewritingABufferBetweenDrawsKeepsEachDrawsVertices)
    {
        // As the particle device does: the same bytes rewritten without discard before each draw.
        std::unique_ptr<iVertexBuffer> buffer;
        ASSERT_EQ(m_device->createVertexBuffer(4 * sizeof(sScreenVertex), kUsageWriteOnly, kScreenFormat, ePool::kManaged, buffer), eDeviceResult::kOk);
        // Set once for all three draws, so each draw has to pick up the rewritten bytes without
        // the stream being set again.
        m_device->setStreamSource(0, buffer.get(), sizeof(sScreenVertex));
        clearTo(kBlack);
        const float lefts[3] = {0, 20, 40};
        const uint32_t colours[3] = {kRed, 0xFF00FF00, kBlue};
        for (int i = 0; i < 3; ++i)
        {
            const auto quad = screenQuad(lefts[i], 0, lefts[i] + 16, 16, colours[i]);
            void* data = nullptr;
            ASSERT_EQ(buffer->lock(0, 0, data), eDeviceResult::kOk);
            std::memcpy(data, quad.data(), 4 * sizeof(sScreenVertex));
            ASSERT_EQ(buffer->unlock(), eDeviceResult::kOk);
            ASSERT_EQ(m_device->drawPrimitive(ePrimitiveType::kTriangleStrip, 0, 2), eDeviceResult::kOk);
        }
        // Read after the last draw. If the draws shared the final contents, the quad would appear
        // at x 40 alone and the first two probes would be black.
        EXPECT_EQ(pixel(8, 8), kRed);
        EXPECT_EQ(pixel(28, 8), 0xFF00FF00u);
        EXPECT_EQ(pixel(48, 8), kBlue);
    }

    TEST_F(GLDeviceTextures, ObjectsOutlivingTheDeviceOrUnsetWhenDestroyed)
    {
        auto texture = makeTexture(1, 1, eFormat::kA8R8G8B8, {kBlue});
        ASSERT_NE(texture, nullptr);
        m_device->setTexture(0, texture.get());
        // Destroyed while still set on stage 0; the stage must let go of it by itself.
        texture.reset();
        EXPECT_EQ(m_device->getTexture(0), nullptr);
        // Drawing now reads the white stand-in, not a dead texture.
        clearTo(kBlack);
        // White times the vertex colour is that colour, so the grey comes through unchanged.
        ASSERT_EQ(drawQuad(0, 0, 8, 8, 0xFF808080), eDeviceResult::kOk);
        EXPECT_EQ(pixel(4, 4), 0xFF808080u);

        // A texture of another device is refused.
        auto other = createRecordingDevice(4, 4);
        std::unique_ptr<iTexture> foreign;
        ASSERT_EQ(other->createTexture(1, 1, eFormat::kA8R8G8B8, ePool::kManaged, foreign), eDeviceResult::kOk);
        EXPECT_EQ(m_device->setTexture(0, foreign.get()), eDeviceResult::kInvalidCall);

        std::unique_ptr<iVertexBuffer> buffer;
        auto late = makeTexture(1, 1, eFormat::kA8R8G8B8, {kBlue});
        ASSERT_EQ(m_device->createVertexBuffer(64, 0, kScreenFormat, ePool::kManaged, buffer), eDeviceResult::kOk);
        // The device goes with its window while the buffer and the second texture still exist.
        m_window.reset();
        m_device = nullptr;
        void* data = nullptr;
        // Locking has to work from the buffer's own memory, with no device behind it.
        EXPECT_EQ(buffer->lock(0, 0, data), eDeviceResult::kOk);
        EXPECT_EQ(buffer->unlock(), eDeviceResult::kOk);
        // Destroying the objects now must not reach back to the device that made them.
        buffer.reset();
        late.reset();
    }
}
