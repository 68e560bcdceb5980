// Length-prefixed strings: round trips through files and buffers, and lengths that claim more
// bytes than there are.
#include "logic/lengthprefixed.h"

#include "../xml/bytefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
    using namespace Engine;
    using qmtest::cByteFile;

    // Hands out at most three bytes per read, as a pipe or a pack entry may.
    class cTrickleFile : public cByteFile
    {
    public:
        using cByteFile::cByteFile;
        // A short read is not the end of the file: even the four-byte length takes two reads here,
        // so a reader must go on until it has everything or gets 0.
        uint32_t read(void* buffer, uint32_t count) override { return cByteFile::read(buffer, std::min(count, 3u)); }
    };

    // The bytes of a length prefix, lowest first whatever the host's byte order: 9 gives 09 00 00
    // 00.
    std::string u32(uint32_t value)
    {
        return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    }
}

TEST(LengthPrefixed, StringsRoundTripThroughFilesAndBuffers)
{
    // The explicit length carries the text past its inner zero, where a C string would end. The
    // literal has eight bytes of its own; the ninth is its terminator, so the text also ends in a
    // zero.
    const std::string narrow("na\0me \xc3\xa9", 9);
    const std::wstring wide = L"Grü\u00dfe \U0001F600!";
    cByteFile file;
    EXPECT_EQ(writeStringToFile(&file, narrow), 13u);
    EXPECT_EQ(writeWStringToFile(&file, wide), 4u + 2u * 9u); // the emoji takes two units
    EXPECT_EQ(writeStringToFile(&file, ""), 4u);
    const std::string bytes = file.bytes();
    EXPECT_EQ(bytes.substr(0, 4), u32(9));
    // The wide prefix counts 16-bit units, not bytes: 9 units, then G as its low byte and a zero.
    EXPECT_EQ(bytes.substr(13, 6), u32(9) + std::string("G\0", 2));

    std::string narrowOut = "old";
    std::wstring wideOut = L"old";
    // The readers return the bytes they used, prefix included, so adding the results walks through
    // the buffer: 13, then 13 + 22 = 35.
    size_t at = readStringFromBuffer(bytes.data(), bytes.size(), narrowOut);
    EXPECT_EQ(at, 13u);
    at += readWStringFromBuffer(bytes.data() + at, bytes.size() - at, wideOut);
    EXPECT_EQ(at, 35u);
    EXPECT_EQ(narrowOut, narrow);
    EXPECT_EQ(wideOut, wide);
    // A zero length consumes its four bytes and leaves the target alone.
    EXPECT_EQ(readStringFromBuffer(bytes.data() + at, bytes.size() - at, narrowOut), 4u);
    EXPECT_EQ(narrowOut, narrow);

    cTrickleFile in(bytes);
    // Emptied first, since both already hold the expected texts and a reader that did nothing
    // would pass.
    narrowOut.clear();
    wideOut.clear();
    EXPECT_EQ(readStringFromFile(&in, narrowOut), 13u);
    EXPECT_EQ(readWStringFromFile(&in, wideOut), 22u);
    EXPECT_EQ(narrowOut, narrow);
    EXPECT_EQ(wideOut, wide);
    EXPECT_EQ(readStringFromFile(&in, narrowOut), 4u);
    EXPECT_EQ(narrowOut, narrow);
}

TEST(LengthPrefixed, WideTextFromAFileEndsAtTheFirstZeroUnit)
{
    // Three units, a, zero and b, then a prefix of 0. All 4 + 6 = 10 bytes are consumed although
    // the text stops after a, so the next read starts at the second prefix.
    cByteFile file(u32(3) + std::string("a\0\0\0b\0", 6) + u32(0));
    std::wstring out = L"old";
    EXPECT_EQ(readWStringFromFile(&file, out), 10u);
    EXPECT_EQ(out, L"a");
    // Unlike the narrow reader, a zero count empties the text.
    EXPECT_EQ(readWStringFromFile(&file, out), 4u);
    EXPECT_EQ(out, L"");
}

