// The constants: lookups by section and key, defaults entered on a miss and found later, the
// number and bool readings of stored texts, merged sections and case-sensitive names.
#include "settings_fixture.h"

#include "config/constants.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <memory>
#include <string>

using namespace Engine;

namespace
{
    // Checks cConstants against small constants files that each test writes for itself. The
    // fixture's load writes the file, starts the file and resource managers over the folder and
    // then builds the table, in that order, because the table is read through the managers. The
    // lookups return whether the key was found, and the value comes back through a reference, so
    // the tests check both separately. Misses change the table, which makes the order of lookups
    // within a test significant.
    class ConstantsTest : public ::testing::Test
    {
    protected:
        // Writes the constants with the extra sections and reads them.
        void load(const std::string& sections)
        {
            m_folder.writeData("sys/constants.xml", configtest::constantsXml(sections));
            m_folder.start();
            m_constants = std::make_unique<cConstants>("sys/constants.xml");
        }

        // Declared before the constants so that it is destroyed after them; the folder's
        // destructor stops the managers that the constants were read through.
        configtest::cConfigFolder m_folder;
        std::unique_ptr<cConstants> m_constants;
    };
}

TEST_F(ConstantsTest, MissingKeyGetsItsDefaultStoredForLaterLookups)
{
    load("<Time MinFps=\"30\"/>");

    // Starts at a value that is neither the stored 30 nor the default 15, so the check shows which
    // of them was written.
    float fps = -1.0f;
    EXPECT_TRUE(m_constants->getFloat("Time", "MinFps", fps, 15.0f, 0.0f, 1000.0f));
    EXPECT_EQ(fps, 30.0f);

    EXPECT_FALSE(m_constants->getFloat("Time", "MaxFps", fps, 200.0f, 0.0f, 1000.0f));
    EXPECT_EQ(fps, 200.0f);
    // The default is now in the table: a lookup with another default finds it.
    EXPECT_TRUE(m_constants->getFloat("Time", "MaxFps", fps, 1.0f, 0.0f, 1000.0f));
    EXPECT_EQ(fps, 200.0f);

    // Defaults are stored as the texts a stream would write: numbers plainly, a bool as 0 or 1.
    bool flag = false;
    EXPECT_FALSE(m_constants->getBool("graphics", "show_fps", flag, true));
    EXPECT_TRUE(flag);
    int count = 0;
    EXPECT_FALSE(m_constants->getInt("lightConfig", "count", count, -4, -10, 10));
    uint32_t lights = 0;
    // The default lies above the signed 32-bit maximum of 2147483647, so storing it through a
    // signed type would not give the text expected below.
    EXPECT_FALSE(m_constants->getULong("lights0", "count", lights, 4000000000u, 0, UINT32_MAX));
    float range = 0.0f;
    EXPECT_FALSE(m_constants->getFloat("lights0", "light_0_range", range, 0.25f, 0.0f, 1000.0f));
    std::wstring text;
    // These keys are absent from the file; they are found only because the typed lookups above
    // entered their defaults.
    EXPECT_TRUE(m_constants->getWString("graphics", "show_fps", text));
    EXPECT_EQ(text, L"1");
    EXPECT_TRUE(m_constants->getWString("lightConfig", "count", text));
    EXPECT_EQ(text, L"-4");
    EXPECT_TRUE(m_constants->getWString("lights0", "count", text));
    EXPECT_EQ(text, L"4000000000");
    EXPECT_TRUE(m_constants->getWString("lights0", "light_0_range", text));
    EXPECT_EQ(text, L"0.25");
}

