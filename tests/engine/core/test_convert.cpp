// Value readers and writers, DXColor and ColorValue packing.
#include "convert.h"
#include "boundedconvert.h"
#include "recordstream.h"
#include "dxcolor.h"
#include "textencoding.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <iterator>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <type_traits>
#include <vector>

namespace
{
    // One step of an 8-bit channel as a float: byte 0x80 is 128 * kByte, about 0.502.
    constexpr float kByte = 1.0f / 255.0f;

    // Lets a table hold each text once, as UTF-8, and still feed the wide readers.
    std::wstring wide(const std::string& text) { return Engine::utf8ToWide(text); }

    // Reads the text with both the narrow and the wide reader from the same preset and checks
    // that they agree; nullopt as expected means "left unchanged".
    template <class T>
    void expectBoth(T* (*narrow)(T&, const std::string&), T* (*wideReader)(T&, const std::wstring&),
                    const std::string& text, T preset, std::type_identity_t<std::optional<T>> expected)
    {
        // The type_identity_t in the signature keeps expected out of template deduction. T comes
        // from the readers and the preset, and a caller can pass std::nullopt or a plain number.
        const T want = expected.value_or(preset);
        T a = preset;
        // A reader returns the address of the variable it was given, whether or not it found a
        // number.
        EXPECT_EQ(narrow(a, text), &a);
        EXPECT_EQ(a, want) << "narrow \"" << text << "\"";
        // The wide reader starts from a fresh preset, so a value left by the narrow one cannot
        // hide a failure.
        T b = preset;
        EXPECT_EQ(wideReader(b, wide(text)), &b);
        EXPECT_EQ(b, want) << "wide \"" << text << "\"";
    }

}

// The longest leading number counts and the rest is ignored: "0x1f" gives 0 because reading stops
// at the x. A number that does not fit, such as 3000000000, keeps the preset of -5, where a bare
// stream would store the largest int.
TEST(ConvertReaders, IntFollowsStreamExtraction)
{
    struct sCase
    {
        std::string text;
        std::optional<int> expected;
    } cases[] = {
        {"", std::nullopt},
        {"42", 42},
        {"  12abc", 12},
        {"12px", 12},
        {"-7", -7},
        {"+7", 7},
        {"1.9", 1},
        {"0x1f", 0},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"3000000000", std::nullopt},
        {"-3000000000", std::nullopt},
    };
    for (const auto& c : cases)
    {
        expectBoth(stringToInt, wstringToInt, c.text, -5, c.expected);
        // The long readers work on int32_t, so the same table with the same limits holds for them.
        expectBoth(stringToLong, wstringToLong, c.text, int32_t(-5), c.expected);
    }
}

// A minus sign is taken modulo the type's size: -1 becomes 4294967295 in 32 bits and 65535 in 16.
// Too large a positive number is not wrapped but leaves the preset, as 70000 does for 16 bits.
TEST(ConvertReaders, UnsignedTakeMinusModuloAndRejectOutOfRange)
{
    expectBoth<unsigned>(stringToUInt, wstringToUInt, "-1", 9, 4294967295u);
    expectBoth<unsigned>(stringToUInt, wstringToUInt, "-5", 9, 4294967291u);
    expectBoth<unsigned>(stringToUInt, wstringToUInt, "4294967295", 9, 4294967295u);
    // This is one past the largest 32-bit value, the first number that has to be refused.
    expectBoth<unsigned>(stringToUInt, wstringToUInt, "4294967296", 9, std::nullopt);
    expectBoth<unsigned>(stringToUInt, wstringToUInt, " 17 units", 9, 17u);

    expectBoth<uint16_t>(stringToUShort, wstringToUShort, "-1", 9, uint16_t(65535));
    expectBoth<uint16_t>(stringToUShort, wstringToUShort, "65535", 9, uint16_t(65535));
    expectBoth<uint16_t>(stringToUShort, wstringToUShort, "70000", 9, std::nullopt);
    expectBoth<uint16_t>(stringToUShort, wstringToUShort, "", 9, std::nullopt);
}

TEST(ConvertReaders, Int64CoversTheFullRange)
{
    const int64_t preset = 3;
    // Needs more than 32 bits, so a reader that went through int on the way would fail here.
    expectBoth<int64_t>(stringToInt64, wstringToInt64, "9000000000", preset, int64_t(9000000000));
    expectBoth<int64_t>(stringToInt64, wstringToInt64, "-9223372036854775808", preset,
                        std::numeric_limits<int64_t>::min());
    // One past the largest 64-bit value; the preset of 3 has to stay.
    expectBoth<int64_t>(stringToInt64, wstringToInt64, "9223372036854775808", preset, std::nullopt);
    expectBoth<int64_t>(stringToInt64, wstringToInt64, "x1", preset, std::nullopt);
}

