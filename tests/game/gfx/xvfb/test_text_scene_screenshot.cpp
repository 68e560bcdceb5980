// The drawing layer on a real X display: a scene of sprites and text in the default fonts,
// presented in the game window and taken from the screen, matches its reviewed golden image.
//
// To make the golden image again (after a deliberate change to fonts or drawing), run
// scripts/write-golden.sh, then look at tests/game/gfx/golden/text_scene.png before committing
// it. A run that rewrites the image fails on purpose: it compared nothing. CTest never passes
// QUILLMARCH_WRITE_GOLDEN on to its tests.
#include "gfxtestkit.h"
#include "screenshot.h"

#include "gfx/gfxfont.h"
#include "image/imagedecode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
    using namespace gfxtest;

    constexpr int kWidth = 960, kHeight = 640;
    constexpr uint32_t kBackground = 0x183050;
    // A pixel differs when one of its channels is further off than this...
    constexpr int kChannelTolerance = 24;
    // ...and the scene matches while at most this fraction of its pixels differ (edges of
    // filtered glyphs may round differently between GL drivers).
    constexpr double kMaxDifferingFraction = 0.002;

    const std::string kGolden = "game/gfx/golden/text_scene.png";

    std::string readBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    class TextSceneScreenshot : public GfxTest
    {
    protected:
        // The default fonts the build made, copied into the test's data folder.
        void copyDefaultFonts()
        {
            const std::filesystem::path fonts = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../data/fonts";
            for (const char* name : {"regular_16.fnt", "regular_16.png", "regular_24.fnt", "regular_24.png"})
                writeData(std::string("fonts/") + name, readBytes(fonts / name));
        }

        // One frame of the scene, from clear to present.
        void drawScene(gfxFont& small, gfxFont& large, gfxSprite& quad, gfxSprite& bar)
        {
            m_renderer->beginScene();
            m_renderer->clear(((kBackground >> 16) & 0xFF) / 255.0f, ((kBackground >> 8) & 0xFF) / 255.0f, (kBackground & 0xFF) / 255.0f, 1.0f);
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
            m_renderer->endScene();
            m_graphics->present();
        }
    };

    TEST_F(TextSceneScreenshot, MatchesTheGoldenImage)
    {
        // The desktop of the Xvfb screen, so the centred window lies wholly on it.
        m_desktop.m_width = 1280;
        m_desktop.m_height = 1024;
        m_desktop.m_workWidth = 1280;
        m_desktop.m_workHeight = 984;
        copyDefaultFonts();
        writeData("quad.raw", rawImage(4, 4, [](int x, int y) { return y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite); }));
        startConfig();
        // The game size of the renderer's logical screen, so glyphs land one texel to a pixel.
        m_settings->setInt("graphics", "width", kWidth);
        m_settings->setInt("graphics", "height", kHeight);
        startGraphics(kWidth, kHeight);
        m_renderer = gfxRenderer::getInstance();
        m_renderer->init(1000, kWidth, kHeight);

        auto small = std::make_unique<gfxFont>(parseNode("<font texture=\"fonts/regular_16.png\" font=\"fonts/regular_16.fnt\" localized=\"0\" align=\"1\" color=\"FFFFFF\"/>").get());
        auto large = std::make_unique<gfxFont>(parseNode("<font texture=\"fonts/regular_24.png\" font=\"fonts/regular_24.fnt\" localized=\"0\" align=\"1\" color=\"FFD040\"/>").get());
        auto quad = std::make_unique<gfxSprite>(parseNode("<sprite texture=\"quad.raw\" rect=\"0,0,4,4\" sprite_size=\"128,128\" position=\"760,60\"/>").get(), nullptr);
        auto bar = plainSprite(880, 40, 0xFFC03030);
        bar->setPosition(cVector2(40, 400));
        bar->setAlpha(0.75f);

        // A swap reaches the screen through the X server on its own time: try a few frames.
        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        ASSERT_EQ(client.right - client.left, kWidth);
        ASSERT_EQ(client.bottom - client.top, kHeight);
        windowtest::sPicture screen;
        const std::string shot = qmtest::caseDir() + "/screen.ppm";
        bool shown = false;
        for (int attempt = 0; attempt < 5 && !shown; ++attempt)
        {
            drawScene(*small, *large, *quad, *bar);
            ASSERT_TRUE(windowtest::takeScreenshot(shot, screen)) << "import failed";
            shown = screen.at(client.left + 1, client.top + 1) == kBackground;
        }
        ASSERT_TRUE(shown) << "the scene's background is not on the screen";

        if (std::getenv("QUILLMARCH_WRITE_GOLDEN"))
        {
            std::ostringstream crop;
            crop << kWidth << 'x' << kHeight << '+' << client.left << '+' << client.top;
            std::string output;
            ASSERT_EQ(windowtest::runProgram({"convert", shot, "-crop", crop.str(), "+repage", "-strip", "-define",
                                              "png:exclude-chunk=gAMA,cHRM,bKGD,date,time,tIME", "PNG24:" + qmtest::sourcePath(kGolden)},
                                             output),
                      0);
            FAIL() << "golden image written to " << kGolden << ": nothing was compared; review it, then run the test without QUILLMARCH_WRITE_GOLDEN";
        }

        const std::string png = qmtest::readFile(qmtest::sourcePath(kGolden));
        sDecodedImage golden;
        ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), golden)) << "cannot decode " << kGolden;
        ASSERT_EQ(golden.m_format, eImagePixelFormat::kA8R8G8B8);
        ASSERT_EQ(golden.m_width, static_cast<uint32_t>(kWidth));
        ASSERT_EQ(golden.m_height, static_cast<uint32_t>(kHeight));

        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const uint8_t* bgra = &golden.m_pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
                const uint32_t expected = static_cast<uint32_t>(bgra[2]) << 16 | static_cast<uint32_t>(bgra[1]) << 8 | bgra[0];
                differing += near(screen.at(client.left + x, client.top + y), expected, kChannelTolerance) ? 0 : 1;
            }
        EXPECT_LE(differing, static_cast<int>(kMaxDifferingFraction * kWidth * kHeight))
            << differing << " of " << kWidth * kHeight << " pixels differ from " << kGolden;
    }
}
