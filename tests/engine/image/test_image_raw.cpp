// The engine's RAW pictures: each pixel kind, its conversion to the device's memory order, and
// the checks of the header against the bytes that follow it.
#include "imagetestkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace Engine;

namespace
{
    // Builds the eight header bytes, with width and height low byte first (300 is stored as 2C
    // 01), then the pixels. The pixel count is deliberately not compared with the size, so the
    // header test can build pictures that contradict themselves.
    std::vector<uint8_t> rawImage(uint8_t kind, uint16_t width, uint16_t height, std::vector<uint8_t> pixels)
    {
        const uint8_t header[8] = {'R', 'A', 'W', kind, uint8_t(width), uint8_t(width >> 8),
                                   uint8_t(height), uint8_t(height >> 8)};
        std::vector<uint8_t> bytes(sizeof(header) + pixels.size());
        std::copy(std::begin(header), std::end(header), bytes.begin());
        std::copy(pixels.begin(), pixels.end(), bytes.begin() + sizeof(header));
        return bytes;
    }

    // The values run 1, 8, 15 and so on, modulo 256. As 7 is odd, no value returns within 256
    // bytes, so a swapped or shifted byte shows up in a comparison.
    std::vector<uint8_t> counting(size_t count)
    {
        std::vector<uint8_t> v(count);
        for (size_t i = 0; i < count; ++i)
            v[i] = uint8_t(i * 7 + 1);
        return v;
    }
}

TEST(RawImage, ThirtyTwoBitPixelsSwapRedAndBlueEverywhere)
{
    // Any kind other than 1, 2 and 3 means 32-bit red, green, blue, alpha.
    for (uint8_t kind : {0, 4, 255})
    {
        std::vector<uint8_t> pixels;
        // Alpha alone differs from pixel to pixel, 0x40 to 0x45, so a pixel skipped or written to
        // the wrong place is caught as well as a wrong channel order.
        for (int i = 0; i < 6; ++i)
            pixels.insert(pixels.end(), {0x11, 0x22, 0x33, uint8_t(0x40 + i)});
        const std::vector<uint8_t> bytes = rawImage(kind, 3, 2, pixels);
        sDecodedImage image;
        ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), image)) << int(kind);
        EXPECT_EQ(image.m_format, eImagePixelFormat::kA8R8G8B8);
        EXPECT_EQ(image.m_width, 3u);
        EXPECT_EQ(image.m_height, 2u);
        ASSERT_EQ(image.m_pixels.size(), 24u);
        for (int i = 0; i < 6; ++i)
        {
            const std::vector<uint8_t> got(image.m_pixels.begin() + i * 4, image.m_pixels.begin() + i * 4 + 4);
            EXPECT_EQ(got, (std::vector<uint8_t>{0x33, 0x22, 0x11, uint8_t(0x40 + i)})) << "pixel " << i;
        }
    }
}

TEST(RawImage, Rgba4444PixelsMoveAlphaToTheTop)
{
    // 0x1234 stored little-endian becomes 0x4123; so does every pixel up to the last.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 6; ++i)
        pixels.insert(pixels.end(), {0x34, uint8_t(0x12 + i)});
    const std::vector<uint8_t> bytes = rawImage(2, 3, 2, pixels);
    sDecodedImage image;
    ASSERT_TRUE(decodeRawImage(bytes.data(), bytes.size(), image));
    EXPECT_EQ(image.m_format, eImagePixelFormat::kA4R4G4B4);
    ASSERT_EQ(image.m_pixels.size(), 12u);
    for (int i = 0; i < 6; ++i)
    {
        // Put together from single bytes, low byte first, so the result doesn't depend on the
        // host's byte order.
        const uint16_t v = uint16_t(image.m_pixels[i * 2] | (image.m_pixels[i * 2 + 1] << 8));
        // Adding i to the stored high byte raises the value by i * 0x100, which the four-bit move
        // to the right turns into i * 0x10. Pixel 5 is stored as 0x1734 and comes out as 0x4173,
        // which is 0x4123 + 0x50.
        EXPECT_EQ(v, uint16_t(0x4123 + (i << 4))) << "pixel " << i;
    }
}

TEST(RawImage, FiveSixFiveAndOneFiveFiveFivePixelsStayAsStored)
{
    const struct
    {
        uint8_t kind;
        eImagePixelFormat format;
    } cases[] = {{1, eImagePixelFormat::kR5G6B5}, {3, eImagePixelFormat::kA1R5G5B5}};
    for (const auto& c : cases)
    {
        // Two bytes for each of 3 x 5 pixels. Rows of six bytes would show any padding to a
        // multiple of four, as the output must equal these 30 bytes exactly.
        const std::vector<uint8_t> pixels = counting(2 * 3 * 5);
        const std::vector<uint8_t> bytes = rawImage(c.kind, 3, 5, pixels);
        sDecodedImage image;
        ASSERT_TRUE(decodeRawImage(bytes.data(), bytes.size(), image)) << int(c.kind);
        EXPECT_EQ(image.m_format, c.format);
        EXPECT_EQ(imageBytesPerPixel(image.m_format), 2u);
        EXPECT_EQ(image.m_pixels, pixels);
    }
}

TEST(RawImage, HeaderMustMatchTheBytesThatFollow)
{
    // A 4x3 picture needs 48 bytes at 32 bits and 24 at 16 bits, so 30 bytes leave six to ignore.
    // The zero-size rows still carry pixel bytes, and the too-wide row carries all it claims, so
    // the dimensions alone must cause the refusal. The largest claim comes to 65535 * 65535 * 4
    // bytes, more than 32 bits can hold.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"exact 32-bit", rawImage(0, 4, 3, counting(48)), true},
        {"trailing bytes ignored", rawImage(1, 4, 3, counting(30)), true},
        {"one pixel byte short", rawImage(0, 4, 3, counting(47)), false},
        {"16-bit size taken for 32-bit", rawImage(0, 4, 3, counting(24)), false},
        {"header only", rawImage(2, 1, 1, {}), false},
        {"header cut", {'R', 'A', 'W', 0, 1, 0, 1}, false},
        {"zero width", rawImage(0, 0, 3, counting(16)), false},
        {"zero height", rawImage(0, 3, 0, counting(16)), false},
        {"wider than the limit", rawImage(1, kMaxImageDimension + 1, 1, counting(2 * (kMaxImageDimension + 1))), false},
        {"largest claim, few bytes", rawImage(0, 65535, 65535, counting(64)), false},
    };
    for (const auto& c : cases)
    {
        sDecodedImage image;
        // Cleared for each row, so that the reason found below comes from this decode and not from
        // the row before.
        getErrorString().clear();
        EXPECT_EQ(decodeRawImage(c.bytes.data(), c.bytes.size(), image), c.decodes) << c.what;
        if (!c.decodes)
        {
            EXPECT_TRUE(imagetest::isEmpty(image)) << c.what;
            EXPECT_NE(getErrorString().find("RAW image refused"), std::string::npos) << c.what;
        }
    }
}
