// Particle files through the file manager and bitmaps files: the name hash, loading and sharing
// by name, frame lookups, seek and tell, and damaged or missing bitmaps files.
#include "gfxtestkit.h"

#include "emberbitmapswriter.h"

#include "ember/emberrecording.h"
#include "gfx/gfxparticlefiles.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace gfxtest
{
    using EmberParticles::cEmberFile;

    namespace
    {
        // A 256 × 128 atlas: "spark" with two frames, "ring" with one.
        sEmberAtlasDesc sampleAtlas()
        {
            // Both axes are fractions of the atlas, so a frame edge of 0.5 lies at pixel 128
            // across but at pixel 64 down. The two "spark" frames overlap between 0.25 and 0.5,
            // which is harmless here because every pixel has the same colour and only the frame
            // records are compared.
            sEmberAtlasDesc atlas;
            atlas.width = 256;
            atlas.height = 128;
            atlas.pixels.assign(256 * 128, 0xFF336699u);
            atlas.bitmaps.push_back({"spark", {{0, 0, 0.5f, 0.5f}, {0.25f, 0, 0.75f, 0.5f}}});
            atlas.bitmaps.push_back({"ring", {{0, 0.5f, 1, 1}}});
            return atlas;
        }

        // Built from the iterator range, so the zero bytes inside a binary file are kept; building
        // from a plain char pointer would stop at the first one.
        std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
    }

    class ParticleFilesTest : public GfxTest
    {
    protected:
        void SetUp() override
        {
            GfxTest::SetUp();
            writeData("fx/atlas.bin", text(writeEmberBitmapsFile(sampleAtlas())));
            writeData("fx/effect.ember", "0123456789");
            startConfig();
        }

        // GoogleTest builds a new fixture for each test, so the count of live objects starts
        // afresh and a test can compare it with exact numbers.
        EmberParticles::EmberGraphics::CRecordingDevice m_device;
    };

    TEST(ParticleNameHash, IsTheOneAtATimeHashOfTheNamesBytes)
    {
        // An empty name and a null one hash alike to 0, so the hash alone cannot tell them apart.
        EXPECT_EQ(hashBitmapName(""), 0u);
        EXPECT_EQ(hashBitmapName(nullptr), 0u);
        EXPECT_EQ(hashBitmapName("a"), 0xCA2E9442u);
        EXPECT_EQ(hashBitmapName("The quick brown fox jumps over the lazy dog"), 0x519E91F5u);
        // Bytes above 127 count as negative.
        const uint32_t high = hashBitmapName("\xE9");
        // 0xE9 is 233 as an unsigned byte and 233 - 256 = -23 as a signed one. The steps below are
        // the usual shift-and-add ones written as products: 1025 is 1 + 2^10, 9 is 1 + 2^3 and
        // 32769 is 1 + 2^15. The hash starts at 0, so the first addition leaves just the byte.
        uint32_t h = static_cast<uint32_t>(-23);
        h *= 1025;
        h ^= h >> 6;
        h *= 9;
        h ^= h >> 11;
        h *= 32769;
        EXPECT_EQ(high, h);
    }

    TEST_F(ParticleFilesTest, ABitmapsFileIsLoadedOncePerNameAndGoesWithItsLastRelease)
    {
        EmberBitmapsFileLoader loader(&m_device);
        EmberParticles::IEmberBitmapsFile* first = loader.load("fx/atlas.bin", "shape");
        EmberParticles::IEmberBitmapsFile* second = loader.load("fx/atlas.bin", "other");
        ASSERT_NE(first, nullptr);
        // The file name alone decides the sharing: the second argument differs between the two
        // loads, yet both give the same object and the device holds one object, not two.
        EXPECT_EQ(first, second);
        EXPECT_EQ(m_device.m_nLiveObjects, 1);
        EXPECT_STREQ(first->getName(), "fx/atlas.bin");
        EXPECT_EQ(static_cast<EmberBitmapsFile*>(first)->getUseCount(), 2);
        // Each load needs a release of its own. The first brings the use count from 2 to 1 and
        // must leave the device object alive, since the second holder still draws from it.
        loader.release(first);
        EXPECT_EQ(loader.getFileCount(), 1u);
        EXPECT_EQ(m_device.m_nLiveObjects, 1);
        loader.release(second);
        EXPECT_EQ(loader.getFileCount(), 0u);
        EXPECT_EQ(m_device.m_nLiveObjects, 0);
    }

    TEST_F(ParticleFilesTest, FramesAreFoundByNameAndTheirPixelSizeFollowsTheAtlas)
    {
        EmberBitmapsFileLoader loader(&m_device);
        EmberParticles::IEmberBitmapsFile* file = loader.load("fx/atlas.bin", "");
        EXPECT_EQ(file->getFrameCount("spark"), 2);
        EXPECT_EQ(file->getFrameCount("ring"), 1);
        EXPECT_EQ(file->getFrameCount("smoke"), 0);
        EXPECT_EQ(file->getFrameCount(""), 0);

        // The outputs start at -1, a value no valid frame gives, so the expected 0 for v0 can only
        // pass if the call really wrote it.
        int32_t width = -1, height = -1;
        float u0 = -1, v0 = -1, u1 = -1, v1 = -1;
        EmberParticles::EmberGraphics::ITexture* texture = file->getBitmap("spark", 1, &width, &height, &u0, &v0, &u1, &v1);
        ASSERT_NE(texture, nullptr);
        // Frame 1 runs from 0.25 to 0.75 across and from 0 to 0.5 down: 256 * 0.5 = 128 and 128 *
        // 0.5 = 64 pixels.
        EXPECT_EQ(width, 128);
        EXPECT_EQ(height, 64);
        EXPECT_EQ(u0, 0.25f);
        EXPECT_EQ(v0, 0.0f);
        EXPECT_EQ(u1, 0.75f);
        EXPECT_EQ(v1, 0.5f);
        auto* recorded = dynamic_cast<EmberParticles::EmberGraphics::CRecordingTexture*>(texture);
        ASSERT_NE(recorded, nullptr);
        EXPECT_EQ(recorded->m_nWidth, 256);
        EXPECT_EQ(recorded->m_Pixels.at(0), 0xFF336699u);

        // Past the name's frames, or a name it does not hold: null, the outputs untouched.
        width = -1;
        // "spark" has frames 0 and 1, so 2 is the first index past the end and -1 the first one
        // before the start.
        for (int frame : {2, -1})
            EXPECT_EQ(file->getBitmap("spark", frame, &width, &height, &u0, &v0, &u1, &v1), nullptr);
        EXPECT_EQ(file->getBitmap("smoke", 0, &width, &height, &u0, &v0, &u1, &v1), nullptr);
        EXPECT_EQ(width, -1);
        loader.release(file);

        // An index without names finds nothing.
        EmberBitmapsFile empty("none", &m_device);
        // The file was constructed but never read, so its index holds no entries and the lookup
        // has to cope with that.
        EXPECT_EQ(empty.getFrameCount("spark"), 0);
    }

    TEST_F(ParticleFilesTest, DamagedAndMissingBitmapsFilesGiveAnEmptyFile)
    {
        const std::vector<uint8_t> good = writeEmberBitmapsFile(sampleAtlas());
        // Overwrites four bytes of a copy, leaving the good file intact for the next case. The
        // offset must leave four bytes before the end, as nothing here checks it.
        auto patched = [&](size_t at, uint32_t value) {
            std::vector<uint8_t> bytes = good;
            std::memcpy(bytes.data() + at, &value, 4);
            return bytes;
        };
        // The file starts with a 4-byte count of names and two 12-byte name records, so the frame
        // count sits at 4 + 24 = 28. Three 16-byte frames follow it, which puts the width at 28 +
        // 4 + 48 = 80 and the height at 84. Changing the sample atlas's names or frames moves
        // these offsets.
        const size_t frames = 4 + 2 * 12;
        const size_t size = frames + 4 + 3 * 16;
        struct sCase
        {
            const char* what;
            std::vector<uint8_t> bytes;
        };
        // Within a name record, offset 4 holds its first frame and offset 8 its number of frames;
        // with three frames stored, a first frame of 3 is already past the end. The edge cases
        // write float bit patterns: 0x40000000 is 2.0 and 0xBF800000 is -1.0, both outside the
        // range 0 to 1.
        const sCase cases[] = {
            {"empty", {}},
            {"cut in the names", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
            {"cut in the pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
            {"names beyond the file", patched(0, 0x40000000u)},
            {"frames beyond the file", patched(frames, 0xFFFFFFFFu)},
            {"a name's frames beyond the records", patched(4 + 4, 3)},
            {"a huge frame count", patched(4 + 8, 0xFFFFFFFFu)},
            {"a negative width", patched(size, 0xFFFFFF00u)},
            {"a zero height", patched(size + 4, 0)},
            {"an atlas too large", patched(size, 0x7FFFFFFFu)},
            {"an infinite frame edge", patched(frames + 4 + 8, 0x7F800000u)},
            {"a frame edge of no number", patched(frames + 4 + 4, 0x7FC00000u)},
            {"a frame edge past the atlas", patched(frames + 4 + 12, 0x40000000u)},
            {"a negative frame edge", patched(frames + 4, 0xBF800000u)},
        };
        for (const sCase& c : cases)
        {
            EmberBitmapsFile file(c.what, &m_device);
            EXPECT_FALSE(file.readFrom(c.bytes.data(), c.bytes.size())) << c.what;
            EXPECT_EQ(file.getFrameCount("spark"), 0) << c.what;
            EXPECT_EQ(file.getTexture(), nullptr) << c.what;
        }
        // A read that made a texture before finding the damage and then kept it would show up here
        // as a live object.
        EXPECT_EQ(m_device.m_nLiveObjects, 0);

        EmberBitmapsFileLoader loader(&m_device);
        EmberParticles::IEmberBitmapsFile* missing = loader.load("fx/missing.bin", "");
        // A failed load still returns an object, so callers can look up frames without a null
        // check, and it has to be released like any other.
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->getFrameCount("spark"), 0);
        int32_t w = 0, h = 0;
        float f = 0;
        EXPECT_EQ(missing->getBitmap("spark", 0, &w, &h, &f, &f, &f, &f), nullptr);
        loader.release(missing);
        EXPECT_EQ(loader.getFileCount(), 0u);
    }

    TEST_F(ParticleFilesTest, AParticleFileCountsReadsAndKeepsThePositionOfEverySeek)
    {
        // A file that was never opened answers every call without failing hard: nothing read, -1
        // for a seek, position 0.
        cEmberFile none;
        EXPECT_FALSE(none.isOpen());
        char buffer[16] = {};
        EXPECT_EQ(none.read(buffer, 4), 0);
        EXPECT_EQ(none.seek(0, 0), -1);
        EXPECT_EQ(none.tell(), 0);
        EXPECT_FALSE(none.open("fx/missing.ember"));

        cEmberFile file("fx/effect.ember");
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.read(buffer, 4), 4);
        EXPECT_EQ(std::string(buffer, 4), "0123");
        EXPECT_EQ(file.tell(), 4);
        // The library's size query: tell, seek to the end, tell, seek back.
        const int32_t start = file.tell();
        // The second argument is the origin, used here as 0 for the start, 1 for the current
        // position and 2 for the end.
        file.seek(0, 2);
        EXPECT_EQ(file.tell(), 10);
        file.seek(start, 0);
        EXPECT_EQ(file.tell(), 4);
        // Skipping from the current position.
        file.seek(3, 1);
        EXPECT_EQ(file.tell(), 7);
        // Only three of the ten bytes are left after position 7, so a read of eight returns 3 and
        // stops at the end.
        EXPECT_EQ(file.read(buffer, 8), 3);
        EXPECT_EQ(std::string(buffer, 3), "789");
        EXPECT_EQ(file.tell(), 10);
        // An unknown origin counts from the start; opening again starts over.
        file.seek(2, 7);
        EXPECT_EQ(file.tell(), 2);
        // The file is still open at position 2 here, so opening it again without closing it first
        // must work and reset the position.
        EXPECT_TRUE(file.open("fx/effect.ember"));
        EXPECT_EQ(file.tell(), 0);
    }
}
