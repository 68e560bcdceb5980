// PNG pictures through libmng: exact pixels of each colour type, in blue, green, red, alpha order.
#include "imagetestkit.h"

#include <gtest/gtest.h>

using namespace Engine;
using imagetest::rgbaAt;

namespace
{
    // The formulas tools/make_image_fixtures.py draws with.
    std::array<int, 4> expectedColour(uint32_t x, uint32_t y, int alpha)
    {
        return {int(40 * x + 10), int(60 * y + 5), int(255 - 30 * (x + y)), alpha};
    }

    sDecodedImage decodeFixture(const std::string& name)
    {
        const std::vector<uint8_t> bytes = imagetest::fixture(name);
        sDecodedImage image;
        EXPECT_TRUE(decodeImage(bytes.data(), bytes.size(), image)) << name << ": " << getErrorString();
        return image;
    }
}

TEST(PngImage, RgbaPixelsComeOutExactlyAndFullyTransparentOnesAsZero)
{
    const sDecodedImage image = decodeFixture("rgba.png");
    ASSERT_EQ(image.m_width, 5u);
    ASSERT_EQ(image.m_height, 4u);
    EXPECT_EQ(image.m_format, eImagePixelFormat::kA8R8G8B8);
    ASSERT_EQ(image.m_pixels.size(), 5u * 4u * 4u);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
        {
            const int alpha = std::min(255, int(60 * x + 20 * y));
            // libmng draws nothing for alpha 0, so such a pixel keeps the canvas's zeros.
            const std::array<int, 4> want = alpha == 0 ? std::array<int, 4>{0, 0, 0, 0} : expectedColour(x, y, alpha);
            EXPECT_EQ(rgbaAt(image, x, y), want) << x << "," << y;
        }
}

TEST(PngImage, RgbPixelsComeOutExactlyAndOpaque)
{
    const sDecodedImage image = decodeFixture("rgb.png");
    ASSERT_EQ(image.m_width, 5u);
    ASSERT_EQ(image.m_height, 4u);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(rgbaAt(image, x, y), expectedColour(x, y, 255)) << x << "," << y;
}

TEST(PngImage, GreyPixelsFillAllThreeColourBytes)
{
    const sDecodedImage image = decodeFixture("gray.png");
    ASSERT_EQ(image.m_width, 5u);
    ASSERT_EQ(image.m_height, 4u);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 5; ++x)
        {
            const int v = int(12 * x + 50 * y + 3);
            EXPECT_EQ(rgbaAt(image, x, y), (std::array<int, 4>{v, v, v, 255})) << x << "," << y;
        }
}

TEST(PngImage, PalettePixelsTakeColourAndTransparencyFromTheTable)
{
    // 4-bit indices (x + 2y) % 6 over an odd width, so the last byte of each row is half used.
    const std::array<std::array<int, 4>, 6> palette = {{
        {0, 0, 0, 255}, {255, 0, 0, 128}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 255},
    }};
    const sDecodedImage image = decodeFixture("palette.png");
    ASSERT_EQ(image.m_width, 5u);
    ASSERT_EQ(image.m_height, 3u);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(rgbaAt(image, x, y), palette[(x + 2 * y) % 6]) << x << "," << y;
}

TEST(PngImage, APreviousPictureInTheOutputDoesNotShowThrough)
{
    // libmng blends onto the canvas, so a reused buffer would tint the translucent pixels.
    const std::vector<uint8_t> bytes = imagetest::fixture("rgba.png");
    sDecodedImage image;
    image.m_width = 5;
    image.m_height = 4;
    image.m_pixels.assign(5 * 4 * 4, 0xAB);
    ASSERT_TRUE(decodeMngImage(bytes.data(), bytes.size(), image));
    EXPECT_EQ(rgbaAt(image, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(rgbaAt(image, 1, 0), expectedColour(1, 0, 60));
}
