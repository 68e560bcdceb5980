// Texture resources through the graphics device: pictures from a pack drawn and read back from
// the GL device, damaged pictures giving empty textures, the texture-memory count across a
// device reset, and the sizes kept for a surface larger than its picture.
#include "../file/filetestkit.h"
#include "../graphics/graphicsfixture.h"

#include "resource/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;
using graphicstest::makeQuad;

namespace
{
    std::string imageFixture(const std::string& name)
    {
        return qmtest::readFile(qmtest::sourcePath("engine/image/fixtures/" + name));
    }

    // The colours the PNG fixtures are drawn with, as 0xRRGGBB.
    uint32_t fixtureColour(uint32_t x, uint32_t y)
    {
        // Precedence does the grouping: the sums come first, then the shifts, then the ors. Pixel
        // (4,3), the far corner of the 5 x 4 picture, gives red 170, green 185 and blue 255 - 210
        // = 45, so 0xAAB92D. No channel leaves its byte within that size, and a much larger
        // picture would spill into the next channel.
        return (40 * x + 10) << 16 | (60 * y + 5) << 8 | (255 - 30 * (x + y));
    }

    // Compares red, green and blue one byte at a time, so a large error in one channel can't be
    // offset by another. Bits 24 and up are ignored.
    bool near(uint32_t got, uint32_t want, int tolerance)
    {
        // Both bytes become int before the subtraction, because an unsigned difference below zero
        // would wrap to a huge value.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }

    // A device whose textures get power-of-two surfaces, as older hardware gave them.
    class cPowerOfTwoDevice : public cRecordingDevice
    {
    public:
        cPowerOfTwoDevice() : cRecordingDevice(800, 600) {}
        // Rounds both sides up before the base device creates the surface, so a 100 x 60 request
        // yields 128 x 64 and the picture fills only part of it.
        eDeviceResult createTexture(uint32_t width, uint32_t height, eFormat format, ePool pool, std::unique_ptr<iTexture>& texture) override
        {
            return cRecordingDevice::createTexture(nextPowerOfTwo(width), nextPowerOfTwo(height), format, pool, texture);
        }
    };

    class TextureDeviceTest : public graphicstest::GraphicsTest
    {
    protected:
        // A failed ASSERT_TRUE returns from this helper only, so the calling test still runs on
        // after the failure is recorded.
        void writePack(const std::vector<filetest::sPackEntry>& entries)
        {
            ASSERT_TRUE(filetest::writePack(dataFolder() + "pictures.pack", entries));
        }
    };
}

TEST_F(TextureDeviceTest, PicturesFromAPackAreDrawnInTheirColoursWhateverTheirExtension)
{
    // The second entry holds JPEG bytes under a .dds name, so it loads only if the format is taken
    // from the contents.
    writePack({{"ui/Pic.png", imageFixture("rgb.png")}, {"ui/photo.dds", imageFixture("rgb.jpg")}});
    startConfig();
    startGraphics();

    cTexture* png = m_resources->getTexture("UI/PIC.PNG");
    cTexture* jpeg = m_resources->getTexture("ui/photo.dds");
    ASSERT_FALSE(png->isEmpty());
    ASSERT_FALSE(jpeg->isEmpty());
    EXPECT_EQ(png->getImageWidth(), 5);
    EXPECT_EQ(png->getImageHeight(), 4);
    EXPECT_EQ(jpeg->getImageWidth(), 32);
    EXPECT_EQ(png->getWidthRatio(), float(png->getImageWidth()) / float(png->getTextureWidth()));
    // The count goes by surface size, not picture size, at four bytes a texel.
    EXPECT_EQ(m_graphics->getTextureMemory(),
              uint32_t(png->getTextureWidth() * png->getTextureHeight() * 4 + jpeg->getTextureWidth() * jpeg->getTextureHeight() * 4));

    m_graphics->beginFrame();
    // The 50 x 40 quad shows the 5 x 4 picture at ten pixels a texel. The loop below samples the
    // middle of each block, for example texel (4,3) at pixel (45,35), away from the edges where
    // neighbours could blend.
    m_graphics->drawSprite(makeQuad(0, 0, 50, 40, 0xFFFFFFFF), png, 0);
    m_graphics->drawSprite(makeQuad(100, 100, 164, 164, 0xFFFFFFFF), jpeg, 0);
    m_graphics->endFrame();
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(pixel(int(x * 10 + 5), int(y * 10 + 5)) & 0xFFFFFF, fixtureColour(x, y)) << x << "," << y;
    // The JPEG's quadrants: red, green / blue, grey; red stays red.
    const struct
    {
        int x, y;
        uint32_t colour;
    } quadrants[] = {{116, 116, 0xFF0000}, {148, 116, 0x00FF00}, {116, 148, 0x0000FF}, {148, 148, 0x808080}};
    // JPEG is lossy, so each channel may be off by 12, where the PNG above has to match exactly.
    // The sample points 116 and 148 are the quadrant centres of the quad from 100 to 164.
    for (const auto& q : quadrants)
        EXPECT_TRUE(near(pixel(q.x, q.y) & 0xFFFFFF, q.colour, 12)) << std::hex << pixel(q.x, q.y) << " for " << q.colour;
}

TEST_F(TextureDeviceTest, SpritesByNameDrawTheRegistrysTextureWhichOutlivesTheFrame)
{
    writePack({{"ui/Pic.png", imageFixture("rgb.png")}});
    startConfig();
    startGraphics();

    // The first use loads the texture; the frame still draws with it after the call gave its
    // use back, and only deleting the unused resources afterwards ends it.
    m_graphics->beginFrame();
    m_graphics->drawSpriteByName(makeQuad(0, 0, 50, 40, 0xFFFFFFFF), "UI/PIC.PNG", 0);
    // No pixel of this quad is checked; it puts an absent picture into the same frame as the good
    // one, which must still come out right.
    m_graphics->drawSpriteByName(makeQuad(60, 0, 70, 10, 0xFFFFFFFF), "ui/missing.png", 0);
    m_graphics->drawSpriteByName(makeQuad(80, 0, 90, 10, 0xFF00FF00), "", 0);
    m_graphics->endFrame();
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(pixel(int(x * 10 + 5), int(y * 10 + 5)) & 0xFFFFFF, fixtureColour(x, y)) << x << "," << y;
    EXPECT_EQ(pixel(85, 5) & 0xFFFFFF, 0x00FF00u) << "an empty name draws without a texture";
    // The texture was drawn as UI/PIC.PNG but is found here in lower case, so both spellings lead
    // to one resource.
    ASSERT_NE(m_resources->findResource("ui/pic.png"), nullptr);
    m_resources->deleteUnused();
    EXPECT_EQ(m_resources->findResource("ui/pic.png"), nullptr);
}

TEST_F(TextureDeviceTest, DamagedPicturesGiveEmptyTexturesAndTheGameGoesOn)
{
    const std::string png = imageFixture("rgb.png");
    std::string scrambled = png;
    // Changes only the middle of the file: the 8-byte signature, the 25-byte IHDR chunk and the
    // closing 12-byte IEND chunk stay whole, so the header still reads well and the damage shows
    // up later. The size is unsigned, so the bound relies on the fixture being longer than 12
    // bytes.
    for (size_t i = 40; i < scrambled.size() - 12; ++i)
        scrambled[i] = char(scrambled[i] ^ 0x5A);
    std::string hugePng = png;
    // Both fields are big-endian, so setting their top two bytes claims at least 0x7F7F0000, over
    // two thousand million pixels, for each side.
    hugePng[16] = hugePng[17] = hugePng[20] = hugePng[21] = '\x7F'; // IHDR width and height
    std::string dds = "DDS " + std::string(124, '\0');
    // The RAW entry passes its length of 8 because a plain C string would end at the first zero
    // byte. Its header claims 16 x 16 pixels, 1024 bytes, and three follow.
    const std::vector<filetest::sPackEntry> damaged = {
        {"cut.png", png.substr(0, png.size() / 2)},
        {"scrambled.png", scrambled},
        {"huge.png", hugePng},
        {"signature.png", png.substr(0, 8)},
        {"cut.jpg", imageFixture("rgb.jpg").substr(0, 300)},
        {"real.dds", dds},
        {"short.png", std::string("RAW\0\x10\0\x10\0", 8) + "few"},
    };
    writePack(damaged);
    startConfig();
    startGraphics();

    for (const filetest::sPackEntry& entry : damaged)
    {
        // Starts as null so that a throwing getTexture is also caught by the ASSERT_NE below.
        cTexture* texture = nullptr;
        EXPECT_NO_THROW(texture = m_resources->getTexture(entry.name)) << entry.name;
        ASSERT_NE(texture, nullptr) << entry.name;
        EXPECT_TRUE(texture->isEmpty()) << entry.name;
        EXPECT_EQ(texture->getPotSize(), 0) << entry.name;
        EXPECT_NO_THROW(texture->restore()) << entry.name;
    }
    // Checked after the restore() calls, so neither the first load nor the second attempt may
    // leave anything counted.
    EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
    m_graphics->beginFrame();
    m_graphics->drawSprite(makeQuad(0, 0, 10, 10, 0xFFFFFFFF), m_resources->getTexture("cut.png"), 0);
    m_graphics->endFrame();
}

TEST_F(TextureDeviceTest, DeviceResetGivesBackTheTextureMemoryItTook)
{
    writePack({{"a.png", imageFixture("rgba.png")}, {"b.jpg", imageFixture("rgb.jpg")}});
    startConfig();
    startGraphics();
    cTexture* a = m_resources->getTexture("a.png");
    m_resources->getTexture("b.jpg");
    m_resources->getTexture("missing.png");
    const uint32_t loaded = m_graphics->getTextureMemory();
    // With nothing loaded, the comparisons with this count below would prove nothing.
    ASSERT_GT(loaded, 0u);

    m_resources->invalidateAll();
    EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
    // Invalidating empties the texture but keeps the object, so the same pointer is used again
    // after restoreAll().
    EXPECT_TRUE(a->isEmpty());
    m_resources->restoreAll();
    EXPECT_EQ(m_graphics->getTextureMemory(), loaded);
    EXPECT_FALSE(a->isEmpty());

    m_resources->reloadTextures();
    // A reload has to give back the old surfaces' bytes as it adds the new ones, or the count
    // would grow.
    EXPECT_EQ(m_graphics->getTextureMemory(), loaded);

    // Deleting an invalidated texture takes nothing out a second time.
    a->invalidate();
    const uint32_t withoutA = m_graphics->getTextureMemory();
    m_resources->releaseResource("a.png");
    EXPECT_EQ(m_graphics->getTextureMemory(), withoutA);
    // The JPEG is still counted here, so the equality above isn't just zero against zero.
    EXPECT_GT(withoutA, 0u);
}

TEST_F(TextureDeviceTest, APictureSmallerThanItsSurfaceKeepsRatiosAndPowerOfTwoSize)
{
    // 100 x 60 pixels of the 32-bit RAW kind.
    std::string raw = std::string("RAW\0\x64\0\x3C\0", 8) + std::string(100 * 60 * 4, '\x40');
    writePack({{"wide.png", raw}});
    startConfig();
    startGraphicsOn(std::make_unique<cPowerOfTwoDevice>());

    cTexture* texture = m_resources->getTexture("wide.png");
    ASSERT_FALSE(texture->isEmpty());
    EXPECT_EQ(texture->getTextureWidth(), 128);
    EXPECT_EQ(texture->getTextureHeight(), 64);
    EXPECT_EQ(texture->getImageWidth(), 100);
    // 100 / 128 and 60 / 64 are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(texture->getWidthRatio(), 0.78125f);
    EXPECT_EQ(texture->getHeightRatio(), 0.9375f);
    // Half of one surface texel: 1/128 halved across and 1/64 halved down. It follows the surface,
    // not the picture.
    EXPECT_EQ(texture->getHalfTexelU(), 1.0f / 256.0f);
    EXPECT_EQ(texture->getHalfTexelV(), 1.0f / 128.0f);
    // 128 * 64 * 4 bytes, the whole surface, including the part the picture doesn't cover.
    EXPECT_EQ(texture->getPotSize(), 32768);
    EXPECT_EQ(m_graphics->getTextureMemory(), 32768u);
    float u = 0, v = 0;
    texture->getUsedFraction(u, v);
    EXPECT_EQ(u, 0.78125f);
}
