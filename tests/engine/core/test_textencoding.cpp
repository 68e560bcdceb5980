// UTF-8 and UTF-16LE conversions and XML escaping.
#include "textencoding.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
    // Takes ints because byte values above 0x7F would be a narrowing error inside a braced list of
    // char where char is signed; the cast is done per element instead. Zero bytes are kept, which
    // the UTF-16 tests need.
    std::string bytes(std::initializer_list<int> values)
    {
        std::string s;
        for (int v : values)
            s.push_back(static_cast<char>(v));
        return s;
    }
    std::wstring decode(const std::string& s) { return decodeUtf8(s.data(), s.size()); }
}

TEST(Utf8, EncodesOneTwoThreeAndFourByteForms)
{
    EXPECT_EQ(wideToUtf8(L"A"), "A");
    EXPECT_EQ(wideToUtf8(L"\u00e9"), bytes({0xC3, 0xA9}));
    EXPECT_EQ(wideToUtf8(L"\u20ac"), bytes({0xE2, 0x82, 0xAC}));
    // One wchar_t holds U+1F600 here, so these tests count on a 32-bit wchar_t. The six-bit groups
    // 0, 1F, 18, 0 give F0, 9F, 98, 80.
    EXPECT_EQ(wideToUtf8(std::wstring(1, wchar_t(0x1F600))), bytes({0xF0, 0x9F, 0x98, 0x80}));
    // The explicit length 3 carries the zero character into the string. The encoder leaves it out
    // and goes on, so B still appears.
    EXPECT_EQ(wideToUtf8(std::wstring(L"A\0B", 3)), "AB");
}

TEST(Utf8, LoneSurrogateHalvesRoundTrip)
{
    const std::wstring halves = {wchar_t(0xD83D), wchar_t(0xDE00)};
    const std::string encoded = wideToUtf8(halves);
    // The halves are not joined into a four-byte form. 0xD83D splits into D, 20 and 3D, which
    // gives ED A0 BD by itself.
    EXPECT_EQ(encoded, bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}));
    EXPECT_EQ(decode(encoded), halves);
}

TEST(Utf8, DecodesMarksCutSequencesAndBadLeadBytes)
{
    // The mark EF BB BF vanishes at the start but decodes to 0xFEFF after a letter. A sequence cut
    // off by the end of the input gives nothing, while one broken by another byte gives one 0xFFFD
    // and decoding resumes at that byte.
    struct sCase
    {
        std::string input;
        std::wstring expected;
    } cases[] = {
        {bytes({0xEF, 0xBB, 0xBF, 0x41}), L"A"},
        {bytes({0xEF, 0xBB, 0xBF}), L""},
        {bytes({0xEF, 0xBB, 0x41}), std::wstring({wchar_t(0xFFFD), L'A'})},
        {bytes({0x41, 0xE2, 0x82}), L"A"},
        {"", L""},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), std::wstring(1, wchar_t(0x1F600))},
        {bytes({0xF8, 0x41}), std::wstring({wchar_t(0xFFFD), L'A'})},
        {bytes({0xFF, 0xFE}), std::wstring({wchar_t(0xFFFD), wchar_t(0xFFFD)})},
        {bytes({0x41, 0xEF, 0xBB, 0xBF}), std::wstring({L'A', wchar_t(0xFEFF)})},
        {bytes({0xE2, 0x41}), std::wstring({wchar_t(0xFFFD), L'A'})}, // not cut short: A follows
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.input), c.expected) << "input of " << c.input.size() << " bytes";
}