TEST(LengthPrefixed, BufferLengthsPastTheEndAreRefused)
{
    // A refused text returns 0 and leaves the target at keep. Only the consumed count tells this
    // from a zero length, which also keeps the target but uses 4 bytes. The huge length is there
    // for the sum: 4 + 0xFFFFFFFF would wrap to 3 in 32 bits and seem to fit.
    const struct
    {
        const char* what;
        std::string bytes;
        size_t consumed;
        const char* text;
    } narrow[] = {
        {"whole", u32(3) + "abc", 7, "abc"},
        {"text cut short", u32(3) + "ab", 0, "keep"},
        {"length cut short", std::string("\x03\0", 2), 0, "keep"},
        {"empty buffer", "", 0, "keep"},
        {"huge length", u32(0xFFFFFFFFu) + "abc", 0, "keep"},
        {"zero length", u32(0) + "abc", 4, "keep"},
    };
    for (const auto& c : narrow)
    {
        std::string out = "keep";
        EXPECT_EQ(readStringFromBuffer(c.bytes.data(), c.bytes.size(), out), c.consumed) << c.what;
        EXPECT_EQ(out, c.text) << c.what;
    }

    // The count 0x80000001 doubled is 2 in 32 bits, exactly the two bytes that follow, so the size
    // must be worked out without wrapping.
    const struct
    {
        const char* what;
        std::string bytes;
        size_t consumed;
        const wchar_t* text;
    } wide[] = {
        {"whole", u32(2) + std::string("A\0B\0", 4), 8, L"AB"},
        {"odd byte short", u32(2) + std::string("A\0B", 3), 0, L"keep"},
        {"count doubling past 32 bits", u32(0x80000001u) + std::string("A\0", 2), 0, L"keep"},
        {"length cut short", std::string("\x02\0\0", 3), 0, L"keep"},
    };
    for (const auto& c : wide)
    {
        std::wstring out = L"keep";
        EXPECT_EQ(readWStringFromBuffer(c.bytes.data(), c.bytes.size(), out), c.consumed) << c.what;
        EXPECT_EQ(out, c.text) << c.what;
    }

    // More than 65,536 units is fine when the bytes are there.
    std::string many = u32(70000);
    for (int i = 0; i < 70000; ++i)
        many += std::string("x\0", 2);
    std::wstring out;
    // The bytes used are 4 + 2 * 70000 = 140004.
    EXPECT_EQ(readWStringFromBuffer(many.data(), many.size(), out), 140004u);
    EXPECT_EQ(out, std::wstring(70000, L'x'));
}

TEST(LengthPrefixed, FileLengthsPastTheEndAreRefused)
{
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text cut short", u32(5) + "abc"},
        {"length cut short", std::string("\x05\0", 2)},
        {"empty file", ""},
        {"huge length", u32(0xFFFFFFF0u) + "abcdef"},
    };
    for (const auto& c : cases)
    {
        // The trickling file makes the reader tell a short read from the real end: only a read
        // that brings nothing more may lead to a refusal.
        cTrickleFile narrowFile(c.bytes);
        std::string narrow = "keep";
        EXPECT_EQ(readStringFromFile(&narrowFile, narrow), 0u) << c.what;
        EXPECT_EQ(narrow, "keep") << c.what;

        // A second file over the same bytes, as the narrow read has already moved through the
        // first. For the wide reader the prefix 5 asks for 10 bytes, not 5.
        cTrickleFile wideFile(c.bytes);
        std::wstring wide = L"keep";
        EXPECT_EQ(readWStringFromFile(&wideFile, wide), 0u) << c.what;
        EXPECT_EQ(wide, L"keep") << c.what;
    }
    std::string out = "keep";
    // A null file counts as a failure for reading and writing alike: the result is 0 bytes.
    EXPECT_EQ(readStringFromFile(nullptr, out), 0u);
    EXPECT_EQ(writeStringToFile(nullptr, "abc"), 0u);
}
