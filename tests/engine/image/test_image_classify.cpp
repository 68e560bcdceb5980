// Telling encodings apart by their first bytes, and which of them make a picture.
#include "imagetestkit.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
    // The head is padded with zeros only when size is larger, and a smaller size never cuts it.
    // The default 0 therefore leaves the head's own length under test, while 128 after a four-byte
    // head adds 124 zeros.
    std::vector<uint8_t> bytesOf(std::initializer_list<uint8_t> head, size_t size = 0)
    {
        std::vector<uint8_t> v(head);
        if (v.size() < size)
            v.resize(size, 0);
        return v;
    }

    // Needs a size of at least 48, because the writes at offsets 44 to 47 are unchecked.
    std::vector<uint8_t> pvrHeader(size_t size)
    {
        std::vector<uint8_t> v(size, 0);
        v[44] = 'P';
        v[45] = 'V';
        v[46] = 'R';
        v[47] = '!';
        return v;
    }
}

TEST(ImageClassify, SignaturesNameTheirEncoding)
{
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        eImageEncoding encoding;
    } cases[] = {
        {"RAW with a kind byte", bytesOf({'R', 'A', 'W', 1}), eImageEncoding::kRaw},
        {"RAW alone is too short", bytesOf({'R', 'A', 'W'}), eImageEncoding::kUnknown},
        {"JNG", bytesOf({0x8B, 'J', 'N', 'G'}), eImageEncoding::kJng},
        {"PNG", bytesOf({0x89, 'P', 'N', 'G'}), eImageEncoding::kPng},
        {"PNG with a wrong fourth byte", bytesOf({0x89, 'P', 'N', 'X'}), eImageEncoding::kUnknown},
        {"JPEG", bytesOf({0xFF, 0xD8, 0xFF, 0xE0}), eImageEncoding::kJpeg},
        {"JPEG start alone is too short", bytesOf({0xFF, 0xD8}), eImageEncoding::kUnknown},
        {"PVR in 49 bytes", pvrHeader(49), eImageEncoding::kPvr},
        {"PVR in exactly 48 bytes", pvrHeader(48), eImageEncoding::kUnknown},
        {"DDS", bytesOf({'D', 'D', 'S', ' '}, 128), eImageEncoding::kUnknown},
        {"BMP", bytesOf({'B', 'M', 0, 0}, 64), eImageEncoding::kUnknown},
        {"empty", {}, eImageEncoding::kUnknown},
    };
    // The tag ends at offset 47, so 48 bytes hold all of it and are still expected to be unknown;
    // 49 is the first length that counts as PVR.
    for (const auto& c : cases)
    {
        EXPECT_EQ(classifyImageData(c.bytes.data(), c.bytes.size()), c.encoding) << c.what;
        EXPECT_EQ(isImageData(c.bytes.data(), c.bytes.size()), c.encoding != eImageEncoding::kUnknown) << c.what;
    }
    // A null pointer must give false even with a non-zero length beside it.
    EXPECT_FALSE(isImageData(nullptr, 100));
}

TEST(ImageClassify, OnlyRawJpegAndPngMakeAPicture)
{
    // Only the first two bytes change, since JNG shares the N and G that follow. The rest stays a
    // whole PNG, so the refusal can't be put down to absent picture data.
    std::vector<uint8_t> jng = imagetest::fixture("rgb.png");
    jng[0] = 0x8B;
    jng[1] = 'J';
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"JNG", jng},
        {"PVR", pvrHeader(200)},
        {"DDS", bytesOf({'D', 'D', 'S', ' '}, 128)},
        {"empty", {}},
    };
    for (const auto& c : refused)
    {
        sDecodedImage image;
        // The error text outlives a single decode, so without clearing it an earlier row's message
        // would satisfy the check below.
        getErrorString().clear();
        EXPECT_FALSE(decodeImage(c.bytes.data(), c.bytes.size(), image)) << c.what;
        EXPECT_TRUE(imagetest::isEmpty(image)) << c.what;
        EXPECT_FALSE(getErrorString().empty()) << c.what;
    }
    EXPECT_FALSE([] { sDecodedImage image; return decodeImage(nullptr, 10, image); }());
}
