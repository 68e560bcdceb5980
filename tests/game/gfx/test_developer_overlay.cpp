// The developer overlay's markers read back as pixels on the real graphics device under SDL's
// offscreen driver.
#include "gfxtestkit.h"

namespace
{
    using namespace gfxtest;

    class DeveloperOverlayTest : public GfxTest
    {
    };

    TEST_F(DeveloperOverlayTest, LineCircleAndBoxAreDrawn)
    {
        startScene();
        gfxDeveloperMode* overlay = gfxRenderer::getDeveloperMode();
        ASSERT_NE(overlay, nullptr);
        // Hidden markers draw nothing (every widget reports its bounds all the time).
        overlay->drawLine(2, Engine::cVector2(100, 100), Engine::cVector2(300, 100), kRed, 6.0f);
        EXPECT_TRUE(near(at(200, 100), kBlack, 10));
        overlay->setMarkersShown(true);
        overlay->drawLine(2, Engine::cVector2(100, 200), Engine::cVector2(300, 200), kRed, 6.0f);
        overlay->drawCircle(2, Engine::cVector2(500, 300), 60.0f, kGreen);
        overlay->drawRect(2, Engine::cVector2(700, 400), 40.0f, 40.0f, kWhite, 0.0f, false);
        // A zero-length line draws nothing and does not fail.
        overlay->drawLine(2, Engine::cVector2(50, 50), Engine::cVector2(50, 50), kWhite, 3.0f);

        EXPECT_TRUE(near(at(200, 200), kRed, 60));
        EXPECT_TRUE(near(at(200, 215), kBlack, 10));
        EXPECT_TRUE(near(at(560, 300), kGreen, 90) || near(at(559, 300), kGreen, 90));
        EXPECT_TRUE(near(at(500, 300), kBlack, 10)); // an outline, not a disc
        EXPECT_TRUE(near(at(700, 380), kWhite, 90) || near(at(700, 381), kWhite, 90));
        EXPECT_TRUE(near(at(700, 400), kBlack, 10));
        EXPECT_TRUE(near(at(50, 50), kBlack, 10));
        overlay->setMarkersShown(false);
    }
}