TEST(Utf8, AnInvalidSequenceGivesOneReplacementForItsMaximalSubpart)
{
    const std::wstring R(1, wchar_t(0xFFFD));
    // EF BC is a valid beginning, so both bytes share one replacement before 7F is read afresh. In
    // E0 80 80 the first 80 cannot follow E0, so E0 stands alone and both 80s are strays: three
    // replacements.
    struct sCase
    {
        const char* name;
        std::string input;
        std::wstring expected;
    } cases[] = {
        {"broken lead, DEL, stray byte, good and broken sequences",
         bytes({0xEF, 0xBC, 0x7F, 0xBF, 0xC3, 0xA9, 0xE2, 0xC2, 0xAC, 0xF0, 0x9F, 0x98, 0x80}),
         R + L"\x7f" + R + L"\u00e9" + R + L"\u00ac" + std::wstring(1, wchar_t(0x1F600))},
        {"stray continuation bytes", bytes({0x80, 0xBF, 0x41}), R + R + L"A"},
        {"overlong two-byte lead", bytes({0xC0, 0x80}), R + R},
        {"overlong three-byte form", bytes({0xE0, 0x80, 0x80}), R + R + R},
        {"overlong four-byte form", bytes({0xF0, 0x8F, 0xBF, 0xBF}), R + R + R + R},
        {"past U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), R + R + R + R},
        {"lead past F4", bytes({0xF5, 0x80}), R + R},
        {"three of four bytes, then a letter", bytes({0xF0, 0x9F, 0x98, 0x41}), R + L"A"},
        {"highest code point", bytes({0xF4, 0x8F, 0xBF, 0xBF}), std::wstring(1, wchar_t(0x10FFFF))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring decoded = decode(c.input);
        EXPECT_EQ(decoded, c.expected);
        // What was decoded encodes and decodes to itself.
        EXPECT_EQ(decode(wideToUtf8(decoded)), decoded);
    }
}

TEST(Utf8, ConversionsReplaceWhatTheOutputHeld)
{
    // The outputs start filled, so a conversion that appended would give "oldnew", and one that
    // returned early on empty input would leave "old".
    std::string narrow = "old";
    wideToUtf8(L"new", narrow);
    EXPECT_EQ(narrow, "new");
    std::wstring wide = L"old";
    utf8ToWide("", wide);
    EXPECT_EQ(wide, L"");
}

TEST(Utf16le, RoundTripsPairsAndKeepsLoneHalves)
{
    const std::wstring text = {L'A', wchar_t(0x1F600), wchar_t(0xDC00), wchar_t(0xE9)};
    const std::string encoded = wideToUtf16le(text);
    // 0x1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D give D83D and its lower ten 0x200
    // give DE00, low byte first.
    EXPECT_EQ(encoded, bytes({0x41, 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xDC, 0xE9, 0}));
    EXPECT_EQ(utf16leToWide(encoded.data(), encoded.size()), text);
    // A high half at the end, and an odd trailing byte.
    const std::string cut = bytes({0x41, 0, 0x3D, 0xD8, 0x42});
    // The last byte 42 has no partner and is dropped, while the high half before it is kept
    // unpaired.
    EXPECT_EQ(utf16leToWide(cut.data(), cut.size()), std::wstring({L'A', wchar_t(0xD83D)}));
}

TEST(XmlEscape, EscapesFiveCharactersAndRoundTrips)
{
    EXPECT_EQ(escapeXml("<a & \"b\" 'c'>"), "&lt;a &amp; &quot;b&quot; &apos;c&apos;&gt;");
    EXPECT_EQ(escapeXml("&amp;"), "&amp;amp;");
    EXPECT_EQ(unescapeXml("&amp;amp;"), "&amp;");
    // Unescaping is a single pass: the & made from &amp; is not read again together with lt;, or
    // this would end as a bare <.
    EXPECT_EQ(unescapeXml("&amp;lt;"), "&lt;");
    // Numeric references, other entity names, a bare & and an entity without its semicolon come
    // through unchanged.
    EXPECT_EQ(unescapeXml("&#65; &nbsp; & &lt"), "&#65; &nbsp; & &lt");
    for (const std::string s : {"", "&", "&&lt;;", "a&quot;b<>", "&apos;&amp;apos;"})
        EXPECT_EQ(unescapeXml(escapeXml(s)), s);
    EXPECT_EQ(unescapeXmlW(escapeXmlW(L"\u00e9<&>")), L"\u00e9<&>");
    EXPECT_EQ(escapeXmlW(L"<"), L"&lt;");
}
