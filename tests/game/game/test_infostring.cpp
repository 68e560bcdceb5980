// The dot-matrix info string: its glyphs from the mask, the run from the right edge to the centre
// and out to the left, characters outside its set, and damaged or missing layouts and masks.
#include "game/infostring.h"

#include "gfx/gfxrenderer.h"
#include "overlaytestkit.h"

#include <gtest/gtest.h>

#include <string>

using namespace gfxtest;

namespace
{
    // One-dot-wide glyphs two dots high for the ten digits, 4 units apart, no wave.
    std::string infoLayout(const std::string& font)
    {
        return "<infostring><dot texture=\"quad.raw\" rect=\"0 0 4 4\" dots_delta=\"4\" amplitude=\"0\"/>" + font + "</infostring>";
    }
    const std::string kDigits = "<font width=\"1\" height=\"2\" symbols=\"0123456789\" file=\"digits.mask\"/>";
    // Top row: every digit lit; bottom row: only the odd digits lit.
    const std::string kMask = std::string(10, '\0') + std::string("\1\0\1\0\1\0\1\0\1\0", 10);

    class InfoStringTest : public overlaytest::OverlayTest
    {
    protected:
        void start(const std::string& text, const std::string* mask = &kMask)
        {
            writeData("game/infostring.xml", text);
            if (mask)
                writeData("digits.mask", *mask);
            startWithState();
        }
        // Frames of the run until it is idle; the number of frames taken.
        int runOut(cInfoString& info)
        {
            int frames = 0;
            for (; info.isActive() && frames < 1000; ++frames)
            {
                info.update(1.0f / 60.0f);
                info.draw();
            }
            return frames;
        }
    };
}

TEST_F(InfoStringTest, NumbersShowAtLeastTwoDigitsFromTheirGlyphs)
{
    start(infoLayout(kDigits));
    cInfoString info;
    struct sCase
    {
        int number;
        std::vector<int> digits;
    };
    for (const sCase& c : {sCase{7, {0, 7}}, sCase{123, {1, 2, 3}}, sCase{0, {0, 0}}})
    {
        info.setNumber(c.number);
        ASSERT_EQ(info.getSymbolCount(), c.digits.size()) << c.number;
        for (size_t i = 0; i < c.digits.size(); ++i)
            EXPECT_EQ(info.getSymbol(i).getGlyph(), info.getMask().data() + c.digits[i]) << c.number;
    }
}

TEST_F(InfoStringTest, FliesInHoldsASecondAndLeavesToTheLeft)
{
    start(infoLayout(kDigits));
    cInfoString info;
    info.setNumber(13);
    const float width = static_cast<float>(gfxRenderer::getScreenWidth());
    const float height = static_cast<float>(gfxRenderer::getScreenHeight());
    EXPECT_TRUE(info.isActive());
    EXPECT_FLOAT_EQ(info.getX(), width);
    EXPECT_FLOAT_EQ(info.getY(), (height - 2.0f * 4.0f) * 0.5f);
    // 900 units a second towards the centre of a text 8 units wide.
    info.update(0.1f);
    EXPECT_EQ(info.getState(), cInfoString::kFlyingIn);
    EXPECT_FLOAT_EQ(info.getX(), width - 90.0f);
    info.update(1.0f);
    EXPECT_EQ(info.getState(), cInfoString::kHolding);
    EXPECT_FLOAT_EQ(info.getX(), (width - 8.0f) * 0.5f);
    info.draw();
    // Digit 1 lights both dots, digit 3 both: four dots.
    EXPECT_EQ(info.getDotsDrawn(), 4);
    info.update(0.99f);
    EXPECT_EQ(info.getState(), cInfoString::kHolding);
    info.update(0.02f);
    EXPECT_EQ(info.getState(), cInfoString::kFlyingOut);
    EXPECT_GT(runOut(info), 0);
    EXPECT_FALSE(info.isActive());
    EXPECT_LT(info.getX(), -4.0f);
    // A new text starts over from the right edge.
    info.setNumber(2);
    EXPECT_TRUE(info.isActive());
    EXPECT_FLOAT_EQ(info.getX(), width);
}

