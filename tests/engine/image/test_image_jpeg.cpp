// JPEG pictures through libjpeg: true colours in blue, green, red, alpha order, grey pictures
// expanded to three equal colour bytes.
#include "imagetestkit.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;
using imagetest::rgbaAt;

namespace
{
    // Lossy coding moves flat areas by a few levels at most.
    constexpr int kTolerance = 6;

    void expectNear(const std::array<int, 4>& got, const std::array<int, 4>& want, const char* where)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(got[c] - want[c]), kTolerance) << where << " channel " << c << ": " << got[c];
        EXPECT_EQ(got[3], 255) << where;
    }
}

TEST(JpegImage, ColourPictureKeepsItsColoursInDeviceByteOrder)
{
    // Four flat 16x16 quadrants: red, green / blue, grey 128 (tools/make_image_fixtures.py).
    const std::vector<uint8_t> bytes = imagetest::fixture("rgb.jpg");
    sDecodedImage image;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), image)) << getErrorString();
    ASSERT_EQ(image.m_width, 32u);
    ASSERT_EQ(image.m_height, 32u);
    EXPECT_EQ(image.m_format, eImagePixelFormat::kA8R8G8B8);
    ASSERT_EQ(image.m_pixels.size(), 32u * 32u * 4u);
    expectNear(rgbaAt(image, 8, 8), {255, 0, 0, 255}, "red");
    expectNear(rgbaAt(image, 24, 8), {0, 255, 0, 255}, "green");
    expectNear(rgbaAt(image, 8, 24), {0, 0, 255, 255}, "blue");
    expectNear(rgbaAt(image, 24, 24), {128, 128, 128, 255}, "grey");
    for (size_t i = 3; i < image.m_pixels.size(); i += 4)
        ASSERT_EQ(image.m_pixels[i], 255) << "alpha of pixel " << i / 4;
}

TEST(JpegImage, GreyPictureFillsAllThreeColourBytes)
{
    // 32x16, left half 40, right half 200.
    const std::vector<uint8_t> bytes = imagetest::fixture("gray.jpg");
    sDecodedImage image;
    ASSERT_TRUE(decodeJpegImage(bytes.data(), bytes.size(), image)) << getErrorString();
    ASSERT_EQ(image.m_width, 32u);
    ASSERT_EQ(image.m_height, 16u);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 32; ++x)
        {
            const std::array<int, 4> p = rgbaAt(image, x, y);
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 255) << x << "," << y;
        }
    expectNear(rgbaAt(image, 8, 8), {40, 40, 40, 255}, "left");
    expectNear(rgbaAt(image, 24, 8), {200, 200, 200, 255}, "right");
}
