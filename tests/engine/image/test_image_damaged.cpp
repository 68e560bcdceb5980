// Damaged and hostile image data of every encoding: cut short, bytes flipped, sizes that claim
// too much. Each must fail with an empty output and a reason, or decode to a consistent picture.
#include "imagetestkit.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Engine;

namespace
{
    struct sSample
    {
        std::string m_name;
        std::vector<uint8_t> m_bytes;
    };

    std::vector<sSample> samples()
    {
        std::vector<uint8_t> raw = {'R', 'A', 'W', 0, 3, 0, 2, 0};
        for (int i = 0; i < 24; ++i)
            raw.push_back(uint8_t(i));
        std::vector<sSample> all = {{"raw", raw}};
        for (const char* name : {"rgba.png", "rgb.png", "gray.png", "palette.png", "rgb.jpg", "gray.jpg"})
            all.push_back({name, imagetest::fixture(name)});
        return all;
    }

    bool isPng(const sSample& s)
    {
        return s.m_name.find(".png") != std::string::npos;
    }

    // A decode that succeeded must describe its own buffer; one that failed must leave nothing.
    void expectConsistent(bool decoded, const sDecodedImage& image, const std::string& where)
    {
        if (decoded)
        {
            EXPECT_TRUE(image.m_width >= 1 && image.m_width <= kMaxImageDimension) << where;
            EXPECT_TRUE(image.m_height >= 1 && image.m_height <= kMaxImageDimension) << where;
            EXPECT_EQ(image.m_pixels.size(), size_t(image.m_width) * image.m_height * imageBytesPerPixel(image.m_format))
                << where;
        }
        else
        {
            EXPECT_TRUE(imagetest::isEmpty(image)) << where;
            EXPECT_FALSE(getErrorString().empty()) << where;
        }
    }

    void appendChunk(std::vector<uint8_t>& png, const char* kind, const std::vector<uint8_t>& data)
    {
        const uint32_t length = uint32_t(data.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(uint8_t(length >> shift));
        const size_t start = png.size();
        png.insert(png.end(), kind, kind + 4);
        png.insert(png.end(), data.begin(), data.end());
        const uint32_t crc = uint32_t(crc32(0, png.data() + start, uInt(png.size() - start)));
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(uint8_t(crc >> shift));
    }

    // A grey 8-bit PNG of the given size whose image data holds `rows` zero rows.
    std::vector<uint8_t> greyPng(uint32_t width, uint32_t height, uint32_t rows)
    {
        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<uint8_t> header;
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                header.push_back(uint8_t(v >> shift));
        header.insert(header.end(), {8, 0, 0, 0, 0});
        appendChunk(png, "IHDR", header);
        const std::vector<uint8_t> raw(size_t(rows) * (width + 1), 0);
        std::vector<uint8_t> packed(compressBound(uLong(raw.size())));
        uLongf packedSize = uLongf(packed.size());
        compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
        packed.resize(packedSize);
        appendChunk(png, "IDAT", packed);
        appendChunk(png, "IEND", {});
        return png;
    }

    // Offset of the first start-of-frame segment of a JPEG (its marker byte FF).
    size_t jpegFrameOffset(const std::vector<uint8_t>& jpeg)
    {
        size_t i = 2;
        while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF)
        {
            if (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)
                return i;
            i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
        }
        return 0;
    }

    std::vector<uint8_t> jpegWithSize(uint16_t width, uint16_t height)
    {
        std::vector<uint8_t> jpeg = imagetest::fixture("rgb.jpg");
        const size_t frame = jpegFrameOffset(jpeg);
        EXPECT_NE(frame, 0u);
        jpeg[frame + 5] = uint8_t(height >> 8);
        jpeg[frame + 6] = uint8_t(height);
        jpeg[frame + 7] = uint8_t(width >> 8);
        jpeg[frame + 8] = uint8_t(width);
        return jpeg;
    }
}

