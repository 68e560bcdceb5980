// Typed property tables: record lines, value texts, and the load path that a profile file takes.
#include "logic/properties.h"

#include "textencoding.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    using namespace Engine;
    using enum ePropertyType;

    // Every table's records, in the order a profile file holds them.
    std::string writeAll()
    {
        std::ostringstream out;
        cProperties::writeAllValues(out);
        return out.str();
    }

    // Empties the tables and stores every record line of the text the way a profile load does:
    // each attribute is unescaped once, as the XML reader delivers it, then handed over.
    void reload(const std::string& text)
    {
        cProperties::clearAllValues();
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
        {
            // Escaped attributes hold no quotation mark, so the line splits into seven pieces.
            std::vector<std::string> pieces(1);
            // The name, value and type land at the odd indices 1, 3 and 5 and the fixed markup at
            // the even ones: a record of name k, value 5 and type Int gives k, 5 and Int there.
            for (char c : line)
            {
                if (c == '"')
                    pieces.emplace_back();
                else
                    pieces.back() += c;
            }
            // A failed ASSERT returns from this function only. The caller goes on with the lines
            // stored so far, and the indices below are not touched when the count is wrong.
            ASSERT_EQ(pieces.size(), 7u) << line;
            ASSERT_EQ(pieces[0], "<p n=") << line;
            ASSERT_EQ(pieces[2], " v=") << line;
            ASSERT_EQ(pieces[4], " t=") << line;
            ASSERT_EQ(pieces[6], " />") << line;
            // storeValueText takes type, key and value, while the line holds key, value and type,
            // so the pieces go in as 5, 1, 3.
            cProperties::storeValueText(unescapeXml(pieces[5]), unescapeXml(pieces[1]), unescapeXml(pieces[3]));
        }
    }

    template <class T>
    bool sameValue(const T& a, const T& b)
    {
        return a == b;
    }

    // For two vectors both overloads match equally well and the non-template one is taken. The
    // comparison is exact, so a coordinate that came back one bit off would fail the round trip.
    bool sameValue(const cVector2& a, const cVector2& b)
    {
        return a.x == b.x && a.y == b.y;
    }

    // Writes the value, checks its record line (when text is given) and reads it back.
    template <ePropertyType Type>
    void expectRoundTrip(const typename sPropertyValue<Type>::type& value, const std::string& text = {})
    {
        using tTable = cPropertyTable<Type>;
        cProperties::clearAllValues();
        tTable::setValue("key", value);
        const std::string written = writeAll();
        SCOPED_TRACE(written);
        // The text is the value as it stands in the file, so it has to be given escaped and in
        // UTF-8. When it is left out, as for 1.0f / 3.0f, only the read-back is checked.
        if (!text.empty())
        {
            EXPECT_EQ(written, "<p n=\"key\" v=\"" + text + "\" t=\"" + tTable::getTypeName() + "\" />\n");
        }
        reload(written);
        // This has to come before getValue, which would insert a zero value for a missing key and
        // let the case for false pass with nothing read.
        ASSERT_TRUE(tTable::hasValue("key"));
        EXPECT_TRUE(sameValue(tTable::getValue("key"), value));
    }

    // The tables outlive each test, so they are emptied on both sides: before, against leftovers,
    // and after, so that none are passed on.
    class PropertyTables : public testing::Test
    {
    protected:
        void SetUp() override { cProperties::clearAllValues(); }
        void TearDown() override { cProperties::clearAllValues(); }
    };
}

TEST_F(PropertyTables, EveryTypeReadsBackWhatItWrote)
{
    expectRoundTrip<kFloat>(0.1f, "0.1");
    expectRoundTrip<kFloat>(-2.5f, "-2.5");
    expectRoundTrip<kFloat>(1.0f / 3.0f);
    expectRoundTrip<kFloat>(std::numeric_limits<float>::max());
    expectRoundTrip<kFloat>(std::numeric_limits<float>::denorm_min());
    expectRoundTrip<kDouble>(0.1, "0.1");
    expectRoundTrip<kDouble>(1e+100, "1e+100");
    expectRoundTrip<kDouble>(-1.0 / 3.0);
    expectRoundTrip<kInt>(250, "250");
    expectRoundTrip<kInt>(std::numeric_limits<int>::min(), "-2147483648");
    expectRoundTrip<kUInt>(4294967295u, "4294967295");
    expectRoundTrip<kLong>(-7, "-7");
    expectRoundTrip<kLong>(std::numeric_limits<int32_t>::max(), "2147483647");
    expectRoundTrip<kULong>(4294967295u, "4294967295");
    expectRoundTrip<kLongLong>(std::numeric_limits<int64_t>::min(), "-9223372036854775808");
    expectRoundTrip<kLongLong>(std::numeric_limits<int64_t>::max(), "9223372036854775807");
    // The colour is stored as one unsigned number with alpha in the top byte, then red, green and
    // blue: opaque red is 0xFFFF0000, which is 4294901760.
    expectRoundTrip<kDXColor>(DXColor(1, 0, 0, 1), "4294901760");
    expectRoundTrip<kDXColor>(DXColor(1, 1, 1, 1), "4294967295");
    expectRoundTrip<kBool>(true, "1");
    expectRoundTrip<kBool>(false, "0");
    expectRoundTrip<kUInt16>(65535, "65535");
    expectRoundTrip<kVector2>(cVector2(1.5f, -2.0f), "1.5 -2");
    expectRoundTrip<kString>("plain text", "plain text");
    expectRoundTrip<kString>("a<b&c", "a&lt;b&amp;c");
    expectRoundTrip<kString>("caf\xC3\xA9", "caf\xC3\xA9");
    // The narrow literal is split before the e because a hex escape takes every hex digit that
    // follows it, so \x9Fe would be read as one escape.
    expectRoundTrip<kWString>(L"Gr\u00FC\u00DFe \u4E16 \U0001F600", "Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\x96 \xF0\x9F\x98\x80");
}

