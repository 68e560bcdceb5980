// Display modes of the graphics device over a desktop of a chosen size: window or full screen, the
// widened game size and the 4:3 box, screen and game coordinates, the pending mode switch, a
// window resized by the system, and what shut-down writes to the settings.
#include "graphicsfixture.h"

#include <gtest/gtest.h>

using namespace graphicstest;

namespace
{
    // Checks how the graphics device fits the game to a window or a display, using the fake
    // desktop's sizes and the window wrapper that reports the whole display as drawable in full
    // screen. The tests set the desktop and settings first, because the constructor picks the mode
    // and game size from them. Later changes go through the settings plus setModeChangePending, or
    // through the window's own size, and are taken up by the frame calls. The scale is the smaller
    // of the width and height ratios, and the other side gains game units.
    class GraphicsDisplayTest : public GraphicsTest
    {
    };

    // Centring leaves (1920 - 800) / 2 = 560 on the left and (1040 - 600) / 2 = 220 on top, which
    // puts the far corner at 1360, 820.
    TEST_F(GraphicsDisplayTest, WithoutSettingsTheGameIsAWindowCentredInTheWorkArea)
    {
        m_desktop.m_workWidth = 1920;
        m_desktop.m_workHeight = 1040;
        startConfig();
        startGraphics();

        EXPECT_FALSE(m_graphics->isFullscreen());
        EXPECT_EQ(m_graphics->getWidth(), 800);
        EXPECT_EQ(m_graphics->getHeight(), 600);
        EXPECT_FLOAT_EQ(m_graphics->getScale(), 1.0f);
        // Starting from -1 shows that the call filled in all four sides.
        float left = -1, top = -1, right = -1, bottom = -1;
        ASSERT_TRUE(m_graphics->getViewportOffset(left, top, right, bottom));
        EXPECT_FLOAT_EQ(left, 560.0f);
        EXPECT_FLOAT_EQ(top, 220.0f);
        EXPECT_FLOAT_EQ(right, 1360.0f);
        EXPECT_FLOAT_EQ(bottom, 820.0f);

        // In a window the client area is the game area, offset by its place on the screen.
        cVector2 game;
        // In a window this direction takes client coordinates, so at scale 1 the point comes back
        // unchanged.
        m_graphics->screenToGame(cVector2(12.5f, 40.0f), game);
        EXPECT_FLOAT_EQ(game.x, 12.5f);
        EXPECT_FLOAT_EQ(game.y, 40.0f);
        cVector2 screen;
        // This direction adds the window's place on the desktop: 12.5 + 560 = 572.5 and 40 + 220 =
        // 260.
        m_graphics->gameToScreen(cVector2(12.5f, 40.0f), screen);
        EXPECT_FLOAT_EQ(screen.x, 572.5f);
        EXPECT_FLOAT_EQ(screen.y, 260.0f);
    }

    // The work area is 580 high and the window needs 600, so full screen is chosen though no
    // setting asks for it. The choice has to be in the settings as soon as the device is made, not
    // only at shut-down.
    TEST_F(GraphicsDisplayTest, AWindowLargerThanTheWorkAreaForcesFullScreenAndSavesIt)
    {
        m_desktop.m_workWidth = 1920;
        m_desktop.m_workHeight = 580;
        startConfig();
        startGraphics();

        EXPECT_TRUE(m_graphics->isFullscreen());
        bool saved = false;
        EXPECT_TRUE(m_settings->getBool("graphics", "fullscreen", saved));
        EXPECT_TRUE(saved);
    }

    struct sFullScreenCase
    {
        int desktopWidth, desktopHeight;
        float scale;
        int gameWidth, gameHeight;
        // A display point and the game point it shows.
        float screenX, screenY, gameX, gameY;
    };

    class GraphicsFullScreenTest : public GraphicsTest, public ::testing::WithParamInterface<sFullScreenCase>
    {
    };

