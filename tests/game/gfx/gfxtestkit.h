// The drawing layer's test set-up: the graphics fixture with the renderer initialised at the
// game size, RAW textures in the data folder, XML nodes from text, and colour checks.
#pragma once

#include "graphicsfixture.h"

#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "resource/texture.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace gfxtest
{
    using namespace Engine;

    // A RAW picture (32-bit red, green, blue, alpha) of width x height filled by a function of
    // the pixel.
    template <typename Fill>
    std::string rawImage(uint16_t width, uint16_t height, Fill fill)
    {
        std::string bytes = "RAW";
        bytes += '\0';
        bytes += static_cast<char>(width & 0xFF);
        bytes += static_cast<char>(width >> 8);
        bytes += static_cast<char>(height & 0xFF);
        bytes += static_cast<char>(height >> 8);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint32_t argb = fill(x, y);
                bytes += static_cast<char>((argb >> 16) & 0xFF);
                bytes += static_cast<char>((argb >> 8) & 0xFF);
                bytes += static_cast<char>(argb & 0xFF);
                bytes += static_cast<char>(argb >> 24);
            }
        return bytes;
    }

    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kGreen = 0xFF00FF00;
    constexpr uint32_t kBlue = 0xFF0000FF;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    constexpr uint32_t kBlack = 0xFF000000;

    // True when the colour channels of a and b differ by at most tolerance each (alpha ignored).
    inline bool near(uint32_t a, uint32_t b, int tolerance = 3)
    {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }

    // Golden images: a pixel differs when one of its channels is further off than this...
    constexpr int kGoldenChannelTolerance = 24;
    // ...and a scene matches while at most this fraction of its pixels differ (edges of filtered
    // glyphs and quads may round differently between GL drivers).
    constexpr double kGoldenMaxDifferingFraction = 0.002;

    // A parsed XML element holding the text's root element.
    inline std::unique_ptr<cXML> parseNode(const std::string& text)
    {
        auto xml = std::make_unique<cXML>();
        std::string error;
        EXPECT_TRUE(xml->parseText(text.data(), text.size(), error)) << error;
        return xml;
    }

    class GfxTest : public graphicstest::GraphicsTest
    {
    protected:
        void TearDown() override
        {
            gfxRenderer::destroyInstance();
            graphicstest::GraphicsTest::TearDown();
        }

        // The data folder with "quad.raw" (4 x 4: red, green / blue, white quadrants), then the
        // device in a window of the game size, the renderer and a black frame begun.
        void startScene(int width = 960, int height = 640)
        {
            writeData("quad.raw", rawImage(4, 4, [](int x, int y) { return y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite); }));
            writeData("wide.raw", rawImage(256, 192, [](int, int) { return kWhite; }));
            writeData("narrow.raw", rawImage(32, 32, [](int, int) { return kWhite; }));
            startConfig();
            startGraphics(width, height);
            m_renderer = gfxRenderer::getInstance();
            m_renderer->init(20000, m_graphics->getWidth(), m_graphics->getHeight());
            m_renderer->beginScene();
            m_renderer->updateProjection();
            m_renderer->clear(0, 0, 0, 1);
        }

        // An untextured sprite of that size and colour.
        static std::unique_ptr<gfxSprite> plainSprite(float width, float height, uint32_t color)
        {
            auto sprite = std::make_unique<gfxSprite>();
            sprite->setRect(cRect(0, 0, width, height));
            sprite->setSize(width, height);
            sprite->setColor(color);
            return sprite;
        }

        // Game units to back-buffer pixels.
        float sx() const { return static_cast<float>(m_graphics->getBackBufferWidth()) / static_cast<float>(gfxRenderer::getScreenWidth()); }
        float sy() const { return static_cast<float>(m_graphics->getBackBufferHeight()) / static_cast<float>(gfxRenderer::getScreenHeight()); }

        // The back-buffer pixel under a game point; flushes first.
        uint32_t at(float x, float y)
        {
            m_renderer->flush();
            return pixel(static_cast<int>(x * sx()), static_cast<int>(y * sy()));
        }

        gfxRenderer* m_renderer = nullptr;
    };
}