// The prefix counts only as the first two characters and only in lower case. "0X1F" and " 0x10"
// are read as decimal and stop after the 0, "ff" has no decimal digit at all, and "0x" without
// digits or with more than 32 bits behind it keeps the preset.
TEST(ConvertReaders, ULongReadsHexOnlyAfterLowerCase0x)
{
    struct sCase
    {
        std::string text;
        std::optional<uint32_t> expected;
    } cases[] = {
        {"0x1f", 31u},
        {"0X1F", 0u},
        {"ff", std::nullopt},
        {"42", 42u},
        {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"0x1FFFFFFFF", std::nullopt},
        {"4294967296", std::nullopt},
        {"0x", std::nullopt},
        {" 0x10", 0u},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        expectBoth(stringToULong, wstringToULong, c.text, uint32_t(7), c.expected);
}

// The point is the decimal sign and everything after the number is ignored, so "1,5" gives 1. The
// word "nan" is no number for a stream and keeps the preset.
TEST(ConvertReaders, FloatAndDoubleFollowStreamExtraction)
{
    struct sCase
    {
        std::string text;
        std::optional<double> expected;
    } cases[] = {
        {"", std::nullopt},
        {"1.5e2", 150.0},
        {"abc", std::nullopt},
        {" 3", 3.0},
        {"12.5px", 12.5},
        {"-0.25", -0.25},
        {".5", 0.5},
        {"1,5", 1.0},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases)
    {
        // Stays empty when the case expects no number, so both types share the table. The numbers
        // in it are exact in float, and the cast changes none of them.
        std::optional<float> asFloat;
        if (c.expected)
            asFloat = static_cast<float>(*c.expected);
        expectBoth(stringToFloat, wstringToFloat, c.text, 7.0f, asFloat);
        expectBoth(stringToDouble, wstringToDouble, c.text, 7.0, c.expected);
    }
    // Beyond float but within double.
    expectBoth(stringToFloat, wstringToFloat, "1e50", 7.0f, std::nullopt);
    // The same text that is too large for float is an ordinary double; 1e400 goes past double as
    // well and keeps the 7.
    expectBoth(stringToDouble, wstringToDouble, "1e50", 7.0, 1e50);
    expectBoth(stringToDouble, wstringToDouble, "1e400", 7.0, std::nullopt);
}

namespace
{
    // What a "C"-locale stream extraction of the text's first count numbers (one separator
    // character between them) leaves in values.
    template <class T, class Char>
    void streamSeries(const std::basic_string<Char>& text, T* values, int count)
    {
        // The reference the readers are measured against. A new stream takes the global locale, so
        // the classic one has to be set before the first extraction.
        std::basic_istringstream<Char> in(text);
        in.imbue(std::locale::classic());
        for (int i = 0; i < count; ++i)
        {
            // Before each number but the first, one character is taken whatever it is, even a
            // blank. In "3,7,8" the commas go this way, and a fourth round finds no character and
            // ends.
            Char separator;
            if (i > 0 && !in.get(separator))
                break;
            // Extraction goes into a temporary because a failing one may store 0 or a limit there;
            // the caller's slot changes only after a success.
            T value{};
            if (!(in >> value))
                break;
            values[i] = value;
        }
    }

    template <class T>
    bool sameValue(T a, T b)
    {
        // Compares the bytes, not the numbers: -0 and 0 count as different, so the sign of
        // "-000.0" has to survive.
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
}

TEST(ConvertReaders, FloatingReadersMatchAClassicStreamCharacterForCharacter)
{
    // The floating-point readers do not build a stream; whatever they take must be what one takes.
    const std::string texts[] = {
        "1e", "1e+", "1e-", "1e5x", "1E3", "e5", "-e5", "0e", "00e1", "0001.5", "000", "-000.0",
        "+.5", "-", "+", ".", "..5", "1..5", "1.5.5", "\t\n\v\f\r 2", "1.5e-50", "1e-46", "3.4e38",
        "3.5e38", "-1e39", "1e308", "1e309", "-1e309", "2.2250738585072014e-308", "4e-324", "0x10",
        "inf", "-nan", "1e+5", "1e+-5", "5e5e5", "-.", "-.e1", "0.", "7,8", "1 2", " - 1",
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890.5",
        "0.000000000000000000000000000000000000000000000000000000000000000000000000001",
        "1.00000000000000000000000000000000000000000000000000000000000000000000000000e1",
        "\xc2\xa0" "5", "\xd9\xa3", "\xe2\x80\x83" "4", "3\xef\xbc\x8e" "5",
    };
    // The texts cover broken exponents, repeated signs and points, and numbers at the edges of
    // both types: 3.5e38 is too large and 1e-46 too small for a float, yet both fit a double. The
    // escaped ones at the end hold blanks, a digit and a point from outside ASCII.
    for (const std::string& text : texts)
    {
        const std::wstring wideText = wide(text);
        // Reference and reader start from the same presets, so a slot agrees when both leave it
        // alone as well as when both write the same number.
        float narrowFloats[4] = {7, 8, 9, 10};
        float wideFloats[4] = {7, 8, 9, 10};
        double narrowDoubles[4] = {7, 8, 9, 10};
        double wideDoubles[4] = {7, 8, 9, 10};
        // With a count of 1 only the first slot is filled, and only index 0 is compared below.
        streamSeries(text, narrowFloats, 1);
        streamSeries(wideText, wideFloats, 1);
        streamSeries(text, narrowDoubles, 1);
        streamSeries(wideText, wideDoubles, 1);
        float f = 7;
        stringToFloat(f, text);
        EXPECT_TRUE(sameValue(f, narrowFloats[0])) << "float \"" << text << "\": " << f;
        // Back to the preset, or the narrow result would stand in for a wide reader that took
        // nothing.
        f = 7;
        wstringToFloat(f, wideText);
        EXPECT_TRUE(sameValue(f, wideFloats[0])) << "wide float \"" << text << "\": " << f;
        double d = 7;
        stringToDouble(d, text);
        EXPECT_TRUE(sameValue(d, narrowDoubles[0])) << "double \"" << text << "\": " << d;
        d = 7;
        wstringToDouble(d, wideText);
        EXPECT_TRUE(sameValue(d, wideDoubles[0])) << "wide double \"" << text << "\": " << d;

        // The same texts as parts of a series, after and before a good number.
        for (const std::string& series : {text + ",3", "3," + text, text + " " + text + "x" + text})
        {
            // The four-number reader is checked on wide text. For "7,8" put after "3," the series
            // is "3,7,8": the slots become 3, 7 and 8, and the last keeps its 10.
            float want[4] = {7, 8, 9, 10};
            float got[4] = {7, 8, 9, 10};
            streamSeries(wide(series), want, 4);
            wstringToFloat4(got, wide(series));
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(sameValue(got[i], want[i])) << "series \"" << series << "\" at " << i;
            // The same series as narrow text, through the reader for three numbers.
            float wantNarrow[3] = {7, 8, 9};
            float gotNarrow[3] = {7, 8, 9};
            streamSeries(series, wantNarrow, 3);
            stringToFloat3(gotNarrow, series);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(sameValue(gotNarrow[i], wantNarrow[i])) << "narrow series \"" << series << "\" at " << i;
        }
    }
}

// The text is read as an int, and any number but 0 means true. Words are not understood: "true"
// with a preset of false stays false, and "false" with a preset of true stays true.
TEST(ConvertReaders, BoolReadsAnIntAndIgnoresWords)
{
    struct sCase
    {
        std::string text;
        bool preset;
        bool expected;
    } cases[] = {
        {"2", false, true},  {"-1", false, true}, {" 1", false, true},  {"0", true, false},
        {"yes", true, true}, {"yes", false, false}, {"true", false, false}, {"false", true, true},
        {"", true, true},    {"", false, false},
    };
    for (const auto& c : cases)
        expectBoth(stringToBool, wstringToBool, c.text, c.preset, std::optional<bool>(c.expected));
}

TEST(ConvertReaders, SeriesTakeOneSeparatorAndStopAtTheFirstFailure)
{
    // One character separates two numbers, and blanks after it are skipped, so "10, 20" works. In
    // "10 , 20" the blank is the separator, the comma then stands where a number should, and the 8
    // stays. After "abc" fails in "1.5,abc,3,4", the 3 and 4 are not reached.
    struct sCase
    {
        std::string text;
        std::vector<float> expected; // preset is 7, 8, 9, 10
    } cases[] = {
        {"5", {5, 8, 9, 10}},
        {"1;2", {1, 2, 9, 10}},
        {"10, 20", {10, 20, 9, 10}},
        {"10 20", {10, 20, 9, 10}},
        {"10x20", {10, 20, 9, 10}},
        {"10 , 20", {10, 8, 9, 10}},
        {"1.5,abc,3,4", {1.5f, 8, 9, 10}},
        {"1 2 3 4 5", {1, 2, 3, 4}},
        {"1,2,", {1, 2, 9, 10}},
        {"", {7, 8, 9, 10}},
    };
    using tNarrow = float* (*)(float*, const std::string&);
    using tWide = float* (*)(float*, const std::wstring&);
    // The three readers share one table; count tells how many of its four numbers each of them may
    // take.
    const struct
    {
        int count;
        tNarrow narrow;
        tWide wide;
    } readers[] = {{2, stringToFloat2, wstringToFloat2},
                   {3, stringToFloat3, wstringToFloat3},
                   {4, stringToFloat4, wstringToFloat4}};
    for (const auto& reader : readers)
        for (const auto& c : cases)
        {
            std::vector<float> want = {7, 8, 9, 10};
            // Only the first count slots take the expected numbers. The others keep their presets,
            // so a reader that wrote past its count would be caught.
            for (int i = 0; i < reader.count; ++i)
                want[i] = c.expected[i];
            // Four slots even for the reader of two numbers, which leaves room to see a stray
            // write.
            float a[4] = {7, 8, 9, 10};
            float b[4] = {7, 8, 9, 10};
            // For a series the reader returns the array it was given.
            EXPECT_EQ(reader.narrow(a, c.text), a);
            EXPECT_EQ(reader.wide(b, wide(c.text)), b);
            EXPECT_EQ(std::vector<float>(a, a + 4), want) << reader.count << " from \"" << c.text << "\"";
            EXPECT_EQ(std::vector<float>(b, b + 4), want) << reader.count << " from \"" << c.text << "\"";
        }
}

// The first number that cannot be taken ends the pair: in "3000000000,5" the first is past int, so
// the 5 is not read and both presets stay.
TEST(ConvertReaders, IntPairReadsIntsWithOneSeparator)
{
    struct sCase
    {
        std::string text;
        int first;
        int second;
    } cases[] = {
        {"10x20", 10, 20},
        {"-3,4", -3, 4},
        {"1.5,2", 1, 5}, // the '.' is the separator, so the second int is the 5
        {"3000000000,5", 7, 8},
        {"", 7, 8},
    };
    for (const auto& c : cases)
    {
        int a[2] = {7, 8};
        int b[2] = {7, 8};
        stringToIntPair(a, c.text);
        wstringToIntPair(b, wide(c.text));
        EXPECT_EQ(a[0], c.first) << c.text;
        EXPECT_EQ(a[1], c.second) << c.text;
        EXPECT_EQ(b[0], c.first) << c.text;
        EXPECT_EQ(b[1], c.second) << c.text;
    }
}

// Length decides, with a "0x" counted in. Eight characters are read as alpha, red, green and blue,
// so "0xFF0000" sets alpha to 0. The shorter texts that hold a number keep the preset alpha:
// "0x00ff" gives blue at alpha 0.5.
TEST(ConvertReaders, ColorFormDependsOnTextLength)
{
    // No channel equals a value the readable texts produce, and alpha 0.5 shows whether a text
    // touched it.
    const DXColor preset(0.1f, 0.2f, 0.3f, 0.5f);
    struct sCase
    {
        std::wstring text;
        DXColor expected;
    } cases[] = {
        {L"00FF00", DXColor(0, 1, 0, 0.5f)},
        {L"FF00FF00", DXColor(0, 1, 0, 1)},
        {L"0xFF0000", DXColor(1, 0, 0, 0)},
        {L"FF8000", DXColor(1, 128 * kByte, 0, 0.5f)},
        {L"80FF0000", DXColor(1, 0, 0, 128 * kByte)},
        {L"ff", DXColor(0, 0, 1, 0.5f)},
        {L"0x00ff", DXColor(0, 0, 1, 0.5f)},
        {L"", preset},
        {L"zz", preset},
        {L"1FFFFFFFF", preset},
    };
    for (const auto& c : cases)
    {
        DXColor color = preset;
        EXPECT_EQ(wstringToColor(color, c.text), &color);
        EXPECT_EQ(color, c.expected) << Engine::wideToUtf8(c.text);
    }
}

// Leading blanks are skipped and the word ends at the next one. The no-break space and the
// ideographic space belong to the word and come out as their UTF-8 bytes, so "a" to "c" stays in
// one piece.
TEST(ConvertReaders, StringTakesTheFirstWordAsUtf8)
{
    struct sCase
    {
        std::wstring text;
        std::string expected;
    } cases[] = {
        {L"  button_ok  extra", "button_ok"},
        {L"caf\u00e9\tbar", "caf\xC3\xA9"},
        {L"", "kept"},
        {L"   ", "kept"},
        // The six classic blanks separate words; no other character does.
        {L"\v\f\r\nword\tnext", "word"},
        {L" \t\n\v\f\r", "kept"},
        {L"a\u00a0b\u3000c d", "a\xC2\xA0" "b\xE3\x80\x80" "c"},
    };
    for (const auto& c : cases)
    {
        // Without any word the string is left as it was, not emptied.
        std::string out = "kept";
        EXPECT_EQ(wstringToString(out, c.text), &out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ConvertLocale, ReadsAndWritesIgnoreACommaDecimalLocale)
{
    qmtest::cCommaDecimalLocale german;
    // Both the C++ and the C locale must really use the comma here, or the checks below would pass
    // without proving anything.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    float f = 0;
    wstringToFloat(f, L"1.5");
    EXPECT_EQ(f, 1.5f);
    stringToFloat(f, "2,5");
    // The comma ends the number even though the active locale would take it as the decimal sign.
    EXPECT_EQ(f, 2.0f);
    double d = 0;
    stringToDouble(d, "0.125");
    EXPECT_EQ(d, 0.125);
    float pair[2] = {0, 0};
    // The comma is still the separator between the two numbers and each point belongs to its
    // number.
    wstringToFloat2(pair, L"1.5,2.5");
    EXPECT_EQ(pair[0], 1.5f);
    EXPECT_EQ(pair[1], 2.5f);
    int i = 0;
    // The point ends the integer; it is not taken as a thousands separator, which would make this
    // 1234.
    stringToInt(i, "1.234");
    EXPECT_EQ(i, 1);

    EXPECT_EQ(floatToString(1.5f), "1.5");
    EXPECT_EQ(floatToWString(-0.25f), L"-0.25");
    // No grouping characters may appear in a written integer, whatever the global locale says.
    EXPECT_EQ(intToString(1234567), "1234567");
    EXPECT_EQ(int64ToWString(1234567890123), L"1234567890123");
}

TEST(ConvertWriters, WritersRoundTripThroughTheReaders)
{
    EXPECT_EQ(floatToString(15.0f), "15");
    // The float nearest to 0.1 is slightly more than 0.1, yet the text stays short. The loop below
    // shows that the short text still gives the same float back.
    EXPECT_EQ(floatToString(0.1f), "0.1");

    // One third has no exact decimal form, and the limits are the largest, the smallest normal and
    // the lowest float. All have to come back as exactly the same value.
    const float floats[] = {0.0f, 0.1f, 1.0f / 3.0f, -2.5e-7f, 123456.789f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::lowest()};
    for (float value : floats)
    {
        // 42 is not among the values, so a text the reader refused would show up as a mismatch.
        float narrow = 42.0f;
        float wideValue = 42.0f;
        stringToFloat(narrow, floatToString(value));
        wstringToFloat(wideValue, floatToWString(value));
        EXPECT_EQ(narrow, value) << floatToString(value);
        EXPECT_EQ(wideValue, value) << floatToString(value);
    }

    // The smallest int matters most: its positive counterpart does not fit into an int, so a
    // writer cannot simply negate it.
    const int ints[] = {0, -42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int value : ints)
    {
        int narrow = 1;
        int wideValue = 1;
        stringToInt(narrow, intToString(value));
        wstringToInt(wideValue, intToWString(value));
        EXPECT_EQ(narrow, value);
        EXPECT_EQ(wideValue, value);
    }

    const int64_t longs[] = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    for (int64_t value : longs)
    {
        // Neither limit equals the preset of 1, so both readers must really take the text.
        int64_t narrow = 1;
        int64_t wideValue = 1;
        stringToInt64(narrow, int64ToString(value));
        wstringToInt64(wideValue, int64ToWString(value));
        EXPECT_EQ(narrow, value);
        EXPECT_EQ(wideValue, value);
    }
}

// Runs through all 256 bytes at the four channel positions and checks that turning a byte into a
// float and back loses nothing.
TEST(DXColor, PackedFormRoundTripsEveryByteInEveryChannel)
{
    for (uint32_t v = 0; v < 256; ++v)
        for (int shift : {0, 8, 16, 24})
        {
            // The channel next to the tested one holds 0x5A, which would show bits spilling over.
            // The position wraps around: v = 1 at shift 24 gives 0x0100005A.
            const uint32_t packed = (v << shift) | (0x5Au << ((shift + 8) % 32));
            EXPECT_EQ(DXColor(packed).toArgb(), packed);
            EXPECT_EQ(DXColor(packed).getArgb(), packed);
        }
    const DXColor c(0x80FF4000u);
    // The packed form is alpha, red, green, blue from the top byte down, while the constructor
    // takes red, green, blue, alpha. 0x80FF4000 is therefore red 255, green 64, blue 0 and alpha
    // 128.
    EXPECT_EQ(c, DXColor(1.0f, 64 * kByte, 0.0f, 128 * kByte));
    EXPECT_EQ(DXColor(0xFF000000u).a, 1.0f);
    EXPECT_EQ(alphaByte(0x80123456u), 0x80);
}

// Values are clamped to 0..1 and then rounded to the nearest byte: 0.5 * 255 is 127.5 and becomes
// 0x80, and 0.998 * 255 is about 254.5 but just below it, so 0xFE. Not-a-number becomes 0 and
// infinity becomes 255.
TEST(DXColor, ToArgbClampsAndRounds)
{
    struct sCase
    {
        float red;
        uint32_t expected;
    } cases[] = {
        {0.5f, 0x80}, {1.2f, 0xFF}, {-0.1f, 0x00}, {1.0f, 0xFF}, {0.0f, 0x00},
        {0.998f, 0xFE}, {std::numeric_limits<float>::quiet_NaN(), 0x00},
        {std::numeric_limits<float>::infinity(), 0xFF},
    };
    // Red lies in bits 16 to 23, hence the shift; the constant part is the opaque alpha.
    for (const auto& c : cases)
        EXPECT_EQ(DXColor(c.red, 0.0f, 0.0f, 1.0f).toArgb(), 0xFF000000u | (c.expected << 16)) << c.red;
}

TEST(DXColor, SetRgbKeepsAlphaAndArithmeticCoversAllChannels)
{
    DXColor c(0.0f, 0.0f, 0.0f, 0.25f);
    // The top byte 0xAA is ignored and alpha keeps its 0.25; only the lower three bytes are taken.
    c.setRgb(0xAAFF0080u);
    EXPECT_EQ(c, DXColor(1.0f, 0.0f, 128 * kByte, 0.25f));

    const DXColor x(0.5f, 0.25f, 1.0f, 0.75f);
    // Arithmetic does not clamp, so 2.0 and 1.5 stay above 1, and alpha is scaled like the colour
    // channels. Clamping happens when the colour is packed.
    EXPECT_EQ(x * 2.0f, DXColor(1.0f, 0.5f, 2.0f, 1.5f));
    EXPECT_EQ(x + x, DXColor(1.0f, 0.5f, 2.0f, 1.5f));
    // The two differ in alpha alone, which therefore has to take part in the comparison.
    EXPECT_FALSE(x == DXColor(0.5f, 0.25f, 1.0f, 0.0f));
}

// Here red sits in the lowest byte and alpha in the highest, the reverse of DXColor for red and
// blue. Mixing up the two packed forms would swap these channels.
TEST(ColorValue, PacksRedLowAndOffersTheArithmetic)
{
    EXPECT_EQ(ColorValue(1.0f, 0.5f, 0.0f, 1.0f).toAbgr(), 0xFF0080FFu);
    // The same clamping and rounding: -1 gives 0, 2 gives 0xFF, and 0.25 * 255 = 63.75 is rounded
    // up to 0x40.
    EXPECT_EQ(ColorValue(-1.0f, 2.0f, 0.25f, 0.0f).toAbgr(), 0x0040FF00u);

    const ColorValue x(0.5f, 0.25f, 1.0f, 0.75f);
    const ColorValue doubled(1.0f, 0.5f, 2.0f, 1.5f);
    EXPECT_EQ(x * 2.0f, doubled);
    EXPECT_EQ(2.0f * x, doubled);
    EXPECT_EQ(doubled - x, x);
    // Division is held to the result of multiplying by the reciprocal. A third cannot be exact in
    // binary, so another way of dividing may show up here.
    EXPECT_EQ(x / 3.0f, x * (1.0f / 3.0f));

    ColorValue y = x;
    // Each step works on the result of the one before. All numbers are exact in binary and the
    // factor is 2, so y swings between x and its double without rounding.
    y *= 2.0f;
    EXPECT_EQ(y, doubled);
    y -= x;
    EXPECT_EQ(y, x);
    y += x;
    EXPECT_EQ(y, doubled);
    y /= 2.0f;
    EXPECT_EQ(y, x);
}

TEST(ConvertLocale, TheCommaDecimalGuardRestoresTheCAndCppLocales)
{
    // The name is taken before the guard exists, as the state its destructor has to bring back.
    const std::string before = std::locale().name();
    {
        qmtest::cCommaDecimalLocale german;
        char text[16];
        // snprintf follows the global C locale, so the comma proves that the guard reaches plain C
        // functions too.
        std::snprintf(text, sizeof(text), "%.1f", 1.5);
        ASSERT_STREQ(text, "1,5");
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f", 1.5);
    // The guard is gone with its scope. The C side is checked here by output and by localeconv,
    // the C++ side below by name.
    EXPECT_STREQ(text, "1.5");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(std::locale().name(), before);
}

// Integers stop at the first character that is no digit, so "1e30" is 1 as an int, held at 2 as an
// unsigned, and 100 as a float. "-1e39" is past the float range and still held at -100. Without a
// number the value stays.
TEST(ConvertReaders, BoundedReadersHoldEveryNumberWithinTheirRange)
{
    // The unsigned reader holds within 2..100: a negative number is held at 2, never wrapped.
    struct sCase
    {
        const wchar_t* text;
        int expectedInt;
        float expectedFloat;
        unsigned expectedUnsigned;
    } cases[] = {
        {L"", 7, 7.0f, 7u},
        {L"abc", 7, 7.0f, 7u},
        {L"50", 50, 50.0f, 50u},
        {L"-2147483648", -100, -100.0f, 2u},
        {L"2147483647", 100, 100.0f, 100u},
        {L"99999999999", 100, 100.0f, 100u},
        {L"-99999999999", -100, -100.0f, 2u},
        {L"65536", 100, 100.0f, 100u},
        {L"1e30", 1, 100.0f, 2u},
        {L"3.4e38", 3, 100.0f, 3u},
        {L"1e39", 1, 100.0f, 2u},
        {L"-1e39", -1, -100.0f, 2u},
        {L"0", 0, 0.0f, 2u},
        {L"-1", -1, -1.0f, 2u},
        {L"-0.5", 0, -0.5f, 2u},
    };
    for (const sCase& c : cases)
    {
        // The preset lies inside the ranges, so a 7 that comes back shows the value was kept and
        // not held at an end.
        int i = 7;
        wstringToIntWithin(i, c.text, -100, 100);
        EXPECT_EQ(i, c.expectedInt) << Engine::wideToUtf8(c.text);
        float f = 7.0f;
        wstringToFloatWithin(f, c.text, -100.0f, 100.0f);
        EXPECT_EQ(f, c.expectedFloat) << Engine::wideToUtf8(c.text);
        unsigned u = 7u;
        wstringToUIntWithin(u, c.text, 2u, 100u);
        EXPECT_EQ(u, c.expectedUnsigned) << Engine::wideToUtf8(c.text);
    }
}

TEST(ConvertReaders, StreamFormsTakeOneNumberAsExtractionDoesAndHoldOrRefuseItPastTheRange)
{
    // Each case read twice from "<text>;rest" into 7 within -100..100 (unsigned 2..100): held, then
    // refused; what is left unread shows where the reading stopped.
    struct sCase
    {
        const char* text;
        std::optional<double> held; // nullopt: no number, the stream failed
        bool inside;                // within the range: refusing reads it too
        // What has to remain in the stream after a number was taken. It is not compared for a
        // failed reading.
        const char* rest;
    };
    const sCase cases[] = {
        {"42", 42, true, ";rest"},
        {"  -5", -5, true, ";rest"},
        {"+9x", 9, true, "x;rest"},
        {"2147483648", 100, false, ";rest"},
        {"-99999999999", -100, false, ";rest"},
        {"abc", std::nullopt, false, ""},
        {"", std::nullopt, false, ""},
    };
    for (const sCase& c : cases)
        for (const eOutOfRange past : {eOutOfRange::kHold, eOutOfRange::kRefuse})
        {
            const bool refuse = past == eOutOfRange::kRefuse;
            SCOPED_TRACE(testing::Message() << c.text << (refuse ? " refused" : " held"));
            // A reading succeeds when there is a number and it is either inside the range or
            // allowed to be held at its end.
            const bool read = c.held && (c.inside || !refuse);
            // Takes the value as auto so that int, int64_t and float share the checks. The
            // converted value is exact in double for each of them.
            const auto check = [&](auto value, bool ok, std::istringstream& in, double expected) {
                EXPECT_EQ(ok, read);
                EXPECT_EQ(static_cast<double>(value), read ? expected : 7.0);
                // A refused number sets the stream's fail state just as a missing one does, so
                // callers can test the stream instead of the result.
                EXPECT_EQ(in.fail(), !read);
                if (read)
                {
                    // Reads the buffer directly, so blanks are kept and the exact stopping place
                    // is visible.
                    const std::string left{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                    EXPECT_EQ(left, c.rest);
                }
            };
            const std::string text = std::string(c.text) + ";rest";
            {
                // Each type gets its own stream, since a reading uses up characters and a failure
                // would block the next one.
                std::istringstream in(text);
                int value = 7;
                // 2147483648 does not fit an int, yet it is held at 100. The number is judged
                // against the range asked and not lost on the way into the int.
                const bool ok = streamToIntWithin(in, value, -100, 100, past);
                // The 0 only fills the gap for cases without a number; check() then expects the
                // preset of 7.
                check(value, ok, in, c.held.value_or(0));
            }
            {
                std::istringstream in(text);
                int64_t value = 7;
                const bool ok = streamToInt64Within(in, value, -100, 100, past);
                check(value, ok, in, c.held.value_or(0));
            }
            {
                std::istringstream in(text);
                float value = 7;
                const bool ok = streamToFloatWithin(in, value, -100.0f, 100.0f, past);
                check(value, ok, in, c.held.value_or(0));
            }
        }

    // The unsigned form reads signed: a negative number is below the range, never wrapped.
    for (const auto& [text, expected] : {std::pair{"-1", 2u}, std::pair{"4294967295", 100u}, std::pair{"50", 50u}})
    {
        std::istringstream in(text);
        unsigned value = 7;
        // Called without the last argument, which means holding: -1 ends at 2 and 4294967295 at
        // 100.
        EXPECT_TRUE(streamToUIntWithin(in, value, 2, 100));
        EXPECT_EQ(value, expected) << text;
        std::istringstream refused(text);
        value = 7;
        // Of the three numbers only 50 lies within 2..100, so it alone may be read when refusing.
        EXPECT_EQ(streamToUIntWithin(refused, value, 2, 100, eOutOfRange::kRefuse), expected == 50u) << text;
    }
    // A whole number past the 64-bit range is no number; a floating one there is held.
    for (const eOutOfRange past : {eOutOfRange::kHold, eOutOfRange::kRefuse})
    {
        // About 1e20, where 64 signed bits end near 9.2e18. Holding does not help: the reading
        // fails either way and the value stays 7.
        std::istringstream in("99999999999999999999");
        int value = 7;
        EXPECT_FALSE(streamToIntWithin(in, value, -100, 100, past));
        EXPECT_EQ(value, 7);
    }
    // Floating numbers past the float range are held; past the double range there is no number.
    for (const auto& [text, expected] :
         {std::pair{"1e39", 100.0}, std::pair{"-1e300", -100.0}, std::pair{"99999999999999999999", 100.0}, std::pair{"1e999", 7.0}})
    {
        // The number is judged as a double even for the float form, so 1e39 is held at 100. The
        // twenty nines that failed as a whole number are just a large one here, and 1e999 is past
        // double and leaves the 7.
        std::istringstream in(text);
        float single = 7.0f;
        streamToFloatWithin(in, single, -100.0f, 100.0f);
        EXPECT_EQ(single, expected) << text;
        std::istringstream again(text);
        double wide = 7.0;
        streamToDoubleWithin(again, wide, -100.0, 100.0);
        EXPECT_EQ(wide, expected) << text;
    }
    // The stream's locale decides the decimal point, as its own extraction does.
    std::istringstream comma("2,5");
    // The smallest facet that makes the comma a decimal point; everything else keeps the classic
    // rules.
    struct sCommaPoint : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes over the facet and deletes it with its last copy, so the bare new needs no
    // matching delete.
    comma.imbue(std::locale(std::locale::classic(), new sCommaPoint));
    double decimal = 0.0;
    EXPECT_TRUE(streamToDoubleWithin(comma, decimal, 0.0, 10.0));
    EXPECT_EQ(decimal, 2.5);
}

TEST(ConvertReaders, TheRecordStreamReadsWordsAndLinesInTheClassicLocale)
{
    // The guard has to stand before the stream is built, since an ordinary stream would pick up
    // the decimal comma at that moment.
    qmtest::cCommaDecimalLocale locale;
    cRecordStream in("1.5 word;next 3");
    float value = 0.0f;
    EXPECT_TRUE(streamToFloatWithin(in, value, 0.0f, 10.0f));
    EXPECT_EQ(value, 1.5f) << "the \"C\" locale whatever the global one";
    std::string word;
    // Reading the number stopped right behind 1.5. getline keeps the blank in front of the word
    // and removes the ';', so the next word starts at "next".
    std::getline(in, word, ';');
    EXPECT_EQ(word, " word");
    in >> word;
    EXPECT_EQ(word, "next");
    int last = 0;
    // The 3 lies above the range and is held at 2.
    EXPECT_TRUE(streamToIntWithin(in, last, 0, 2));
    EXPECT_EQ(last, 2);
}

// Leading blanks are skipped without counting in the width: "  7:" with a width of 2 passes two
// blanks and one digit, so the position ends at 3. A sign does count, and "+12" therefore gives 1.
TEST(ConvertReaders, FixedWidthFieldsReadAsScanfTakesThemHeldWithinTheRange)
{
    struct sCase
    {
        const char* text;
        // The position where reading starts. It is passed by reference and moves behind the field,
        // so fields that follow each other can be read in turn.
        size_t at;
        // The most characters a field may take; a character that is no digit ends it earlier.
        size_t width;
        std::optional<int> value; // nullopt: no number, out and at unchanged
        size_t after;
    };
    const sCase cases[] = {
        {"2014-12", 0, 4, 2014, 4},
        {"20141231", 4, 2, 12, 6},
        {"  7:", 0, 2, 7, 3},
        {"-7", 0, 2, -7, 2},
        {"-", 0, 2, std::nullopt, 0},
        {"+12", 0, 2, 1, 2},       // the sign counts in the width
        {"9999", 0, 4, 3000, 4},   // held at the range's end
        {"-999", 0, 4, -100, 4},
        {"x1", 0, 2, std::nullopt, 0},
        {"12", 2, 2, std::nullopt, 2},
        {"123456789012345678901234", 0, 40, 3000, 18}, // never more digits than a 64-bit int holds
    };
    for (const sCase& c : cases)
    {
        int value = 77;
        // A copy, because the reader moves it; the table keeps the starting position.
        size_t at = c.at;
        // The result says whether there was a number. One held at an end of the range still counts
        // and still moves the position: "9999" gives 3000 and ends at 4.
        EXPECT_EQ(stringFieldToIntWithin(value, c.text, at, c.width, -100, 3000), c.value.has_value()) << c.text;
        EXPECT_EQ(value, c.value.value_or(77)) << c.text;
        // The last case stops after 18 of its 24 digits, although the width of 40 would allow all
        // of them.
        EXPECT_EQ(at, c.after) << c.text;
    }
}

// The first missing number ends the pair: with "x,50" the 50 is not reached and the 8 stays. A
// missing second number leaves the first one valid.
TEST(ConvertReaders, TheBoundedPairHoldsEachValueAndKeepsThoseTheTextLacks)
{
    struct sCase
    {
        const wchar_t* text;
        float first, second;
    } cases[] = {
        {L"", 7.0f, 8.0f},
        {L"x,x", 7.0f, 8.0f},
        {L"5,-6", 5.0f, -6.0f},
        {L"1e30,-1e30", 100.0f, -100.0f},
        {L"-2147483648 2147483647", -100.0f, 100.0f},
        {L"1e39,1e-30", 100.0f, 1e-30f},
        {L"50", 50.0f, 8.0f},
        {L"x,50", 7.0f, 8.0f},
    };
    for (const sCase& c : cases)
    {
        float pair[2] = {7.0f, 8.0f};
        // Both numbers share one range. 1e39 is past float and held at 100, while 1e-30 lies
        // inside and must come through unchanged, not flattened to 0.
        wstringToFloat2Within(pair, c.text, -100.0f, 100.0f);
        EXPECT_EQ(pair[0], c.first) << Engine::wideToUtf8(c.text);
        EXPECT_EQ(pair[1], c.second) << Engine::wideToUtf8(c.text);
    }
}

TEST(ConvertReaders, EveryBoundedFormHoldsItsNumbersWithinTheRangeAndKeepsTheValueWithoutOne)
{
    // Each form reads into values preset to 7 with the range lo..hi; the values come back as
    // doubles (every expected one is exact in each type).
    using tRead = std::function<std::vector<double>(const std::string&, double, double)>;
    const auto wide = [](const std::string& text) { return Engine::utf8ToWide(text); };
    // Copies a fixed number of values into doubles, so every form returns the same type and slots
    // that were not read show their 7.
    const auto series = [](const auto* values, int count) { return std::vector<double>(values, values + count); };
    // Maps a name to a small adapter that calls one reader. The adapters hold references to the
    // two helpers above, which live as long as the map.
    const std::map<std::string, tRead> forms = {
        {"Int64", [&](const std::string& t, double lo, double hi) {
             int64_t v = 7;
             // The range arrives as doubles and is cast to the form's type. It has to fit that
             // type, since casting a double outside an integer's range is undefined; the unsigned
             // forms therefore use a low end of 2.
             wstringToInt64Within(v, wide(t), static_cast<int64_t>(lo), static_cast<int64_t>(hi));
             return std::vector<double>{static_cast<double>(v)};
         }},
        {"Double", [&](const std::string& t, double lo, double hi) {
             double v = 7;
             wstringToDoubleWithin(v, wide(t), lo, hi);
             return std::vector<double>{v};
         }},
        {"UShort", [&](const std::string& t, double lo, double hi) {
             uint16_t v = 7;
             wstringToUShortWithin(v, wide(t), static_cast<uint16_t>(lo), static_cast<uint16_t>(hi));
             return std::vector<double>{static_cast<double>(v)};
         }},
        {"ULong", [&](const std::string& t, double lo, double hi) {
             uint32_t v = 7;
             wstringToULongWithin(v, wide(t), static_cast<uint32_t>(lo), static_cast<uint32_t>(hi));
             return std::vector<double>{static_cast<double>(v)};
         }},
        {"IntPair", [&](const std::string& t, double lo, double hi) {
             int v[2] = {7, 7};
             // Both numbers share the range, and the second is only reached when the first could
             // be read.
             wstringToIntPairWithin(v, wide(t), static_cast<int>(lo), static_cast<int>(hi));
             return series(v, 2);
         }},
        {"Float3", [&](const std::string& t, double lo, double hi) {
             float v[3] = {7, 7, 7};
             wstringToFloat3Within(v, wide(t), static_cast<float>(lo), static_cast<float>(hi));
             return series(v, 3);
         }},
        {"Float4", [&](const std::string& t, double lo, double hi) {
             float v[4] = {7, 7, 7, 7};
             wstringToFloat4Within(v, wide(t), static_cast<float>(lo), static_cast<float>(hi));
             return series(v, 4);
         }},
        {"narrow Int", [&](const std::string& t, double lo, double hi) {
             int v = 7;
             stringToIntWithin(v, t, static_cast<int>(lo), static_cast<int>(hi));
             return std::vector<double>{static_cast<double>(v)};
         }},
        {"narrow UInt", [&](const std::string& t, double lo, double hi) {
             unsigned v = 7;
             stringToUIntWithin(v, t, static_cast<unsigned>(lo), static_cast<unsigned>(hi));
             return std::vector<double>{static_cast<double>(v)};
         }},
        {"narrow Int64", [&](const std::string& t, double lo, double hi) {
             int64_t v = 7;
             stringToInt64Within(v, t, static_cast<int64_t>(lo), static_cast<int64_t>(hi));
             return std::vector<double>{static_cast<double>(v)};
         }},
        {"narrow Float", [&](const std::string& t, double lo, double hi) {
             float v = 7;
             stringToFloatWithin(v, t, static_cast<float>(lo), static_cast<float>(hi));
             return std::vector<double>{v};
         }},
        {"narrow Double", [&](const std::string& t, double lo, double hi) {
             double v = 7;
             stringToDoubleWithin(v, t, lo, hi);
             return std::vector<double>{v};
         }},
        {"narrow ULong", [&](const std::string& t, double lo, double hi) {
             uint32_t v = 7;
             stringToULongWithin(v, t, static_cast<uint32_t>(lo), static_cast<uint32_t>(hi));
             return std::vector<double>{static_cast<double>(v)};
         }},
        {"narrow Float2", [&](const std::string& t, double lo, double hi) {
             float v[2] = {7, 7};
             stringToFloat2Within(v, t, static_cast<float>(lo), static_cast<float>(hi));
             return series(v, 2);
         }},
    };
    struct sCase
    {
        // Must be one of the names in the map; at() throws for an unknown one.
        const char* form;
        const char* text;
        double lo, hi;
        // As many numbers as the form has values, because vectors of different length never
        // compare equal.
        std::vector<double> expected;
    };
    // Here "70000" and "4294967296" are held at the upper end, where the plain UShort and ULong
    // readers above refuse them. Only texts without digits, or past 64 bits for Int64 and past
    // double for Double, keep the 7. The bounds of 1e10 are whole numbers a double holds exactly.
    const sCase cases[] = {
        // In range, past each end, past the type's range, no number.
        {"Int64", "-9000000000", -1e10, 1e10, {-9000000000.0}},
        {"Int64", "9223372036854775807", -100, 100, {100}},
        {"Int64", "-9223372036854775808", -100, 100, {-100}},
        {"Int64", "99999999999999999999", -100, 100, {7}},
        {"Int64", "x", -100, 100, {7}},
        {"Double", "-2.5", -100, 100, {-2.5}},
        {"Double", "1e308", -100, 100, {100}},
        {"Double", "-1e308", -100, 100, {-100}},
        {"Double", "1e309", -100, 100, {7}},
        {"Double", "", -100, 100, {7}},
        {"UShort", "50", 2, 100, {50}},
        {"UShort", "-5", 2, 100, {2}},
        {"UShort", "101", 2, 100, {100}},
        {"UShort", "70000", 2, 65535, {65535}},
        {"UShort", "abc", 2, 100, {7}},
        {"ULong", "50", 2, 100, {50}},
        {"ULong", "0x1f", 2, 100, {31}},
        {"ULong", "0xff", 2, 100, {100}},
        {"ULong", "0x0", 2, 100, {2}},
        {"ULong", "-1", 2, 100, {2}},
        {"ULong", "4294967296", 2, 4294967295.0, {4294967295.0}},
        {"ULong", "0x100000000", 2, 4294967295.0, {4294967295.0}},
        {"ULong", "0xg", 2, 100, {7}},
        {"IntPair", "5,-6", -100, 100, {5, -6}},
        {"IntPair", "1000 -1000", -100, 100, {100, -100}},
        {"IntPair", "99999999999,-99999999999", -100, 100, {100, -100}},
        {"IntPair", "x,5", -100, 100, {7, 7}},
        {"Float3", "1,2,3", -100, 100, {1, 2, 3}},
        {"Float3", "1e39,-1e39,5", -100, 100, {100, -100, 5}},
        {"Float3", "4", -100, 100, {4, 7, 7}},
        {"Float4", "1 2 3 4", -100, 100, {1, 2, 3, 4}},
        {"Float4", "200,-200,1e30,-5", -100, 100, {100, -100, 100, -5}},
        {"Float4", "", -100, 100, {7, 7, 7, 7}},
        {"narrow Int", "-50", -100, 100, {-50}},
        {"narrow Int", "101", -100, 100, {100}},
        {"narrow Int", "-2147483649", -100, 100, {-100}},
        {"narrow Int", "no", -100, 100, {7}},
        {"narrow UInt", "50", 2, 100, {50}},
        {"narrow UInt", "-1", 2, 100, {2}},
        {"narrow UInt", "4294967296", 2, 100, {100}},
        {"narrow UInt", "", 2, 100, {7}},
        {"narrow Int64", "-9000000000", -1e10, 1e10, {-9000000000.0}},
        {"narrow Int64", "20000000000", -1e10, 1e10, {1e10}},
        {"narrow Int64", "-99999999999999999999", -100, 100, {7}},
        {"narrow Float", "2.5", -100, 100, {2.5}},
        {"narrow Float", "-1e39", -100, 100, {-100}},
        {"narrow Float", "1e30", -100, 100, {100}},
        {"narrow Float", "x", -100, 100, {7}},
        {"narrow Double", "-1e309", -100, 100, {7}},
        {"narrow Double", "1e300", -100, 100, {100}},
        {"narrow ULong", "0x1f", 2, 100, {31}},
        {"narrow ULong", "0x1ff", 2, 100, {100}},
        {"narrow ULong", "-7", 2, 100, {2}},
        {"narrow ULong", "nothing", 2, 100, {7}},
        {"narrow Float2", "1e30,abc", -100, 100, {100, 7}},
        {"narrow Float2", "-5 200", -100, 100, {-5, 100}},
    };
    // The comparison is exact, and the form's name in the message tells which reader failed.
    for (const sCase& c : cases)
        EXPECT_EQ(forms.at(c.form)(c.text, c.lo, c.hi), c.expected) << c.form << " \"" << c.text << "\"";
}