    // The work area is set equal to the display and full screen is asked for by the setting, which
    // must be in place before startGraphics builds the device.
    TEST_P(GraphicsFullScreenTest, FullScreenWidensTheGameToTheDisplayAndMapsItThroughTheBox)
    {
        const sFullScreenCase& c = GetParam();
        m_desktop.m_width = m_desktop.m_workWidth = c.desktopWidth;
        m_desktop.m_height = m_desktop.m_workHeight = c.desktopHeight;
        startConfig();
        m_settings->setBool("graphics", "fullscreen", true);
        startGraphics();

        ASSERT_TRUE(m_graphics->isFullscreen());
        EXPECT_FLOAT_EQ(m_graphics->getScale(), c.scale);
        EXPECT_EQ(m_graphics->getWidth(), c.gameWidth);
        EXPECT_EQ(m_graphics->getHeight(), c.gameHeight);
        cVector2 game;
        m_graphics->screenToGame(cVector2(c.screenX, c.screenY), game);
        EXPECT_NEAR(game.x, c.gameX, 1e-3);
        EXPECT_NEAR(game.y, c.gameY, 1e-3);
    }

    // On 1920 x 1080 the ratios are 2.4 and 1.8, so the scale is 1.8 and the width 1920 / 1.8 =
    // 1066.67, cut to 1066. The box's right edge maps to (1680 - 240) / 1.8 = 800. On 1024 x 1280
    // the scale is 1024 / 800 = 1.28 and the height 1280 / 1.28 = 1000; the point (512, 256) gives
    // 400 and 0.
    INSTANTIATE_TEST_SUITE_P(Desktops, GraphicsFullScreenTest,
                             ::testing::Values(
                                 // The 4:3 box is 1440 x 1080 at (240, 0), 1.8 display pixels per game unit.
                                 sFullScreenCase{1920, 1080, 1.8f, 1066, 600, 240.0f, 0.0f, 0.0f, 0.0f},
                                 sFullScreenCase{1920, 1080, 1.8f, 1066, 600, 1680.0f, 1080.0f, 800.0f, 600.0f},
                                 // Portrait: the box is 1024 x 768 at (0, 256).
                                 sFullScreenCase{1024, 1280, 1.28f, 800, 1000, 512.0f, 256.0f, 400.0f, 0.0f}));

    // The viewport offset is added in game units before scaling, and the box's 240 pixels after
    // it. Vertically the box fills the display, so nothing is added there.
    TEST_F(GraphicsDisplayTest, GameToScreenPutsTheGamePointIntoTheBoxInFullScreen)
    {
        startConfig();
        m_settings->setBool("graphics", "fullscreen", true);
        startGraphics();

        float left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(m_graphics->getViewportOffset(left, top, right, bottom));
        cVector2 screen;
        m_graphics->gameToScreen(cVector2(100.0f, 50.0f), screen);
        EXPECT_NEAR(screen.x, (100.0f + left) * 1.8f + 240.0f, 1e-3);
        EXPECT_NEAR(screen.y, (50.0f + top) * 1.8f, 1e-3);
    }

    // Goes from full screen to a window and back on one device, so a size left over from either
    // mode would show in the next.
    TEST_F(GraphicsDisplayTest, SwitchingToAWindowReturnsToTheGameSizeAndBackWidensAgain)
    {
        startConfig();
        m_settings->setBool("graphics", "fullscreen", true);
        startGraphics();
        ASSERT_EQ(m_graphics->getWidth(), 1066);

        // The size widened for the display never carries over into the window.
        m_settings->setBool("graphics", "fullscreen", false);
        m_graphics->setModeChangePending(true);
        m_graphics->present();
        EXPECT_FALSE(m_graphics->isFullscreen());
        EXPECT_FALSE(m_graphics->isModeChangePending());
        EXPECT_EQ(m_graphics->getWidth(), 800);
        EXPECT_EQ(m_graphics->getHeight(), 600);
        EXPECT_FLOAT_EQ(m_graphics->getScale(), 1.0f);
        // Measured on the window itself, since the graphics object could report 800 x 600 over a
        // window of another size.
        sWindowRect client;
        ASSERT_TRUE(m_window->getClientRect(client));
        EXPECT_EQ(client.right - client.left, 800);
        EXPECT_EQ(client.bottom - client.top, 600);

        m_settings->setBool("graphics", "fullscreen", true);
        m_graphics->setModeChangePending(true);
        m_graphics->present();
        EXPECT_TRUE(m_graphics->isFullscreen());
        EXPECT_EQ(m_graphics->getWidth(), 1066);
        // The box maps the display as at the first switch: 1440 pixels for the 800 units.
        cVector2 game;
        // (1680 - 240) / 1.8 = 800 and 1080 / 1.8 = 600; a box worked out from the widened 1066
        // units would miss these.
        m_graphics->screenToGame(cVector2(1680.0f, 1080.0f), game);
        EXPECT_NEAR(game.x, 800.0f, 1e-2);
        EXPECT_NEAR(game.y, 600.0f, 1e-2);
    }

