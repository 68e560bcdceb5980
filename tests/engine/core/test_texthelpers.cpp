// Wide text from terminated UTF-8, ASCII lower-casing, replace-all, and the number and UTF-8
// texts that every subsystem builds on.
#include "convert.h"
#include "textencoding.h"
#include "texthelpers.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Engine;

TEST(ReplaceAllWide, ReplacesEveryOccurrenceLeftToRightAndAlwaysReturnsMinusOne)
{
    struct sCase
    {
        const wchar_t* text;
        const wchar_t* what;
        const wchar_t* by;
        const wchar_t* expected;
    };
    const sCase cases[] = {
        {L"%d", L"%d", L"%d%d", L"%d%d"},           // the replacement holds the pattern: ends
        {L"a%rb%r", L"%r", L"xyz", L"axyzbxyz"},    // every occurrence
        {L"aaaa", L"aa", L"a", L"aa"},              // resumes after the inserted text
        {L"no placeholder", L"%d", L"7", L"no placeholder"},
        {L"%s and %s", L"%s", L"", L" and "},       // replaced by nothing
        {L"", L"%d", L"7", L""},
        {L"text", L"", L"x", L"text"},              // an empty pattern changes nothing
    };
    for (const sCase& c : cases)
    {
        std::wstring text = c.text;
        EXPECT_EQ(replaceAllWide(text, c.what, c.by), -1) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(StringToLower, LowersAsciiLettersOnlyInPlace)
{
    std::string text = "\xC3\x84" "BC";  // UTF-8 "ÄBC"
    std::string& result = stringToLower(text);
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text, "\xC3\x84" "bc");
    std::string mixed = "Game/ABC_xyz@[`{Z]";
    EXPECT_EQ(stringToLower(mixed), "game/abc_xyz@[`{z]");
}

TEST(WstringFromUtf8, ConvertsATerminatedStringAndTakesNullAsEmpty)
{
    EXPECT_EQ(wstringFromUtf8(nullptr), L"");
    EXPECT_EQ(wstringFromUtf8(""), L"");
    EXPECT_EQ(wstringFromUtf8("plain ascii"), L"plain ascii");
    // Two-, three- and four-byte sequences.
    EXPECT_EQ(wstringFromUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), std::wstring(L"\u00E9\u20AC\U0001F600"));
    // The string ends at its terminator.
    const char withNul[] = {'a', 'b', '\0', 'c', '\0'};
    EXPECT_EQ(wstringFromUtf8(withNul), L"ab");
}

TEST(TextConversion, LongCyrillicAndCjkTextsConvertWholeBothWays)
{
    const std::wstring cyrillic(200, L'\u0416');
    const std::wstring cjk(300, L'\u6F22');
    const std::string cyrillicUtf8 = wideToUtf8(cyrillic);
    const std::string cjkUtf8 = wideToUtf8(cjk);
    EXPECT_EQ(cyrillicUtf8.size(), 400u);
    EXPECT_EQ(cjkUtf8.size(), 900u);
    EXPECT_EQ(utf8ToWide(cyrillicUtf8), cyrillic);
    EXPECT_EQ(wstringFromUtf8(cjkUtf8.c_str()), cjk);
}

TEST(NumberTexts, IntegersAreWrittenAsPlainDecimals)
{
    struct sCase
    {
        int value;
        const char* text;
    };
    const sCase cases[] = {{0, "0"}, {-45, "-45"}, {1000000, "1000000"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
    for (const sCase& c : cases)
    {
        EXPECT_EQ(intToString(c.value), c.text);
        EXPECT_EQ(intToWString(c.value), utf8ToWide(c.text));
    }
    // No grouping or comma under a user locale that groups thousands.
    qmtest::cCommaDecimalLocale german;
    EXPECT_EQ(intToString(1000000), "1000000");
    EXPECT_EQ(intToWString(-1000000), L"-1000000");
}