TEST_F(ConstantsTest, LookupsWithoutDefaultEnterAnEmptyTextOnAMiss)
{
    // The literal is split before the last letter because a hexadecimal escape takes in every hex
    // digit that follows, and "e" is one.
    load("<graphics back_color=\"FF102030\" title=\"Gr\xC3\xBC\xC3\x9F" "e\"/>");

    DXColor color(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(m_constants->getColor("graphics", "back_color", color));
    EXPECT_EQ(color.toArgb(), 0xFF102030u);

    // The first lookup misses and enters an empty text. The second finds that text, so it returns
    // true, but an empty text is no color and the variable keeps its value.
    const DXColor before = color;
    EXPECT_FALSE(m_constants->getColor("graphics", "sys_font_color", color));
    EXPECT_EQ(color, before);
    EXPECT_TRUE(m_constants->getColor("graphics", "sys_font_color", color));
    EXPECT_EQ(color, before);

    cVector3 position(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(m_constants->getVector3("lights0", "light_0_position", position, -10.0f, 10.0f));
    EXPECT_TRUE(m_constants->getVector3("lights0", "light_0_position", position, -10.0f, 10.0f));
    EXPECT_EQ(position.y, 2.0f);

    // For a string the empty text is a valid value, so unlike the color and the vector, the second
    // lookup overwrites "kept".
    std::string narrow = "kept";
    EXPECT_FALSE(m_constants->getString("game", "profiles", narrow));
    EXPECT_EQ(narrow, "kept");
    EXPECT_TRUE(m_constants->getString("game", "profiles", narrow));
    EXPECT_EQ(narrow, "");
    EXPECT_TRUE(m_constants->getString("graphics", "title", narrow));
    EXPECT_EQ(narrow, "Gr\xC3\xBC\xC3\x9F" "e");
}

TEST_F(ConstantsTest, StoredTextsReadAsStreamsReadThem)
{
    load("<values spaced=\"  12abc\" word=\"true\" one=\"1\" zero=\"0\" two=\"2\" empty=\"\" "
         "minus=\"-7\" huge=\"99999999999\" fraction=\"2.5e1x\" none=\"abc\"/>");

    struct sIntCase
    {
        const char* key;
        int expected;
    };
    // Reading skips leading blanks and stops at the first character that does not fit: "  12abc"
    // gives 12 and "2.5e1x" gives 2 as an integer. The huge number exceeds the range and is held
    // at its upper end, 100.
    for (const sIntCase& c : {sIntCase{"spaced", 12}, sIntCase{"minus", -7}, sIntCase{"huge", 100},
                              sIntCase{"empty", 5}, sIntCase{"none", 5}, sIntCase{"fraction", 2}})
    {
        // The preset 5 differs from the default 0, so the "empty" and "none" cases show that an
        // unreadable text leaves the variable alone instead of applying the default, although the
        // key counts as found.
        int value = 5;
        EXPECT_TRUE(m_constants->getInt("values", c.key, value, 0, -100, 100)) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }

    // Booleans are the numbers 0 and 1 only; other texts leave the value alone.
    struct sBoolCase
    {
        const char* key;
        bool preset;
        bool expected;
    };
    // "word" runs with both presets, since a single one could not tell an untouched value from a
    // text read as that value.
    for (const sBoolCase& c : {sBoolCase{"one", false, true}, sBoolCase{"zero", true, false},
                               sBoolCase{"word", false, false}, sBoolCase{"word", true, true},
                               sBoolCase{"two", false, false}, sBoolCase{"empty", true, true}})
    {
        bool value = c.preset;
        EXPECT_TRUE(m_constants->getBool("values", c.key, value, false)) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }

    // As a float the same text is read through its exponent, 2.5e1 = 25, and only the trailing "x"
    // is ignored.
    float fraction = 0.0f;
    EXPECT_TRUE(m_constants->getFloat("values", "fraction", fraction, 0.0f, 0.0f, 100.0f));
    EXPECT_EQ(fraction, 25.0f);
    unsigned int minus = 0;
    // A negative number is held at the range's low end, never taken modulo the unsigned range.
    EXPECT_TRUE(m_constants->getUInt("values", "minus", minus, 0, 3u, 10u));
    EXPECT_EQ(minus, 3u);
    int32_t spaced = 0;
    EXPECT_TRUE(m_constants->getLong("values", "spaced", spaced, 0, 0, 100));
    EXPECT_EQ(spaced, 12);
}

TEST_F(ConstantsTest, SectionsOfOneNameMergeAndNamesAreCaseSensitive)
{
    // The two graphics elements are separated by another section and share one key, so the test
    // covers both the merging and the conflict.
    load("<graphics show_fps=\"1\" back_color=\"FF000001\"/><Time MinFps=\"30\"/>"
         "<graphics show_triangles=\"1\" back_color=\"FF000002\"/>");

    bool fps = false;
    bool triangles = false;
    EXPECT_TRUE(m_constants->getBool("graphics", "show_fps", fps, false));
    EXPECT_TRUE(m_constants->getBool("graphics", "show_triangles", triangles, false));
    EXPECT_TRUE(fps && triangles);
    DXColor color;
    EXPECT_TRUE(m_constants->getColor("graphics", "back_color", color));
    EXPECT_EQ(color.toArgb(), 0xFF000002u); // the later element wins

    float minFps = 0.0f;
    // Each name differs from the stored one only in letter case. A match would return true with
    // 30; instead each lookup misses and yields its own default.
    EXPECT_FALSE(m_constants->getFloat("time", "MinFps", minFps, 15.0f, 0.0f, 1000.0f));
    EXPECT_EQ(minFps, 15.0f);
    EXPECT_FALSE(m_constants->getFloat("Time", "minfps", minFps, 16.0f, 0.0f, 1000.0f));
    EXPECT_EQ(minFps, 16.0f);
}

TEST_F(ConstantsTest, MissingFileIsEmptyAndDamagedFileKeepsWhatWasRead)
{
    // The text breaks off before the value of MaxFps, after one complete element.
    m_folder.writeData("sys/damaged.xml", "<constants><Time MinFps=\"30\"/><Time MaxFps=");
    m_folder.start();
    float fps = 0.0f;
    {
        // A missing file does not make construction fail; the table simply starts empty.
        cConstants absent("sys/absent.xml");
        EXPECT_FALSE(absent.getFloat("Time", "MinFps", fps, 15.0f, 0.0f, 1000.0f));
        EXPECT_EQ(fps, 15.0f);
    }
    cConstants damaged("sys/damaged.xml");
    // The variable still holds 15 from the lookup above and the default is 15 too, so 30 can only
    // come from the element read before the damage.
    EXPECT_TRUE(damaged.getFloat("Time", "MinFps", fps, 15.0f, 0.0f, 1000.0f));
    EXPECT_EQ(fps, 30.0f);
    EXPECT_FALSE(damaged.getFloat("Time", "MaxFps", fps, 200.0f, 0.0f, 1000.0f));
    EXPECT_EQ(fps, 200.0f);
}