    // For 1200 x 1200 the ratios are 1.5 and 2, so the scale is 1.5 and the height 1200 / 1.5 =
    // 800 units. For 1000 x 600 they are 1.25 and 1, which keeps 600 and widens to 1000. One
    // device runs through all the cases, and the last must come back to the plain game size.
    TEST_F(GraphicsDisplayTest, AWindowResizedByTheSystemIsFilledAtOneScaleWidenedAlongItsLongerSide)
    {
        startConfig();
        startGraphics();
        struct sCase
        {
            int width, height;
            int gameWidth, gameHeight;
            float scale;
        };
        // The window's real size, read at the next frame: the back buffer follows it, the 800 x
        // 600 game fits it and gains units along the longer side.
        for (const sCase& c : {sCase{1000, 600, 1000, 600, 1.0f}, sCase{1200, 1200, 800, 800, 1.5f}, sCase{400, 300, 800, 600, 0.5f},
                               sCase{800, 600, 800, 600, 1.0f}})
        {
            // The size is changed behind the graphics object's back, as a desktop would do it;
            // present has to notice by reading the window.
            m_window->setClientSize(c.width, c.height);
            m_graphics->present();
            EXPECT_EQ(m_graphics->getBackBufferWidth(), c.width) << c.width << "x" << c.height;
            EXPECT_EQ(m_graphics->getBackBufferHeight(), c.height) << c.width << "x" << c.height;
            EXPECT_EQ(m_graphics->getWidth(), c.gameWidth) << c.width << "x" << c.height;
            EXPECT_EQ(m_graphics->getHeight(), c.gameHeight) << c.width << "x" << c.height;
            EXPECT_FLOAT_EQ(m_graphics->getScale(), c.scale) << c.width << "x" << c.height;
        }
    }

    // Full screen widens the game to 1066 units, more than the 1000-wide work area; the 800 x
    // 600 window that leaving full screen opens fits, so the switch is offered and made.
    TEST_F(GraphicsDisplayTest, TheWindowALeaveOfFullScreenOpensIsMeasuredNotTheWidenedGame)
    {
        m_desktop.m_workWidth = 1000;
        m_desktop.m_workHeight = 1040;
        startConfig();
        m_settings->setBool("graphics", "fullscreen", true);
        startGraphics();
        ASSERT_EQ(m_graphics->getWidth(), 1066);
        EXPECT_TRUE(m_graphics->isWindowedAvailable());

        m_settings->setBool("graphics", "fullscreen", false);
        m_graphics->setModeChangePending(true);
        // The result is checked only after the whole frame and the present, so the test leaves
        // open which of these calls makes the switch.
        m_graphics->beginFrame();
        m_graphics->endFrame();
        m_graphics->present();
        EXPECT_FALSE(m_graphics->isFullscreen());
        EXPECT_EQ(m_graphics->getWidth(), 800);
        EXPECT_EQ(m_graphics->getHeight(), 600);
    }

