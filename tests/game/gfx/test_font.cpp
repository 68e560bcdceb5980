// Bitmap-font text against a small font of known metrics: measuring, wrapping, alignment,
// ellipsis, shrinking, the shared glyph table, damaged glyph files, and the default fonts.
#include "gfxtestkit.h"

#include "gfx/gfxfont.h"

#include <algorithm>
#include <cstring>

namespace
{
    using namespace gfxtest;

    // The test page: 256 x 64, opaque white everywhere, so every glyph draws as a box of its cell.
    constexpr float kPageWidth = 256.0f;
    constexpr float kPageHeight = 64.0f;

    void putU16(std::string& out, uint16_t value)
    {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8);
    }

    void putU32(std::string& out, uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((value >> shift) & 0xFF);
    }

    void putFloat(std::string& out, float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        putU32(out, bits);
    }

    // A glyph cell of the test page: left edge and width in pixels, 20 pixels high; the advance
    // equals the width.
    struct sCell
    {
        float x;
        float width;
    };

    // Ranges "." and "A".."B" (ascending by last character): "." 5 wide, "A" 40, "B" 20, each
    // record bottom-left corner first with v from the bottom.
    std::string testGlyphFile()
    {
        std::string out = "tnof";
        putU32(out, 2);
        putU16(out, '.'), putU16(out, '.'), putU16(out, 0);
        putU16(out, 'A'), putU16(out, 'B'), putU16(out, 0);
        const sCell cells[] = {{0, 5}, {8, 40}, {50, 20}};
        putU32(out, 3);
        for (const sCell& cell : cells)
        {
            putFloat(out, cell.x / kPageWidth);
            putFloat(out, 1.0f - 20.0f / kPageHeight);
            putFloat(out, (cell.x + cell.width) / kPageWidth);
            putFloat(out, 1.0f);
            putFloat(out, cell.width / kPageWidth);
        }
        return out;
    }

    class FontTest : public GfxTest
    {
    protected:
        // The scene with the test page and glyph file in the data folder.
        void startFonts(const std::string& glyphFile = testGlyphFile())
        {
            writeData("fonts/test.raw", rawImage(256, 64, [](int, int) { return kWhite; }));
            writeData("fonts/test.fnt", glyphFile);
            startScene();
        }

        // A font on the test page with extra attributes.
        std::unique_ptr<gfxFont> font(const std::string& attributes = "")
        {
            auto xml = parseNode("<font texture=\"fonts/test.raw\" font=\"fonts/test.fnt\" localized=\"0\" " + attributes + "/>");
            return std::make_unique<gfxFont>(xml.get());
        }

        // True when the game point is lit by a glyph (white) rather than the black frame.
        bool lit(float x, float y) { return near(at(x, y), kWhite, 40); }
    };

    TEST_F(FontTest, MeasuresLinesAndHeightsFromGlyphAdvancesSpacesAndScale)
    {
        startFonts();
        struct sCase
        {
            const char* attributes;
            std::wstring text;
            float width;
            float height;
        } cases[] = {
            {"", L"AB", 60, 20},
            {"", L"A A", 90, 20},
            {"", L"AxA", 80, 20}, // no glyph for x: it adds nothing
            {"multiplier=\"2\" spacewidth=\"10\" intersymbol=\"1\"", L" ", 22, 40},
            {"interlinear=\"4\"", L"A\nA\nA", 40, 68},
            {"", L"", 0, 0},
            // Wraps after the second word: 40 + 10 + 40 = 90, the next word would reach 140.
            {"multiline=\"1\" size=\"100,100\"", L"A A A", 90, 40},
        };
        for (const sCase& c : cases)
        {
            auto f = font(c.attributes);
            EXPECT_FLOAT_EQ(f->getLineWidth(c.text, false), c.width) << c.attributes << " / " << c.text.size();
            EXPECT_FLOAT_EQ(f->getTextHeight(c.text, false), c.height) << c.attributes << " / " << c.text.size();
        }
        auto f = font();
        EXPECT_FLOAT_EQ(f->getLineWidth(L"AB A", true), 60);
        EXPECT_FLOAT_EQ(f->getTextHeight(L"A A", true), 40);
        EXPECT_FLOAT_EQ(f->getLineHeight(), 20);
    }

    TEST_F(FontTest, SetTextTurnsSlashNIntoALineBreakAndCachesTheMeasures)
    {
        startFonts();
        auto f = font();
        f->setText(L"AB/nA");
        EXPECT_EQ(f->getText(), L"AB\nA");
        EXPECT_FLOAT_EQ(f->getCachedWidth(), 60);
        EXPECT_FLOAT_EQ(f->getCachedHeight(), 40);
    }

    TEST_F(FontTest, AlphaIsTheColourByteAndIsClamped)
    {
        startFonts();
        auto f = font("color=\"0x80102030\"");
        f->setAlpha(0.5f);
        EXPECT_EQ(f->getAlpha(), 127.0f);
        EXPECT_EQ(f->getColor(), 0x7F102030u);
        f->setAlpha(1.2f);
        EXPECT_EQ(f->getAlpha(), 255.0f);
        f->setAlpha(-1.0f);
        EXPECT_EQ(f->getAlpha(), 0.0f);
    }

    TEST_F(FontTest, AlignsLinesOnThePointOrInTheBox)
    {
        startFonts();
        // Without a box the pen is the glyphs' bottom edge: "A" spans y 280..300.
        auto centred = font("position=\"300,300\" align=\"0\"");
        centred->setText(L"A");
        centred->render();
        EXPECT_TRUE(lit(282, 290));
        EXPECT_TRUE(lit(318, 290));
        EXPECT_FALSE(lit(277, 290));
        EXPECT_FALSE(lit(323, 290));
        EXPECT_FALSE(lit(300, 303));

        auto right = font("position=\"600,300\" align=\"2\"");
        right->setText(L"A");
        right->render();
        EXPECT_TRUE(lit(562, 290));
        EXPECT_TRUE(lit(598, 290));
        EXPECT_FALSE(lit(603, 290));

        // In a box the first line sits one line height below its top; bottom-right aligned here.
        auto boxed = font("position=\"100,400\" size=\"200,100\" align=\"2\" align_vertical=\"2\"");
        boxed->setText(L"A");
        boxed->render();
        EXPECT_TRUE(lit(262, 485));
        EXPECT_TRUE(lit(298, 498));
        EXPECT_FALSE(lit(257, 490));
        EXPECT_FALSE(lit(280, 477));
    }

    TEST_F(FontTest, WrapsWordsAtTheBoxEdgeAndBreaksAtLineFeeds)
    {
        startFonts();
        auto wrapped = font("position=\"100,100\" size=\"100,100\" align=\"1\" align_vertical=\"1\" multiline=\"1\"");
        wrapped->setText(L"A A A");
        wrapped->render();
        EXPECT_TRUE(lit(120, 110));  // first line: A at 100..140, A at 150..190
        EXPECT_TRUE(lit(170, 110));
        EXPECT_TRUE(lit(120, 130));  // second line: A at 100..140
        EXPECT_FALSE(lit(170, 130));

        auto broken = font("position=\"400,100\" size=\"300,100\" align=\"1\" align_vertical=\"1\"");
        broken->setText(L"A/nB");
        broken->render();
        EXPECT_TRUE(lit(420, 110));
        EXPECT_TRUE(lit(410, 130));
        EXPECT_FALSE(lit(430, 130)); // B is 20 wide
    }

    // A line breaks before a word that would reach the box's edge, the word measured without the
    // space before it: the second "A" of "A A" ends at 80, so a box 80 wide (exactly at the edge)
    // or 79 wide (a pixel past it) breaks the line, one 81 wide does not (the line, 90 with its
    // space, passes the edge by less than a space). The drawn glyphs agree with measureHeight.
    TEST_F(FontTest, AWordEndingAtTheBoxEdgeOrAPixelPastItGoesToTheNextLine)
    {
        startFonts();
        struct sCase
        {
            int boxWidth;
            int lines;
        } cases[] = {{79, 2}, {80, 2}, {81, 1}, {130, 1}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "box " << c.boxWidth);
            auto f = font("size=\"" + std::to_string(c.boxWidth) + ",100\" align=\"1\" align_vertical=\"1\" multiline=\"1\"");
            f->setText(L"A A");
            EXPECT_FLOAT_EQ(f->getTextHeight(L"A A", false), 20.0f * static_cast<float>(c.lines));
            Engine::cRect drawn;
            ASSERT_TRUE(f->measureDrawnExtent({100, 100}, drawn));
            EXPECT_FLOAT_EQ(drawn.getHeight(), f->getTextHeight(L"A A", false)) << "drawn lines against the measure";
            EXPECT_FLOAT_EQ(drawn.getWidth(), c.lines == 1 ? 90.0f : 40.0f);
        }
    }

    // The drawn extent is the glyphs' own boxes: "AB." is 40 + 20 + 5 wide and one glyph high,
    // scaled with the font; a rotated line turns its box with it.
    TEST_F(FontTest, TheDrawnExtentSpansTheGlyphsOwnBoxes)
    {
        startFonts();
        struct sCase
        {
            const char* attributes;
            float left, top, right, bottom;
        } cases[] = {
            {"align=\"1\"", 100, 80, 165, 100},
            {"align=\"1\" multiplier=\"2\"", 100, 60, 230, 100},
            {"align=\"2\"", 35, 80, 100, 100},
            {"align=\"1\" size=\"200,40\" align_vertical=\"1\"", 100, 100, 165, 120},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.attributes);
            auto f = font(c.attributes);
            f->setText(L"AB.");
            Engine::cRect drawn;
            ASSERT_TRUE(f->measureDrawnExtent({100, 100}, drawn));
            EXPECT_FLOAT_EQ(drawn.left, c.left);
            EXPECT_FLOAT_EQ(drawn.top, c.top);
            EXPECT_FLOAT_EQ(drawn.right, c.right);
            EXPECT_FLOAT_EQ(drawn.bottom, c.bottom);
            EXPECT_FLOAT_EQ(drawn.getWidth(), f->getCachedWidth()) << "the glyphs' widths are their advances here";
        }
        auto turned = font("align=\"1\"");
        turned->setText(L"AB.");
        turned->setAngle(1.5707964f);
        Engine::cRect drawn;
        ASSERT_TRUE(turned->measureDrawnExtent({100, 100}, drawn));
        EXPECT_NEAR(drawn.getHeight(), 65.0f, 0.01f) << "a quarter turn runs the line downwards";
        EXPECT_NEAR(drawn.getWidth(), 20.0f, 0.01f);

        auto empty = font();
        EXPECT_FALSE(empty->measureDrawnExtent({100, 100}, drawn)) << "no text, no extent";
    }

    TEST_F(FontTest, EllipsisEndsTheLastLineOnlyWhenTheTextOverflows)
    {
        startFonts();
        // "AAAAA" (200) in a one-line, 100-wide box: "AA" then three dots at 80..95, nothing after.
        auto cut = font("position=\"100,100\" size=\"100,20\" align=\"1\" align_vertical=\"1\" auto_reduce=\"1\"");
        cut->setText(L"AAAAA");
        cut->render();
        EXPECT_TRUE(lit(175, 110));
        EXPECT_TRUE(lit(182, 110));
        EXPECT_TRUE(lit(192, 110));
        EXPECT_FALSE(lit(197, 110));
        EXPECT_FALSE(lit(210, 110));

        // "AAB" fits exactly (100): drawn whole, no dots in place of the B.
        auto fits = font("position=\"100,200\" size=\"100,20\" align=\"1\" align_vertical=\"1\" auto_reduce=\"1\"");
        fits->setText(L"AAB");
        fits->render();
        EXPECT_TRUE(lit(197, 210));
        EXPECT_TRUE(lit(186, 210));
    }

    TEST_F(FontTest, ShrinkScalesTheTextDownToTheBox)
    {
        startFonts();
        auto shrunk = font("size=\"100,20\" auto_scale=\"1\" string=\"AAA\"");
        EXPECT_NEAR(shrunk->getMultiplier(), 0.83f, 0.006f);
        EXPECT_LE(shrunk->getCachedWidth(), 100.0f);

        auto tall = font("size=\"300,30\" auto_scale=\"1\" string=\"A/nA\"");
        EXPECT_NEAR(tall->getMultiplier(), 0.745f, 0.006f); // 0.75 or one float-rounded step below

        // A zero box ends with the multiplier just below zero instead of looping.
        auto zero = font("auto_scale=\"1\" string=\"A\"");
        EXPECT_LE(zero->getMultiplier(), 0.0f);
        EXPECT_GT(zero->getMultiplier(), -0.02f);

        // A huge scale, from the file or set by code, shrinks from the largest a layout gives
        // (16): past 262144 a step of 0.01 changes nothing and the shrinking never ended.
        auto huge = font("size=\"100,20\" auto_scale=\"1\" multiplier=\"1e6\" string=\"AAA\"");
        EXPECT_NEAR(huge->getMultiplier(), 0.83f, 0.006f);
        huge->setMultiplier(1e30f);
        huge->setText(L"AAA");
        EXPECT_NEAR(huge->getMultiplier(), 0.83f, 0.006f);
        // A text that fits keeps its scale, and a scale below zero reads as zero.
        EXPECT_EQ(font("multiplier=\"1e30\"")->getMultiplier(), 16.0f);
        EXPECT_EQ(font("multiplier=\"-1\"")->getMultiplier(), 0.0f);
    }

    TEST_F(FontTest, FontsOfOneGlyphFileShareItsTable)
    {
        startFonts();
        auto first = font("position=\"100,100\" align=\"1\"");
        auto second = font("position=\"100,200\" align=\"1\"");
        EXPECT_EQ(gfxFont::getGlyphCacheUses("fonts/test.fnt"), 2);
        first.reset();
        EXPECT_EQ(gfxFont::getGlyphCacheUses("fonts/test.fnt"), 1);
        second->setText(L"A");
        second->render();
        EXPECT_TRUE(lit(120, 190));
        second.reset();
        EXPECT_EQ(gfxFont::getGlyphCacheUses("fonts/test.fnt"), 0);
    }

    TEST_F(FontTest, DamagedGlyphFilesAreRefusedAndTheFontMeasuresOnlySpaces)
    {
        std::string badMagic = testGlyphFile();
        badMagic[0] = 'x';
        std::string truncated = testGlyphFile();
        truncated.resize(truncated.size() - 7);
        std::string hugeGlyphCount = testGlyphFile();
        hugeGlyphCount[8 + 12] = '\xFF'; // the record count's low bytes
        hugeGlyphCount[8 + 12 + 3] = '\x7F';
        std::string hugeRangeCount = testGlyphFile();
        hugeRangeCount[7] = '\x40';
        const std::pair<const char*, std::string> damages[] = {
            {"bad magic", badMagic},
            {"truncated records", truncated},
            {"record count beyond the file", hugeGlyphCount},
            {"range count beyond the file", hugeRangeCount},
            {"empty", ""},
        };
        for (const auto& [what, bytes] : damages)
        {
            SCOPED_TRACE(what);
            startFonts(bytes);
            auto f = font("position=\"100,100\" align=\"1\"");
            EXPECT_FALSE(f->hasGlyph(L'A'));
            EXPECT_TRUE(f->hasGlyph(L' '));
            EXPECT_FLOAT_EQ(f->getLineWidth(L"A A", false), 10.0f);
            EXPECT_EQ(gfxFont::getGlyphCacheUses("fonts/test.fnt"), 0);
            f->setText(L"AAA");
            f->render();
            EXPECT_FALSE(lit(120, 90));
            f.reset();
            TearDown();
            SetUp();
        }
    }

    TEST_F(FontTest, ATextureNameHeldAsAnotherKindOfResourceLeavesTheFontWithoutATexture)
    {
        startFonts();
        writeData("fonts/doc.xml", "<doc/>");
        ASSERT_NE(m_resources->getXML("fonts/doc.xml"), nullptr);
        std::unique_ptr<gfxFont> f;
        ASSERT_NO_THROW(f = std::make_unique<gfxFont>(parseNode("<font texture=\"fonts/doc.xml\" font=\"fonts/test.fnt\" localized=\"0\"/>").get()));
        EXPECT_EQ(f->getTexture(), nullptr);
        f->setText(L"AB");
        f->render();
        f.reset();
        // The document stays held as what it is.
        EXPECT_NE(m_resources->findResource(Engine::cResourceManager::makeKey("fonts/doc.xml")), nullptr);
    }

    TEST_F(FontTest, DefaultFontsCoverTheFirstScreensText)
    {
        for (const char* name : {"regular_16", "regular_24"})
        {
            SCOPED_TRACE(name);
            const std::string base = std::string("fonts/") + name;
            writeData(base + ".png", qmtest::readFile(qmtest::builtDataPath(base + ".png")));
            writeData(base + ".fnt", qmtest::readFile(qmtest::builtDataPath(base + ".fnt")));
        }
        startScene();
        auto small = std::make_unique<gfxFont>(parseNode("<font texture=\"fonts/regular_16.png\" font=\"fonts/regular_16.fnt\" localized=\"0\" position=\"100,100\" align=\"1\" color=\"FFFFFF\"/>").get());
        auto large = std::make_unique<gfxFont>(parseNode("<font texture=\"fonts/regular_24.png\" font=\"fonts/regular_24.fnt\" localized=\"0\"/>").get());
        for (wchar_t ch : std::wstring(L"AZaz09!?.,\u00E9\u00DF\u20AC\u2026"))
        {
            EXPECT_TRUE(small->hasGlyph(ch)) << static_cast<int>(ch);
            EXPECT_TRUE(large->hasGlyph(ch)) << static_cast<int>(ch);
        }
        EXPECT_FALSE(small->hasGlyph(L'\u4E00'));
        // Ascent plus descent of the rendered size.
        EXPECT_GE(small->getLineHeight(), 16.0f);
        EXPECT_LE(small->getLineHeight(), 22.0f);
        EXPECT_GT(large->getLineHeight(), small->getLineHeight());
        EXPECT_LT(small->getLineWidth(L"i", false), small->getLineWidth(L"W", false));
        EXPECT_NEAR(large->getLineWidth(L"Hello", false) / small->getLineWidth(L"Hello", false), 1.5f, 0.15f);

        // "HHHH" drawn from the pen rises above it (the back buffer is smaller than the game, so
        // the thin stems are scaled and filtered).
        small->setText(L"HHHH");
        small->render();
        m_renderer->flush();
        int litPixels = 0;
        const auto px = [this](float x) { return static_cast<int>(x * sx()); };
        const auto py = [this](float y) { return static_cast<int>(y * sy()); };
        for (uint32_t argb : pixels(px(100), py(100 - small->getLineHeight()), px(100 + small->getCachedWidth()), py(100)))
            litPixels += ((argb >> 8) & 0xFF) > 100 ? 1 : 0;
        EXPECT_GT(litPixels, 40);
        EXPECT_FALSE(near(at(100 + small->getCachedWidth() + 5, 95), kWhite, 60));
    }

    // Every default font draws U+00A9 as the star and U+00AE as the coin: solid through their
    // middle, where the letters (C) and (R) are hollow rings of thin strokes.
    TEST_F(FontTest, EveryDefaultFontDrawsTheCurrencySignsAsStarAndCoinIcons)
    {
        const char* const names[] = {"regular_16", "regular_24", "reward_24"};
        for (const char* name : names)
        {
            const std::string base = std::string("fonts/") + name;
            writeData(base + ".png", qmtest::readFile(qmtest::builtDataPath(base + ".png")));
            writeData(base + ".fnt", qmtest::readFile(qmtest::builtDataPath(base + ".fnt")));
        }
        startScene();
        for (const char* name : names)
            for (wchar_t sign : {L'\u00A9', L'\u00AE'})
            {
                SCOPED_TRACE(testing::Message() << name << " " << static_cast<int>(sign));
                const std::string base = std::string("fonts/") + name;
                auto font = std::make_unique<gfxFont>(parseNode("<font texture=\"" + base + ".png\" font=\"" + base +
                                                                ".fnt\" localized=\"0\" position=\"100,100\" align=\"1\" color=\"FFFFFF\"/>")
                                                          .get());
                ASSERT_TRUE(font->hasGlyph(sign));
                m_renderer->clear(0, 0, 0, 1);
                font->setText(std::wstring(1, sign));
                font->render();
                m_renderer->flush();
                // The longest lit run down the glyph's middle column, against the line height.
                const float x = 100.0f + font->getCachedWidth() * 0.5f;
                int longest = 0, run = 0;
                for (float y = 100.0f - font->getLineHeight(); y <= 100.0f; y += 1.0f / sy())
                {
                    run = near(at(x, y), kWhite, 100) ? run + 1 : 0;
                    longest = std::max(longest, run);
                }
                EXPECT_GE(static_cast<float>(longest) / sy(), font->getLineHeight() * 0.3f);
            }
    }
}