TEST_F(InfoStringTest, UnknownCharactersAreDroppedAndAnEmptyTextEndsAtOnce)
{
    start(infoLayout(kDigits));
    cInfoString info;
    info.setText("a%sb", "-");
    EXPECT_EQ(info.getSymbolCount(), 0u);
    info.setText("x4y");
    EXPECT_EQ(info.getSymbolCount(), 1u);

    info.setText("none");
    info.update(1.0f);
    EXPECT_EQ(info.getState(), cInfoString::kHolding);
    EXPECT_FLOAT_EQ(info.getX(), static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f);
    info.draw();
    EXPECT_FALSE(info.isActive());
    EXPECT_EQ(info.getDotsDrawn(), 0);
}

// The font's symbols and its mask's file name are whole attributes: a blank is a symbol of its
// own, and a file name may hold one.
TEST_F(InfoStringTest, ABlankAmongTheSymbolsIsAGlyphAndTheMaskFileNameIsWhole)
{
    writeData("digit masks.mask", std::string("\0\1\0\1\1\0", 6));
    start(infoLayout("<font width=\"1\" height=\"2\" symbols=\"0 1\" file=\"digit masks.mask\"/>"), nullptr);
    cInfoString info;
    info.setText("1 0");
    ASSERT_EQ(info.getSymbolCount(), 3u);
    const uint8_t* mask = info.getMask().data();
    EXPECT_EQ(info.getSymbol(0).getGlyph(), mask + 2);
    EXPECT_EQ(info.getSymbol(1).getGlyph(), mask + 1) << "the blank's own glyph";
    EXPECT_EQ(info.getSymbol(2).getGlyph(), mask);
    ASSERT_EQ(info.getMask().size(), 6u);
    // The mask starts dark (1): lit dots come from the file.
    EXPECT_EQ(info.getMask()[0], 0) << "the mask was read from its file";
    EXPECT_EQ(info.getMask()[5], 0);
}

TEST_F(InfoStringTest, DamagedOrMissingFilesLeaveDarkDotsOrNoGlyphs)
{
    auto font = [](const char* file, const char* side) {
        return infoLayout(std::string("<font width=\"") + side + "\" height=\"" + side + "\" symbols=\"0123456789\" file=\"" + file + "\"/>");
    };
    writeData("short.mask", std::string(10, '\0'));  // the top row only
    start(infoLayout(kDigits));
    struct sCase
    {
        const char* what;
        std::string layout;
        size_t symbols;  // of "08"
        int dots;        // drawn at the centre
    };
    const sCase cases[] = {
        {"no mask", infoLayout("<font width=\"1\" height=\"2\" symbols=\"0123456789\" file=\"missing.mask\"/>"), 2, 0},
        {"short mask", infoLayout("<font width=\"1\" height=\"2\" symbols=\"0123456789\" file=\"short.mask\"/>"), 2, 2},
        {"no font", infoLayout(""), 0, 0},
        {"huge glyphs", font("digits.mask", "100000"), 0, 0},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeData("game/infostring.xml", c.layout);
        cInfoString info;
        info.setNumber(8);
        EXPECT_EQ(info.getSymbolCount(), c.symbols);
        info.update(1.0f);
        info.draw();
        EXPECT_EQ(info.getDotsDrawn(), c.dots);
    }
}

TEST_F(InfoStringTest, DefaultContentDrawsTheDigits)
{
    copyGameData("game/infostring.xml");
    copyGameData("game/infostring_digits.mask");
    startWithState();
    cInfoString info;
    ASSERT_EQ(info.getGlyphWidth(), 5);
    ASSERT_EQ(info.getGlyphHeight(), 7);
    info.setNumber(42);
    ASSERT_EQ(info.getSymbolCount(), 2u);
    info.update(1.0f);
    info.draw();
    // "4" and "2" light 14 dots each of their 5 x 7 grids.
    EXPECT_EQ(info.getDotsDrawn(), 28);
}