    // The window needs 600 units of height and the work area has 580. An engine frame leaves both
    // the mode and the request alone; a present gives the request up, so it isn't tried again on
    // every later frame.
    TEST_F(GraphicsDisplayTest, ASwitchToAWindowThatDoesNotFitWaitsInBeginFrameAndIsDroppedByPresent)
    {
        // The 800 x 600 window is taller than the work area.
        m_desktop.m_workWidth = 1000;
        m_desktop.m_workHeight = 580;
        startConfig();
        m_settings->setBool("graphics", "fullscreen", true);
        startGraphics();
        ASSERT_EQ(m_graphics->getWidth(), 1066);
        ASSERT_FALSE(m_graphics->isWindowedAvailable());

        m_settings->setBool("graphics", "fullscreen", false);
        m_graphics->setModeChangePending(true);
        m_graphics->beginFrame();
        m_graphics->endFrame();
        EXPECT_TRUE(m_graphics->isFullscreen());
        EXPECT_TRUE(m_graphics->isModeChangePending());

        m_graphics->present();
        EXPECT_TRUE(m_graphics->isFullscreen());
        EXPECT_FALSE(m_graphics->isModeChangePending());
    }

    // The mode and the sprite count are written when the graphics object is destroyed, so the
    // settings have to outlive it.
    TEST_F(GraphicsDisplayTest, ShutDownWritesTheModeAndSpriteCountButNeverTheGameSize)
    {
        startConfig();
        m_settings->setBool("graphics", "fullscreen", true);
        m_settings->setUInt("graphics", "reserve_sprite_count", 300);
        startGraphics();
        ASSERT_EQ(m_graphics->getWidth(), 1066);
        // Raises the reserve above the 300 from the settings, so reading 512 back proves the count
        // in use was saved.
        m_graphics->reserveSprites(512);
        m_graphics.reset();

        bool fullscreen = false;
        EXPECT_TRUE(m_settings->getBool("graphics", "fullscreen", fullscreen));
        EXPECT_TRUE(fullscreen);
        unsigned int sprites = 0;
        EXPECT_TRUE(m_settings->getUInt("graphics", "reserve_sprite_count", sprites, 0, 1u << 20));
        EXPECT_EQ(sprites, 512u);
        // This test sets neither size key, so the -1 has to survive both reads; a saved 1066 would
        // replace it and make the widened size the game size of the next start.
        int width = -1, height = -1;
        m_settings->getInt("graphics", "width", width, -1, 16385);
        m_settings->getInt("graphics", "height", height, -1, 16385);
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -1);
    }

    TEST_F(GraphicsDisplayTest, UnusableGameSizesInTheSettingsKeepTheDefault)
    {
        startConfig();
        m_settings->setInt("graphics", "width", 0);
        m_settings->setInt("graphics", "height", -600);
        startGraphics();

        EXPECT_EQ(m_graphics->getWidth(), 800);
        EXPECT_EQ(m_graphics->getHeight(), 600);
    }

    // The second start runs on the same constants, so 1024 x 768 can only come from the settings,
    // which win over them.
    TEST_F(GraphicsDisplayTest, TheConstantsGiveTheGameSizeAndTheSettingsMayNameAnother)
    {
        startConfig("<graphics width=\"960\" height=\"640\"/>");
        startGraphics();
        EXPECT_EQ(m_graphics->getWidth(), 960);
        EXPECT_EQ(m_graphics->getHeight(), 640);
        // The old device must go first: startGraphics replaces the window, and the graphics object
        // was built on a reference to it.
        m_graphics.reset();

        m_settings->setInt("graphics", "width", 1024);
        m_settings->setInt("graphics", "height", 768);
        startGraphics();
        EXPECT_EQ(m_graphics->getWidth(), 1024);
        EXPECT_EQ(m_graphics->getHeight(), 768);
    }

    // Only the width is unusable, yet the height of 640 is dropped too: the two count as a pair,
    // and 800 x 600 stands.
    TEST_F(GraphicsDisplayTest, AnUnusableGameSizeInTheConstantsKeepsTheDevicesOwn)
    {
        startConfig("<graphics width=\"-960\" height=\"640\"/>");
        startGraphics();
        EXPECT_EQ(m_graphics->getWidth(), 800);
        EXPECT_EQ(m_graphics->getHeight(), 600);
    }
}
