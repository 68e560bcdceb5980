// Golden-image checks of scenes drawn in a real window on the X display: the default fonts the
// build made, the frames presented until the scene is on the screen, the golden image written
// again on request, and the comparison with its tolerance.
//
// To make a golden image again (after a deliberate change), run scripts/write-golden.sh, then look
// at the PNG before committing it; a run that writes one fails, since it compared nothing.
#pragma once

#include "gfxtestkit.h"
#include "screenshot.h"
#include "testsupport.h"

#include "image/imagedecode.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

namespace goldentest
{
    constexpr int kChannelTolerance = gfxtest::kGoldenChannelTolerance;
    constexpr double kMaxDifferingFraction = gfxtest::kGoldenMaxDifferingFraction;

    // The default fonts the build made, handed to write (a path under the data folder, bytes).
    inline void copyDefaultFonts(const std::function<void(const std::string&, const std::string&)>& write)
    {
        for (const char* name : {"regular_16.fnt", "regular_16.png", "regular_24.fnt", "regular_24.png"})
            write(std::string("fonts/") + name, qmtest::readFile(qmtest::builtDataPath(std::string("fonts/") + name)));
    }

    // Everything the build put into its data folder but the system files ("sys/", which the
    // test writes itself): the generated pages, their atlas maps, "atlases.xml" and
    // "textures.xml", fonts and sounds, handed to write like the fonts.
    inline void copyDefaultContent(const std::function<void(const std::string&, const std::string&)>& write)
    {
        const std::filesystem::path data = qmtest::builtDataPath("");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        {
            const std::string relative = std::filesystem::relative(entry.path(), data).generic_string();
            if (entry.is_regular_file() && relative.rfind("sys/", 0) != 0)
                write(relative, qmtest::readFile(entry.path().string()));
        }
    }

    // Presents the scene with draw and takes the screen until the client area's corner shows
    // the background (a swap reaches the screen through the X server on its own time).
    inline void showScene(const std::function<void()>& draw, const Engine::sWindowRect& client, uint32_t background, windowtest::sPicture& screen)
    {
        const std::string shot = qmtest::caseDir() + "/screen.ppm";
        bool shown = false;
        for (int attempt = 0; attempt < 5 && !shown; ++attempt)
        {
            draw();
            ASSERT_TRUE(windowtest::takeScreenshot(shot, screen)) << "import failed";
            shown = screen.at(client.left + 1, client.top + 1) == background;
        }
        ASSERT_TRUE(shown) << "the scene's background is not on the screen";
    }

    // Compares the client area of the screen with the golden image (a path below tests/),
    // writing it first when QUILLMARCH_WRITE_GOLDEN is set.
    inline void expectGolden(const windowtest::sPicture& screen, const Engine::sWindowRect& client, int width, int height, const std::string& golden)
    {
        if (std::getenv("QUILLMARCH_WRITE_GOLDEN"))
        {
            const std::string shot = qmtest::caseDir() + "/screen.ppm";
            std::ostringstream crop;
            crop << width << 'x' << height << '+' << client.left << '+' << client.top;
            std::string output;
            ASSERT_EQ(windowtest::runProgram({"convert", shot, "-crop", crop.str(), "+repage", "-strip", "-define",
                                              "png:exclude-chunk=gAMA,cHRM,bKGD,date,time,tIME", "PNG24:" + qmtest::sourcePath(golden)},
                                             output),
                      0);
            FAIL() << "golden image written to " << golden << ": nothing was compared; review it, then run the test without QUILLMARCH_WRITE_GOLDEN";
        }

        const std::string png = qmtest::readFile(qmtest::sourcePath(golden));
        Engine::sDecodedImage image;
        ASSERT_TRUE(Engine::decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image)) << "cannot decode " << golden;
        ASSERT_EQ(image.m_format, Engine::eImagePixelFormat::kA8R8G8B8);
        ASSERT_EQ(image.m_width, static_cast<uint32_t>(width));
        ASSERT_EQ(image.m_height, static_cast<uint32_t>(height));

        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* bgra = &image.m_pixels[(static_cast<size_t>(y) * width + x) * 4];
                const uint32_t expected = static_cast<uint32_t>(bgra[2]) << 16 | static_cast<uint32_t>(bgra[1]) << 8 | bgra[0];
                differing += gfxtest::near(screen.at(client.left + x, client.top + y), expected, kChannelTolerance) ? 0 : 1;
            }
        EXPECT_LE(differing, static_cast<int>(kMaxDifferingFraction * width * height))
            << differing << " of " << width * height << " pixels differ from " << golden;
    }

    // A scene in a window of the game size on the Xvfb screen, with the default fonts in the
    // data folder and the renderer at that logical size.
    class GoldenSceneTest : public gfxtest::GfxTest
    {
    protected:
        // Writes the default fonts and whatever writeArt puts into the data folder, then starts
        // the configuration, the graphics device and the renderer.
        void startGoldenScene(int width, int height, const std::function<void()>& writeArt)
        {
            // The desktop of the Xvfb screen, so the centred window lies wholly on it.
            m_desktop.m_width = 1280;
            m_desktop.m_height = 1024;
            m_desktop.m_workWidth = 1280;
            m_desktop.m_workHeight = 984;
            copyDefaultFonts([this](const std::string& path, const std::string& bytes) { writeData(path, bytes); });
            if (writeArt)
                writeArt();
            startConfig();
            // The game size of the renderer's logical screen, so glyphs land one texel to a pixel.
            m_settings->setInt("graphics", "width", width);
            m_settings->setInt("graphics", "height", height);
            startGraphics(width, height);
            m_renderer = gfxRenderer::getInstance();
            m_renderer->init(1000, width, height);
        }

        // One frame: the scene cleared to the background (0xRRGGBB), drawn by draw, presented.
        void drawFrame(uint32_t background, const std::function<void()>& draw)
        {
            m_renderer->beginScene();
            m_renderer->clear(((background >> 16) & 0xFF) / 255.0f, ((background >> 8) & 0xFF) / 255.0f, (background & 0xFF) / 255.0f, 1.0f);
            draw();
            m_renderer->endScene();
            m_graphics->present();
        }
    };
}
