// Glyph tables: ranges keyed by their last code and glyph records in file order, refusals of
// damaged and short files, and fonts shared through the registry (a missing file gives an
// empty font).
#include "formatkit.h"

#include "enginestring.h"
#include "resource/font.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;
using namespace formattest;

namespace
{
    // Contains the name ui/broken.fnt, so it matches only while fontRefusalOf builds its font
    // under that same name; change both together.
    const char* const kNotFont = "Specified resourse (ui/broken.fnt) is not font.";

    // The exception text of building a font from the bytes; empty when it loads.
    std::string fontRefusalOf(const std::string& bytes)
    {
        // Only cString<char> is caught here; an exception of another type leaves the helper and
        // fails the test.
        try
        {
            cFont font("ui/broken.fnt", bytesOf(bytes), bytes.size());
        }
        catch (const cString<char>& text)
        {
            return text;
        }
        return "";
    }
}

TEST(FontFile, RangesAreKeyedByLastCodeAndGlyphsFollowInFileOrder)
{
    // The higher range is written first so that file order and key order differ. 32 to 126 is 95
    // codes and 1040 to 1103 is 64, which gives the 159 glyphs checked below.
    const std::string bytes = fontFile({{1040, 1103, 7}, {32, 126, 0}}, 95 + 64);
    const cFont font("latin.fnt", bytesOf(bytes), bytes.size());

    ASSERT_EQ(font.getRanges().size(), 2u);
    const sFontRange& latin = font.getRanges().at(126);
    EXPECT_EQ(latin.m_first, 32);
    EXPECT_EQ(latin.m_last, 126);
    const sFontRange& cyrillic = font.getRanges().at(1103);
    EXPECT_EQ(cyrillic.m_first, 1040);
    EXPECT_EQ(cyrillic.m_reserved, 7);
    EXPECT_EQ(font.getRanges().begin()->first, 126) << "ascending order of last code";

    ASSERT_EQ(font.getGlyphs().size(), 159u);
    const sFontGlyph& space = font.getGlyphs()[0];
    EXPECT_EQ(space.m_left, 0.0f);
    EXPECT_EQ(space.m_top, 0.25f);
    EXPECT_EQ(space.m_right, 0.5f);
    EXPECT_EQ(space.m_bottom, 0.75f);
    EXPECT_EQ(space.m_advance, 0.0f);
    // fontFile stores i as the left of glyph i, so a reader that lost its step of 20 bytes per
    // record would show here.
    EXPECT_EQ(font.getGlyphs()[94].m_left, 94.0f);
    EXPECT_EQ(font.getGlyphs()[95].m_left, 95.0f);
    EXPECT_FLOAT_EQ(font.getGlyphs()[158].m_advance, 1.58f);
}

TEST(FontFile, EmptyTablesAndARangeRepeatedByItsLastCode)
{
    const std::string empty = fontFile({}, 0);
    const cFont none("empty.fnt", bytesOf(empty), empty.size());
    EXPECT_TRUE(none.getRanges().empty());
    EXPECT_TRUE(none.getGlyphs().empty());

    // Both records end at 50 and so share one key. The later one, 45 to 50 with third field 2,
    // replaces 40 to 50 with 1.
    const std::string repeated = fontFile({{40, 50, 1}, {45, 50, 2}}, 6);
    const cFont later("repeated.fnt", bytesOf(repeated), repeated.size());
    ASSERT_EQ(later.getRanges().size(), 1u);
    EXPECT_EQ(later.getRanges().at(50).m_first, 45);
    EXPECT_EQ(later.getRanges().at(50).m_reserved, 2);
}

TEST(FontFile, DamagedAndShortFilesAreRefusedWithTheFontText)
{
    const std::string whole = fontFile({{32, 35, 0}}, 4); // 4 + 4 + 6 + 4 + 80 = 98 bytes
    ASSERT_EQ(whole.size(), 98u);
    ASSERT_EQ(fontRefusalOf(whole), "");

    struct sCase
    {
        const char* what;
        std::string bytes;
    };
    // 11 cuts 3 bytes into the range record, 14 just before the glyph count, and 60 falls 2 bytes
    // into the third glyph, since glyphs start at 18. The forged glyph count tests overflow:
    // 0x40000000 x 20 is 5 x 2^32, which is 0 in 32 bits and would seem to fit the 4 bytes left.
    const sCase cases[] = {
        {"empty file", ""},
        {"signature in reading order", "font" + whole.substr(4)},
        {"three bytes", whole.substr(0, 3)},
        {"no range count", whole.substr(0, 4)},
        {"range record cut", whole.substr(0, 11)},
        {"no glyph count", whole.substr(0, 14)},
        {"glyph record cut", whole.substr(0, 60)},
        {"last byte missing", whole.substr(0, 97)},
        {"range count forged", cBytes().text("tnof").u32(0xFFFFFFFFu).u32(0).str()},
        {"glyph count forged", cBytes().text("tnof").u32(0).u32(0x40000000u).f32(1.0f).str()},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(fontRefusalOf(c.bytes), kNotFont) << c.what;
}

TEST(FontFile, TheRegistrySharesFontsAndAMissingFileGivesAnEmptyOne)
{
    cDataFolder folder;
    folder.write("fonts/main.fnt", fontFile({{65, 66, 0}}, 2));
    // A good signature and one byte of the four-byte range count, so it is the count that cannot
    // be read.
    folder.write("fonts/broken.fnt", "tnof\x05");
    cResourceManager& resources = folder.start();

    cFont* font = resources.getFont("Fonts/Main.FNT");
    EXPECT_EQ(font->getName(), "fonts/main.fnt");
    EXPECT_EQ(font->getGlyphs().size(), 2u);
    EXPECT_EQ(resources.getFont("fonts/main.fnt"), font);
    EXPECT_EQ(font->getUseCount(), 2);
    EXPECT_EQ(font->getType(), kResourceFont);

    cFont* missing = resources.getFont("fonts/missing.fnt");
    EXPECT_TRUE(missing->getRanges().empty());
    EXPECT_TRUE(missing->getGlyphs().empty());
    // The empty font is registered like a loaded one, while the broken file below throws and
    // leaves no entry.
    EXPECT_EQ(resources.findResource("fonts/missing.fnt"), missing);

    EXPECT_THROW(resources.getFont("fonts/broken.fnt"), cString<char>);
    EXPECT_EQ(resources.findResource("fonts/broken.fnt"), nullptr);
    std::set<std::string> names;
    resources.getResourceNames(names);
    EXPECT_EQ(names.count("fonts/broken.fnt"), 0u);
}