TEST_F(PropertyTables, ColourChannelsReadBackAsWholeBytes)
{
    // Half of 255 is 127.5, which is stored as 128 or 0x80, so the channel comes back as 128/255,
    // about 0.502, and not as 0.5.
    cDXColorProperties::setValue("c", DXColor(0.5f, 0.5f, 0.5f, 1.0f));
    reload(writeAll());
    const DXColor c = cDXColorProperties::getValue("c");
    EXPECT_EQ(c, DXColor(0xFF808080u));
    EXPECT_FLOAT_EQ(c.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST_F(PropertyTables, RecordsComeInAscendingByteOrderOfTheirKeys)
{
    // The keys go in out of order. A prefix sorts before the longer key, and \xC3 comes last only
    // when bytes compare as unsigned; as a signed char it would be negative and lead the list.
    cIntProperties::setValue("b", 3);
    cIntProperties::setValue("\xC3\xA9", 4);
    cIntProperties::setValue("ab", 2);
    cIntProperties::setValue("a", 1);
    EXPECT_EQ(writeAll(), "<p n=\"a\" v=\"1\" t=\"Int\" />\n"
                          "<p n=\"ab\" v=\"2\" t=\"Int\" />\n"
                          "<p n=\"b\" v=\"3\" t=\"Int\" />\n"
                          "<p n=\"\xC3\xA9\" v=\"4\" t=\"Int\" />\n");
}

TEST_F(PropertyTables, GetValueInsertsTheZeroValue)
{
    // hasValue must not insert anything, or this check would already create the key that getValue
    // is expected to add.
    EXPECT_FALSE(cIntProperties::hasValue("k"));
    EXPECT_EQ(cIntProperties::getValue("k"), 0);
    EXPECT_TRUE(cIntProperties::hasValue("k"));
    EXPECT_FALSE(cUIntProperties::hasValue("k"));
    EXPECT_EQ(writeAll(), "<p n=\"k\" v=\"0\" t=\"Int\" />\n");

    // The reference is the stored value itself.
    cStringProperties::getValue("name") += "Ann";
    EXPECT_EQ(cStringProperties::getValue("name"), "Ann");
}

TEST_F(PropertyTables, SameKeyInTwoTablesKeepsTwoValues)
{
    cIntProperties::setValue("k", 5);
    cStringProperties::setValue("k", "five");
    const std::string written = writeAll();
    EXPECT_EQ(written, "<p n=\"k\" v=\"5\" t=\"Int\" />\n<p n=\"k\" v=\"five\" t=\"String\" />\n");
    reload(written);
    EXPECT_EQ(cIntProperties::getValue("k"), 5);
    EXPECT_EQ(cStringProperties::getValue("k"), "five");
}

TEST_F(PropertyTables, UnknownTypeNamesAreIgnored)
{
    // Names have to match whole and with their case: a trailing space, an extra digit or capitals
    // are enough for the record to be dropped.
    for (const char* type : {"int", "", "Int ", "STRING", "Vector", "Bool2"})
        cProperties::storeValueText(type, "k", "5");
    EXPECT_EQ(writeAll(), "");
}

TEST_F(PropertyTables, ValueTextsReadLikeTheConverters)
{
    // Each key first holds the value of "7", so a zero result shows it was replaced.
    struct sCase
    {
        const char* type;
        const char* text;
        // This is the text written back, which can differ from the one read: ULong takes the
        // hexadecimal 0x10 as 16, UInt stops at the x and keeps 0, and Bool turns 7 into 1 and
        // true, which has no leading digit, into 0.
        const char* stored;
    } cases[] = {
        {"Int", "", "0"},
        {"Int", "abc", "0"},
        {"Float", "x", "0"},
        {"Double", "", "0"},
        {"LongLong", "abc", "0"},
        {"UInt16", "", "0"},
        {"DXColor", "zz", "0"},
        {"Vector2", "", "0 0"},
        {"String", "", ""},
        {"ULong", "0x10", "16"},
        {"UInt", "0x10", "0"},
        {"Long", "-12", "-12"},
        {"Bool", "1", "1"},
        {"Bool", "7", "1"},
        {"Bool", "0", "0"},
        {"Bool", "true", "0"},
        {"Vector2", "1.5,-2", "1.5 -2"},
        {"Vector2", "1.5 -2", "1.5 -2"},
        {"DXColor", "4294901760", "4294901760"},
    };
    for (const sCase& c : cases)
    {
        cProperties::clearAllValues();
        cProperties::storeValueText(c.type, "k", "7");
        cProperties::storeValueText(c.type, "k", c.text);
        EXPECT_EQ(writeAll(), std::string("<p n=\"k\" v=\"") + c.stored + "\" t=\"" + c.type + "\" />\n")
            << c.type << " \"" << c.text << "\"";
    }
}

TEST_F(PropertyTables, LaterRecordWins)
{
    reload("<p n=\"k\" v=\"1\" t=\"Int\" />\n<p n=\"k\" v=\"2\" t=\"Int\" />\n");
    EXPECT_EQ(cIntProperties::getValue("k"), 2);
}

TEST_F(PropertyTables, TextIsEscapedOnceAndUnescapedOnce)
{
    // A stored entity reference is text like any other and must come back as typed.
    expectRoundTrip<kString>("&lt;", "&amp;lt;");
    // Only the two ampersands change when this is written. A second unescape on loading would turn
    // the text into a bare ampersand and a quotation mark.
    expectRoundTrip<kString>("&amp;&quot;", "&amp;amp;&amp;quot;");
    expectRoundTrip<kWString>(L"<\u00E9&lt;'\">", "&lt;\xC3\xA9&amp;lt;&apos;&quot;&gt;");

    // Bytes that are not UTF-8 are written as U+FFFD, so the file stays readable.
    cProperties::clearAllValues();
    cStringProperties::setValue("bad", "a\xFF");
    EXPECT_EQ(writeAll(), "<p n=\"bad\" v=\"a\xEF\xBF\xBD\" t=\"String\" />\n");
}

TEST_F(PropertyTables, KeysAreEscapedSoAnyKeyReadsBack)
{
    const std::string key = "a\"<&'>b &lt;";
    cIntProperties::setValue(key, 1);
    const std::string written = writeAll();
    EXPECT_EQ(written, "<p n=\"a&quot;&lt;&amp;&apos;&gt;b &amp;lt;\" v=\"1\" t=\"Int\" />\n");
    reload(written);
    EXPECT_EQ(cIntProperties::getValue(key), 1);
    // An unescaped quotation mark would have ended the name after its first letter; no such
    // shortened key may appear.
    EXPECT_FALSE(cIntProperties::hasValue("a"));
}

TEST_F(PropertyTables, ClearValuesEmptiesOneTableAndClearAllEveryTable)
{
    const char* types[] = {"Float", "Double", "Int", "UInt", "Long", "ULong", "LongLong",
                           "DXColor", "Bool", "UInt16", "Vector2", "String", "WString"};
    // The text 1 can be read by each of the listed types, so every table gets one record and the
    // number of lines equals the number of tables that are not empty.
    for (const char* type : types)
        cProperties::storeValueText(type, "k", "1");
    const auto lines = [] {
        const std::string text = writeAll();
        return std::count(text.begin(), text.end(), '\n');
    };
    ASSERT_EQ(lines(), 13);
    cLongProperties::clearValues();
    EXPECT_EQ(lines(), 12);
    EXPECT_FALSE(cLongProperties::hasValue("k"));
    EXPECT_TRUE(cIntProperties::hasValue("k"));
    cProperties::clearAllValues();
    EXPECT_EQ(lines(), 0);
}

TEST_F(PropertyTables, NumbersIgnoreACommaDecimalLocale)
{
    qmtest::cCommaDecimalLocale german;
    // Without a comma locale in force the checks below would pass and show nothing, so the test
    // stops here.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    cFloatProperties::setValue("f", 1.5f);
    cDoubleProperties::setValue("d", -0.25);
    cIntProperties::setValue("i", 1234567);
    cULongProperties::setValue("u", 4000000000u);
    cLongLongProperties::setValue("ll", 1234567890123);
    cVector2Properties::setValue("v", cVector2(1.5f, -2.5f));
    // The stream takes the global locale, so anything written through << would group and use commas.
    const std::string written = writeAll();
    EXPECT_EQ(written, "<p n=\"f\" v=\"1.5\" t=\"Float\" />\n"
                       "<p n=\"d\" v=\"-0.25\" t=\"Double\" />\n"
                       "<p n=\"i\" v=\"1234567\" t=\"Int\" />\n"
                       "<p n=\"u\" v=\"4000000000\" t=\"ULong\" />\n"
                       "<p n=\"ll\" v=\"1234567890123\" t=\"LongLong\" />\n"
                       "<p n=\"v\" v=\"1.5 -2.5\" t=\"Vector2\" />\n");

    // Reading happens under the same locale: a parser that followed it would stop at the point and
    // make 1 out of 1.5.
    reload(written);
    EXPECT_EQ(cFloatProperties::getValue("f"), 1.5f);
    EXPECT_EQ(cDoubleProperties::getValue("d"), -0.25);
    EXPECT_EQ(cIntProperties::getValue("i"), 1234567);
    EXPECT_EQ(cVector2Properties::getValue("v").y, -2.5f);
}
