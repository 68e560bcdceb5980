// The shell's drawing when the display changes size: the window resized on SDL's offscreen driver
// gets a new renderer before the next frame is drawn, whose first scene takes the new size and
// tells the screens so; a display reset at the same game size gets one too, its caches fresh.
#include "shelltestkit.h"

#include "device/device.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"

#include <functional>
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

    // Puts a size-noting screen in the main menu's place; the shell owns it.
    cSizeScreen* showSizeScreen(std::vector<std::string>& log)
    {
        auto* screen = new cSizeScreen(log);
        delete getModeScreen(kModeMainMenu);
        setModeScreen(kModeMainMenu, screen);
        return screen;
    }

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
    cSizeScreen* screen = showSizeScreen(m_log);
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

// A reset that keeps the game size puts the device's own states and projection in place all the
// same: the next frame draws on a new renderer whose caches know nothing of the old ones, so a
// zoomed battle's projection is applied again; the screens are not told of a new size.
TEST_F(ShellTest, ADisplayResetAtTheSameGameSizeGetsARendererWithFreshCaches)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    cSizeScreen* screen = showSizeScreen(m_log);
    Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
    ASSERT_EQ(graphics->getWidth(), 960);
    ASSERT_EQ(graphics->getHeight(), 640);
    struct sCase
    {
        const char* what;
        std::function<void()> change;
    };
    const sCase cases[] = {
        {"a window resized in proportion", [&] { m_engine->getWindowHandle()->setClientSize(1440, 960); }},
        {"the display mode applied again", [&] { graphics->setModeChangePending(true); }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        frame();
        gfxRenderer::getInstance()->setZoom(2.0f);
        gfxRenderer::getInstance()->updateProjection();
        ASSERT_FLOAT_EQ(projectionScale(), 4.0f / 960.0f);
        const uint32_t resets = graphics->getResetCount();
        screen->m_seen.clear();

        c.change();
        graphics->present();
        ASSERT_GT(graphics->getResetCount(), resets) << "the device was reset";
        ASSERT_EQ(graphics->getWidth(), 960);
        ASSERT_EQ(graphics->getHeight(), 640);
        frame();
        const std::vector<std::pair<int, bool>> seen = {{960, false}};
        EXPECT_EQ(screen->m_seen, seen) << "the game size stayed";
        gfxRenderer::getInstance()->setZoom(2.0f);
        gfxRenderer::getInstance()->updateProjection();
        EXPECT_FLOAT_EQ(projectionScale(), 4.0f / 960.0f) << "the zoom applied over the reset's projection";
    }
}
