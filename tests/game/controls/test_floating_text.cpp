// Floating texts: reading the "floating" element, rising and fading, removal at alpha 0, the
// drawing order, and a damaged element without a font.
#include "controlstestkit.h"

#include "controls/floatingtext.h"
#include "gfx/gfxfont.h"

namespace
{
    using namespace controlstest;

    // Builds floating texts from a small element with the real fonts, steps them by hand and
    // checks the entries or the drawn pixels. Only the scene is started, as no game state is
    // needed here.
    class FloatingTextTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            copyGameData("fonts");
            startGui();
        }

        // At these speeds a text starts at alpha 1, lives 0.5 s and rises 20 in that time.
        static std::string floating(const std::string& inner)
        {
            return "<floating speed=\"40\" speed_alpha=\"2\" string_before=\"+\">" + inner + "</floating>";
        }
        static std::string font(const char* color) { return std::string("<font font=\"fonts/regular_24.fnt\" texture=\"fonts/regular_24.png\" color=\"") + color + "\"/>"; }
    };

    TEST_F(FloatingTextTest, TextsRiseFadeAndGoAtAlphaZeroWithoutMoving)
    {
        cFloatingText texts(node(floating(font("FFFFFFFF"))));
        texts.addText(15, Engine::cVector2(100, 200));
        texts.addText("x", Engine::cVector2(300, 200));
        ASSERT_EQ(texts.getEntries().size(), 2u);
        EXPECT_EQ(texts.getEntries().front().m_text, L"+15") << "an empty string after adds nothing";
        EXPECT_EQ(texts.getEntries().back().m_text, L"+x");

        texts.update(0.0f);
        EXPECT_EQ(texts.getEntries().front().m_position.y, 200.0f) << "dt 0 changes nothing";
        EXPECT_EQ(texts.getEntries().front().m_alpha, 1.0f);

        texts.update(0.25f);
        // After 0.25 s the alpha is 1 - 2 x 0.25 = 0.5 and y is 200 - 40 x 0.25 = 190; rising
        // means a smaller y.
        EXPECT_FLOAT_EQ(texts.getEntries().front().m_alpha, 0.5f);
        EXPECT_FLOAT_EQ(texts.getEntries().front().m_position.y, 190.0f);
        EXPECT_EQ(texts.getEntries().front().m_position.x, 100.0f);
        texts.addText(7, Engine::cVector2(0, 0));
        texts.update(0.25f);
        // These steps are exact in binary, so the older texts land on 0 itself, while the newer
        // one is at 0.5 and stays.
        ASSERT_EQ(texts.getEntries().size(), 1u) << "alpha exactly 0 removes both older texts";
        EXPECT_EQ(texts.getEntries().front().m_text, L"+7");
        EXPECT_FLOAT_EQ(texts.getEntries().front().m_position.y, -10.0f);
    }

    TEST_F(FloatingTextTest, TextsDrawOldestFirstEachAtItsOwnAlpha)
    {
        cFloatingText texts(node(floating(font("FFFF0000"))));
        texts.addText(888, Engine::cVector2(400, 300));
        // Ages the first text to alpha 0.5 and lifts it to y 290, inside the band from 280 to 325
        // that reddest(295) searches.
        texts.update(0.25f);
        texts.addText(888, Engine::cVector2(400, 400));
        texts.render();
        // Queued glyphs must reach the target before pixels are read.
        m_renderer->flush();
        // The newer, opaque text is drawn last: the font keeps its alpha, and its glyphs are
        // full red while the older one's are half red.
        EXPECT_EQ(texts.getFont()->getAlpha(), 255.0f);
        // Taking the strongest red in a band keeps the check free of the glyphs' exact shapes.
        // Half of 255 is about 128, hence the limits 90 and 160 below.
        auto reddest = [this](int top) {
            int best = 0;
            for (int x = 400; x < 470; ++x)
                for (int y = top - 15; y < top + 30; ++y)
                    best = std::max(best, static_cast<int>((at(static_cast<float>(x), static_cast<float>(y)) >> 16) & 0xFF));
            return best;
        };
        EXPECT_GT(reddest(400), 240);
        EXPECT_LT(reddest(295), 160);
        EXPECT_GT(reddest(295), 90);
    }

    TEST_F(FloatingTextTest, AnElementWithoutAFontDrawsNothing)
    {
        cFloatingText texts(node(floating("")));
        EXPECT_EQ(texts.getFont(), nullptr);
        EXPECT_EQ(texts.getSpeed(), 40.0f);
        // The entry is accepted without a font, so render has to cope with it.
        texts.addText(5, Engine::cVector2(100, 100));
        texts.render();
        m_renderer->flush();
        EXPECT_EQ(at(100, 100) & 0xFFFFFF, 0u);
        cFloatingText defaults;
        EXPECT_EQ(defaults.getSpeed(), 1.0f);
        EXPECT_EQ(defaults.getSpeedAlpha(), 1.0f);
    }
}
