// The shell's drawing when the display changes size: the window resized on SDL's offscreen driver
// gets a new renderer before the next frame is drawn, whose first scene takes the new size and
// tells the screens so.
#include "shelltestkit.h"

#include "device/device.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"

#include <utility>

using namespace shelltest;

namespace
{
    // A screen that notes, each time it draws, the renderer's logical width and whether the
    // size changed in that frame.
    class cSizeScreen : public cTestScreen
    {
    public:
        explicit cSizeScreen(std::vector<std::string>& log) : cTestScreen(log, "menu") {}
        void draw() override { m_seen.emplace_back(gfxRenderer::getScreenWidth(), gfxRenderer::isScreenSizeChanged()); }

        std::vector<std::pair<int, bool>> m_seen;
    };

    // The horizontal scale of the device's projection: 2 x zoom / logical width.
    float projectionScale()
    {
        Engine::cMatrix4 projection;
        gfxRenderer::getInstance()->getDevice()->getTransform(Engine::eTransform::kProjection, projection);
        return projection.m[0][0];
    }
}

TEST_F(ShellTest, AResizedWindowGetsANewRendererThatTakesItsSizeAndTellsTheScreens)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    auto* screen = new cSizeScreen(m_log);
    delete getModeScreen(kModeMainMenu);
    setModeScreen(kModeMainMenu, screen);
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    ASSERT_EQ(graphics->getWidth(), 960);
    frame();

    // A battle zoomed in has its projection applied on the renderer.
    gfxRenderer::getInstance()->setZoom(2.0f);
    gfxRenderer::getInstance()->updateProjection();
    EXPECT_FLOAT_EQ(projectionScale(), 4.0f / 960.0f);

    // The window grows wider: the display takes it when the frame is shown, the next frame draws
    // on a new renderer.
    m_engine->getWindowHandle()->setClientSize(1200, 640);
    graphics->present();
    ASSERT_EQ(graphics->getWidth(), 1200);
    frame();
    frame();
    const std::vector<std::pair<int, bool>> seen = {{960, false}, {1200, true}, {1200, false}};
    EXPECT_EQ(screen->m_seen, seen) << "the screen told of the new size in the first frame drawn at it";

    // The new renderer holds nothing of the old one: the zoom set again is applied again, over
    // the new width (the display's reset put its own projection in place).
    EXPECT_FLOAT_EQ(gfxRenderer::getInstance()->getZoom(), 1.0f);
    gfxRenderer::getInstance()->setZoom(2.0f);
    gfxRenderer::getInstance()->updateProjection();
    EXPECT_FLOAT_EQ(projectionScale(), 4.0f / 1200.0f);
}
