// The drawing layer on a real X display: a scene of sprites and text in the default fonts,
// presented in the game window and taken from the screen, matches its reviewed golden image.
//
// To make the golden image again (after a deliberate change to fonts or drawing), run
// scripts/write-golden.sh, then look at tests/game/gfx/golden/text_scene.png before committing
// it. A run that rewrites the image fails on purpose: it compared nothing. CTest never passes
// QUILLMARCH_WRITE_GOLDEN on to its tests.
#include "goldenscene.h"

#include "gfx/gfxfont.h"

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x183050;

    const std::string kGolden = "game/gfx/golden/text_scene.png";

    class TextSceneScreenshot : public goldentest::GoldenSceneTest
    {
    protected:
        // One frame of the scene, from clear to present.
        void drawScene(gfxFont& small, gfxFont& large, gfxSprite& quad, gfxSprite& bar)
        {
            drawFrame(kBackground, [&] {
                bar.render();
                quad.render();
                large.setText(L"Quillmarch: the towers hold");
                large.renderAt(cVector2(40, 120));
                large.setText(L"Wave 3 of 12 \u2014 gold 1,250");
                large.renderAt(cVector2(40, 160));
                small.setText(L"Small print: caf\u00E9, stra\u00DFe, 42 \u20AC\u2026");
                small.renderAt(cVector2(40, 300));
                small.setText(L"AZaz09!?., the quick brown fox jumps over the lazy dog");
                small.renderAt(cVector2(40, 324));
            });
        }
    };

    TEST_F(TextSceneScreenshot, MatchesTheGoldenImage)
    {
        startGoldenScene(kWidth, kHeight, [this] {
            writeData("quad.raw", rawImage(4, 4, [](int x, int y) { return y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite); }));
        });

        auto small = std::make_unique<gfxFont>(parseNode("<font texture=\"fonts/regular_16.png\" font=\"fonts/regular_16.fnt\" localized=\"0\" align=\"1\" color=\"FFFFFF\"/>").get());
        auto large = std::make_unique<gfxFont>(parseNode("<font texture=\"fonts/regular_24.png\" font=\"fonts/regular_24.fnt\" localized=\"0\" align=\"1\" color=\"FFD040\"/>").get());
        auto quad = std::make_unique<gfxSprite>(parseNode("<sprite texture=\"quad.raw\" rect=\"0,0,4,4\" sprite_size=\"128,128\" position=\"760,60\"/>").get(), nullptr);
        auto bar = plainSprite(880, 40, 0xFFC03030);
        bar->setPosition(cVector2(40, 400));
        bar->setAlpha(0.75f);

        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        ASSERT_EQ(client.right - client.left, kWidth);
        ASSERT_EQ(client.bottom - client.top, kHeight);
        windowtest::sPicture screen;
        goldentest::showScene([&] { drawScene(*small, *large, *quad, *bar); }, client, kBackground, screen);
        if (HasFatalFailure())
            return;
        goldentest::expectGolden(screen, client, kWidth, kHeight, kGolden);
    }
}