TEST(DamagedImage, EveryTruncationFailsCleanly)
{
    for (const sSample& s : samples())
        for (size_t cut = 0; cut < s.m_bytes.size(); ++cut)
        {
            // An exact-size copy, so a read past the cut is a read past the block.
            const std::vector<uint8_t> bytes(s.m_bytes.begin(), s.m_bytes.begin() + cut);
            sDecodedImage image;
            getErrorString().clear();
            const std::string where = s.m_name + " cut to " + std::to_string(cut);
            EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), image)) << where;
            expectConsistent(false, image, where);
            if (isPng(s) && cut >= 3)
            {
                EXPECT_EQ(getErrorString(), "Error mng_read.") << where;
            }
        }
}

TEST(DamagedImage, FlippedBytesFailOrGiveAConsistentPicture)
{
    for (const sSample& s : samples())
        for (size_t at = 0; at < s.m_bytes.size(); ++at)
            for (uint8_t mask : {0x01, 0xFF})
            {
                std::vector<uint8_t> bytes = s.m_bytes;
                bytes[at] ^= mask;
                sDecodedImage image;
                getErrorString().clear();
                const bool decoded = decodeImage(bytes.data(), bytes.size(), image);
                const std::string where = s.m_name + " byte " + std::to_string(at) + " ^ " + std::to_string(mask);
                expectConsistent(decoded, image, where);
                // Every byte of a PNG of critical chunks only is a signature, length, type or
                // checksummed byte: no change goes unnoticed.
                if (isPng(s) && s.m_name != "palette.png")
                {
                    EXPECT_FALSE(decoded) << where;
                }
            }
}

TEST(DamagedImage, PngWithADamagedAncillaryChunkDecodesWithoutIt)
{
    // A bad checksum on the transparency table drops the table: the palette comes out opaque.
    std::vector<uint8_t> bytes = imagetest::fixture("palette.png");
    const std::string text(bytes.begin(), bytes.end());
    const size_t table = text.find("tRNS");
    ASSERT_NE(table, std::string::npos);
    bytes[table + 5] ^= 0x01;
    sDecodedImage image;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), image)) << getErrorString();
    EXPECT_EQ(imagetest::rgbaAt(image, 1, 0), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST(DamagedImage, PngClaimingTooLargeASizeIsRefusedBeforeDecoding)
{
    const std::vector<uint8_t> fits = greyPng(3, 2, 2);
    sDecodedImage image;
    ASSERT_TRUE(decodeImage(fits.data(), fits.size(), image)) << getErrorString();
    EXPECT_EQ(image.m_width, 3u);

    for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{kMaxImageDimension + 1, 1},
                                        {1, 100000}, {0x7FFFFFFF, 0x7FFFFFFF}})
    {
        // The header alone must stop it: the image data holds no row at all.
        const std::vector<uint8_t> png = greyPng(width, height, 0);
        getErrorString().clear();
        EXPECT_FALSE(decodeMngImage(png.data(), png.size(), image)) << width << "x" << height;
        EXPECT_TRUE(imagetest::isEmpty(image));
        EXPECT_NE(getErrorString().find(std::to_string(width) + "x" + std::to_string(height)), std::string::npos)
            << getErrorString();
    }
}

TEST(DamagedImage, JpegClaimingTooLargeASizeIsRefused)
{
    const std::vector<uint8_t> huge = jpegWithSize(kMaxImageDimension + 1, 16);
    sDecodedImage image;
    EXPECT_FALSE(decodeJpegImage(huge.data(), huge.size(), image));
    EXPECT_TRUE(imagetest::isEmpty(image));
    EXPECT_NE(getErrorString().find("8193x16"), std::string::npos) << getErrorString();

    // Within the limit but far more than the bytes hold: the picture data meets the end marker
    // early, which libjpeg only warns about; the picture is refused all the same.
    const std::vector<uint8_t> large = jpegWithSize(kMaxImageDimension, 512);
    EXPECT_FALSE(decodeJpegImage(large.data(), large.size(), image));
    EXPECT_TRUE(imagetest::isEmpty(image));
}

TEST(DamagedImage, JpegSegmentLongerThanTheDataFails)
{
    // An application segment whose length runs past the end: the skip must stop at the end.
    const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0, 'E', 'x', 'i', 'f', 0, 0};
    sDecodedImage image;
    getErrorString().clear();
    EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), image));
    EXPECT_TRUE(imagetest::isEmpty(image));
    EXPECT_NE(getErrorString().find("JPEG image not decoded"), std::string::npos) << getErrorString();
}
