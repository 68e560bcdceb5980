// Bitmap decoding: TGA images built byte by byte (every pixel kind, run-length packets, row
// orders, colour maps) delivered blue, green, red, alpha; other images through the engine's
// decoder; damaged and oversized images failing cleanly.
#include "embertestkit.h"

#include "ember/emberbitmapio.h"
#include "ember/emberexception.h"
#include "ember/emberfile.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace EmberParticles;
using embertest::putByte;
using embertest::putWord;

namespace
{
    // The defaults describe one uncompressed 24-bit pixel. The field order matters, because cases
    // fill the struct by position: {2, 1, 1, 16} is type, width, height, bits.
    struct sTga
    {
        // 1 is colour-mapped, 2 true colour, 3 grey; adding 8 gives the run-length form, so 9 and
        // 10 are packed 1 and 2.
        int type = 2;
        int width = 1;
        int height = 1;
        int bits = 24;
        int descriptor = 0x20; // top row first
        int idLength = 0;
        int mapLength = 0;
        int mapEntryBits = 0;
    };

    // The fixed 18-byte header with its words low byte first, followed by the identification
    // field. The colour map and the pixels belong to the body.
    std::vector<uint8_t> tgaHeader(const sTga& t)
    {
        std::vector<uint8_t> out;
        putByte(out, t.idLength);
        // The flag for a colour map follows from its length, so a case cannot set one without the
        // other.
        putByte(out, t.mapLength ? 1 : 0);
        putByte(out, t.type);
        putWord(out, 0);
        putWord(out, t.mapLength);
        putByte(out, t.mapEntryBits);
        putWord(out, 0);
        putWord(out, 0);
        // The low 16 bits are stored, so a negative size becomes a large word: -2 is written as
        // 0xFFFE.
        putWord(out, t.width & 0xFFFF);
        putWord(out, t.height & 0xFFFF);
        putByte(out, t.bits);
        putByte(out, t.descriptor);
        for (int i = 0; i < t.idLength; ++i)
            putByte(out, 'i');
        return out;
    }

    // The body is not checked against the header, which lets the damaged cases be too short.
    std::vector<uint8_t> tga(const sTga& t, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> out = tgaHeader(t);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    // Decodes from memory; the pixels as bytes in memory order.
    bool decode(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& pixels, uint8_t defaultAlpha = 255, CBitmapIO* keep = nullptr)
    {
        CBitmapIO local;
        CBitmapIO& bitmap = keep ? *keep : local;
        const bool ok = bitmap.Load(bytes.data(), static_cast<int32_t>(bytes.size()), defaultAlpha);
        // Also runs after a failed load: the size is then 0, so the assignment empties pixels
        // instead of leaving an earlier image in them.
        const size_t count = size_t(bitmap.GetWidth()) * bitmap.GetHeight();
        const uint8_t* p = reinterpret_cast<const uint8_t*>(bitmap.GetPixels());
        pixels.assign(p, p + count * 4);
        // Checked here so that each failing decode in these tests also proves the bitmap was left
        // empty.
        if (!ok)
        {
            EXPECT_TRUE(bitmap.GetPixels() == nullptr && bitmap.GetWidth() == 0 && bitmap.GetHeight() == 0);
        }
        return ok;
    }

    using Bytes = std::vector<uint8_t>;
}

TEST(EmberBitmap, TrueColourImagesComeOutTopDownInBlueGreenRedAlpha)
{
    // 24-bit, bottom row first: stored rows are (bottom) then (top).
    sTga t;
    t.width = 2, t.height = 2, t.descriptor = 0;
    const Bytes body = {1, 2, 3, 4, 5, 6, /* top: */ 7, 8, 9, 10, 11, 12};
    Bytes pixels;
    CBitmapIO bitmap;
    ASSERT_TRUE(decode(tga(t, body), pixels, 255, &bitmap));
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(pixels, (Bytes{7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}));
    // The bytes 7, 8, 9, 255 read as one little-endian number: alpha on top, then red, green and
    // blue.
    EXPECT_EQ(bitmap.GetPixels()[0], 0xFF090807u);

    // Right to left, top first, 32 bits with an identification field to skip.
    sTga mirrored;
    // 0x30 is 0x20 (top row first) plus 0x10 (right to left). The three identification bytes must
    // be skipped, or the pixels would start too early.
    mirrored.width = 2, mirrored.bits = 32, mirrored.descriptor = 0x30, mirrored.idLength = 3;
    ASSERT_TRUE(decode(tga(mirrored, {1, 2, 3, 4, 5, 6, 7, 8}), pixels));
    EXPECT_EQ(pixels, (Bytes{5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST(EmberBitmap, PixelKindsConvertAsTheirFormatSays)
{
    // 16-bit pixels hold five bits a colour, moved up by three: 31 becomes 248, so white is not
    // 255. The default alpha fills in where the pixel has none, as the 77 shows, while 32-bit
    // pixels keep their own. For grey, a default of 0 makes the grey value the alpha as well, and
    // 255 stays 255.
    const struct
    {
        const char* name;
        sTga header;
        Bytes body;
        uint8_t defaultAlpha;
        Bytes expected;
    } cases[] = {
        {"16-bit white", {2, 1, 1, 16}, {0xFF, 0x7F}, 77, {248, 248, 248, 77}},
        {"16-bit blue only", {2, 1, 1, 16}, {0x1F, 0x00}, 255, {248, 0, 0, 255}},
        {"16-bit red only", {2, 1, 1, 16}, {0x00, 0x7C}, 255, {0, 0, 248, 255}},
        {"grey, alpha 0", {3, 1, 1, 8}, {0x40}, 0, {64, 64, 64, 64}},
        {"grey, alpha 255", {3, 1, 1, 8}, {0x40}, 255, {64, 64, 64, 255}},
        {"32-bit keeps its alpha", {2, 1, 1, 32}, {10, 20, 30, 40}, 255, {10, 20, 30, 40}},
    };
    for (const auto& c : cases)
    {
        Bytes pixels;
        ASSERT_TRUE(decode(tga(c.header, c.body), pixels, c.defaultAlpha)) << c.name;
        EXPECT_EQ(pixels, c.expected) << c.name;
    }
}

TEST(EmberBitmap, RunLengthPacketsRepeatOrListPixelsAcrossRowEnds)
{
    sTga t;
    // In a packet's first byte the top bit marks a run and the low seven bits hold the count minus
    // one. The packets give 4 + 4 + 1 = 9 pixels; the first run fills row one and goes on into row
    // two, so a decoder that ended packets at the row end would fail.
    t.type = 10, t.width = 3, t.height = 3;
    // 0x83: four copies of one pixel; 0x03: four literal pixels; 0x80: one more copy.
    const Bytes body = {0x83, 1, 2, 3, 0x03, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 0x80, 9, 9, 9};
    Bytes pixels;
    ASSERT_TRUE(decode(tga(t, body), pixels));
    const Bytes expected = {1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, //
                            1, 2, 3, 255, 4, 4, 4, 255, 5, 5, 5, 255, //
                            6, 6, 6, 255, 7, 7, 7, 255, 9, 9, 9, 255};
    EXPECT_EQ(pixels, expected);
}

TEST(EmberBitmap, ColourMapsGiveTheirEntriesInBlueGreenRedAlpha)
{
    sTga t24;
    t24.type = 1, t24.width = 3, t24.bits = 8, t24.mapLength = 2, t24.mapEntryBits = 24;
    Bytes pixels;
    // The body is the map, two entries of three bytes, then one index per pixel. 24-bit entries
    // have no alpha, so the default of 200 is used.
    ASSERT_TRUE(decode(tga(t24, {10, 20, 30, 40, 50, 60, /* pixels */ 1, 0, 1}), pixels, 200));
    EXPECT_EQ(pixels, (Bytes{40, 50, 60, 200, 10, 20, 30, 200, 40, 50, 60, 200}));

    sTga t32 = t24;
    t32.mapEntryBits = 32;
    t32.type = 9; // run-length
    // 0x82 is a run of three, and what it repeats is the one-byte index, not a colour. The alpha 8
    // comes from the entry.
    ASSERT_TRUE(decode(tga(t32, {1, 2, 3, 4, 5, 6, 7, 8, /* three of entry 1 */ 0x82, 1}), pixels));
    EXPECT_EQ(pixels, (Bytes{5, 6, 7, 8, 5, 6, 7, 8, 5, 6, 7, 8}));

    sTga t16 = t24;
    // 15-bit entries still take two bytes each, so entry 1 is 0x7FFF and the last byte is the
    // index.
    t16.mapEntryBits = 15;
    t16.width = 1;
    ASSERT_TRUE(decode(tga(t16, {0x00, 0x00, 0xFF, 0x7F, 1}), pixels, 9));
    EXPECT_EQ(pixels, (Bytes{248, 248, 248, 9}));
}

TEST(EmberBitmap, DamagedImagesFailWithAnEmptyBitmap)
{
    sTga mapped;
    mapped.type = 1, mapped.bits = 8, mapped.mapLength = 2, mapped.mapEntryBits = 24;
    sTga longMap = mapped;
    // One entry more than an 8-bit index can reach.
    longMap.mapLength = 257;
    sTga oddEntries = mapped;
    oddEntries.mapEntryBits = 12;
    sTga wide;
    // One above the limit of 8192. The body below holds all the pixels, so the size alone must
    // cause the failure.
    wide.width = 8193;
    sTga tall;
    tall.height = 8193;
    sTga huge;
    // Both sides are within the limit, but the image needs 67108864 pixels, while the body's
    // single packet, 0xFF, gives only 128.
    huge.width = 8192, huge.height = 8192, huge.type = 10;
    sTga rle;
    rle.type = 10, rle.width = 4;
    Bytes cutId = tgaHeader(sTga{});
    // The first header byte is the identification length: 200 bytes are announced and 3 follow.
    cutId[0] = 200;
    cutId.insert(cutId.end(), {1, 2, 3});
    // Each image breaks one rule. The cut pixels are 9 bytes of the 12 that 2 * 2 pixels need, the
    // cut map is 4 bytes of 6, and the index past the map is 2 where only 0 and 1 exist.
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut pixels", tga(sTga{2, 2, 2, 24}, {1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"cut identification field", cutId},
        {"index past the map", tga(mapped, {1, 1, 1, 2, 2, 2, 2})},
        {"cut colour map", tga(mapped, {1, 1, 1, 2})},
        {"more than 256 entries", tga(longMap, Bytes(257 * 3 + 1, 0))},
        {"entry size 12", tga(oddEntries, Bytes(8, 0))},
        {"width above the limit", tga(wide, Bytes(8193 * 3, 0))},
        {"height above the limit", tga(tall, Bytes(8193 * 3, 0))},
        {"a run-length claim the file cannot hold", tga(huge, {0xFF, 1, 2, 3})},
        {"cut run-length packet", tga(rle, {0x83})},
    };
    for (const auto& c : cases)
    {
        Bytes pixels;
        EXPECT_FALSE(decode(c.bytes, pixels)) << c.name;
    }

    // A decoder reused after a failure starts clean.
    CBitmapIO bitmap;
    Bytes pixels;
    ASSERT_TRUE(decode(tga(sTga{}, {1, 2, 3}), pixels, 255, &bitmap));
    // Index 5 is outside the two entries. The helper then checks that nothing of the image loaded
    // just before is left in the bitmap.
    EXPECT_FALSE(decode(tga(mapped, {1, 1, 1, 2, 2, 2, 5}), pixels, 255, &bitmap));
}

TEST(EmberBitmap, OtherImagesGoToTheEngineDecoderWithTheirPositionUnchanged)
{
    const std::string png = qmtest::readFile(qmtest::sourcePath("engine/image/fixtures/rgb.png"));
    ASSERT_FALSE(png.empty());
    Bytes bytes(png.begin(), png.end());
    Bytes pixels;
    CBitmapIO bitmap;
    ASSERT_TRUE(decode(bytes, pixels, 255, &bitmap));
    ASSERT_EQ(bitmap.GetWidth(), 5);
    ASSERT_EQ(bitmap.GetHeight(), 4);
    // The fixture's pixel (1, 2): red 50, green 125, blue 165 (tools/make_image_fixtures.py).
    EXPECT_EQ(bitmap.GetPixels()[2 * 5 + 1], 0xFF327DA5u);

    // Headers that are no TGA: the position stays where it was.
    sTga zeroWidth;
    zeroWidth.width = 0;
    sTga negative;
    negative.height = -2;
    sTga twelveBits;
    twelveBits.bits = 12;
    // The last entry is shorter than a header, so the check must also cope with a file that ends
    // early.
    for (const Bytes& header : {tgaHeader(zeroWidth), tgaHeader(negative), tgaHeader(twelveBits), Bytes{1, 2, 3}})
    {
        Bytes data = header;
        CBitmapIO::CMemoryFile file(data.data(), static_cast<int32_t>(data.size()));
        file.Seek(0, 0);
        EXPECT_FALSE(CBitmapIO::IsTga(file));
        // The check has to put the position back, because the next decoder must start at the first
        // byte of the image.
        EXPECT_EQ(file.Tell(), 0);
        EXPECT_FALSE(decode(header, pixels));
    }
    Bytes good = tgaHeader(sTga{});
    CBitmapIO::CMemoryFile file(good.data(), static_cast<int32_t>(good.size()));
    EXPECT_TRUE(CBitmapIO::IsTga(file));
    EXPECT_EQ(file.Tell(), 0);
}

TEST(EmberBitmap, ASourceShorterThanItsSizeThrowsTheReadError)
{
    // A file that reports more bytes than it delivers.
    class cShortFile : public CBitmapIO::CFile
    {
    public:
        // Delivers at most two bytes a call although GetSize reports ten.
        int32_t Read(void*, int32_t n) override { return n > 2 ? 2 : n; }
        int32_t Write(const void*, int32_t) override { return 0; }
        int32_t GetSize() override { return 10; }
        int32_t Seek(int32_t, int) override { return 0; }
        int32_t Tell() override { return 0; }
    } file;
    CBitmapIO bitmap;
    try
    {
        // Unlike damaged content, which makes Load return false, a source that delivers too little
        // throws.
        bitmap.Load(file, 255);
        FAIL() << "no exception";
    }
    catch (const CEmberException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Error to read ember image file");
    }
}

TEST(EmberBitmap, LoadsThroughTheFileLayerAndFromStreams)
{
    Bytes bytes = tga(sTga{}, {1, 2, 3});
    EmberParticles::Engine::CMemoryFile memory(bytes.data(), static_cast<int32_t>(bytes.size()));
    CBitmapFile file(&memory);
    // The adapter only reads: it takes no bytes even though the memory file below it could.
    EXPECT_EQ(file.Write("x", 1), 0);
    CBitmapIO bitmap;
    ASSERT_TRUE(bitmap.Load(file, 255));
    EXPECT_EQ(bitmap.GetPixels()[0], 0xFF030201u);

    const std::string path = qmtest::caseDir() + "/dot.tga";
    ASSERT_TRUE(qmtest::writeFile(path, std::string(bytes.begin(), bytes.end())));
    FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    CBitmapIO fromStream;
    // Load leaves the stream open, so closing it stays with the caller.
    EXPECT_TRUE(fromStream.Load(stream, 255));
    std::fclose(stream);
    // Read after the stream is closed: the bitmap keeps its own pixels.
    EXPECT_EQ(fromStream.GetPixels()[0], 0xFF030201u);
}

TEST(EmberBitmap, ImageKindsByNameAndCode)
{
    EXPECT_EQ(ImageKindFromName("tga"), 3);
    EXPECT_EQ(ImageKindFromName("png"), 6);
    // Names are matched by case, and 0 stands for no known kind, for a null name too.
    EXPECT_EQ(ImageKindFromName("PNG"), 0);
    EXPECT_EQ(ImageKindFromName(nullptr), 0);
    EXPECT_STREQ(ImageKindName(1), "jpg");
    // A code outside the table gives null, so callers must check before using the name.
    EXPECT_EQ(ImageKindName(7), nullptr);
}
