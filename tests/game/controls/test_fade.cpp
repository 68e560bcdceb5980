// The full-screen fade: the quarter-sine curve in both directions, a reversal that keeps its
// progress, the ends of the range, a duration of no length, and the black sprite drawn over the
// picture.
#include "dialogtestkit.h"

#include <cmath>

namespace
{
    using namespace dialogtest;

    class FadeTest : public DialogTest
    {
    };

    TEST_F(FadeTest, TheCurveCoversAndUncoversAlongAQuarterSine)
    {
        // Uncovering from the start: progress jumps to 1, then falls at 2.5 per second.
        fadeIn(0.4f);
        EXPECT_FLOAT_EQ(getFadeProgress(), 1.0f);
        updateFade(0.1f);
        updateFade(0.1f);
        EXPECT_NEAR(getFadeProgress(), 0.5f, 1e-5f);
        EXPECT_NEAR(getFadeAlpha(), 0.2929f, 1e-4f);

        // Covering from half way keeps the progress; the curve switches to the sine.
        fadeOut(1.0f, 0.6f);
        EXPECT_NEAR(getFadeProgress(), 0.5f, 1e-5f);
        EXPECT_NEAR(getFadeAlpha(), 0.6f * 0.7071f, 1e-4f);
        resetFade();

        fadeOut(1.0f, 0.6f);
        EXPECT_FLOAT_EQ(getFadeProgress(), 0.0f);
        updateFade(0.5f);
        EXPECT_NEAR(getFadeAlpha(), 0.4243f, 1e-4f);
    }

    TEST_F(FadeTest, TheEndsOfTheRangeAreNeitherActiveNorFinished)
    {
        EXPECT_FALSE(isFadeActive());
        EXPECT_FALSE(isFadeFinished());
        EXPECT_FLOAT_EQ(getFadeAlpha(), 0.0f);
        fadeOut(1.0f, 1.0f);
        updateFade(1.0f);
        EXPECT_FLOAT_EQ(getFadeProgress(), 1.0f);
        EXPECT_TRUE(isFadeActive());
        EXPECT_FALSE(isFadeFinished());
        updateFade(0.1f);
        EXPECT_TRUE(isFadeFinished());
        EXPECT_FLOAT_EQ(getFadeAlpha(), 1.0f) << "past the end the cover stays full";
    }

    TEST_F(FadeTest, ADurationOfNoLengthEndsTheFadeAtOnce)
    {
        for (float duration : {0.0f, -1.0f})
        {
            fadeOut(duration, 0.8f);
            EXPECT_TRUE(isFadeFinished()) << duration;
            EXPECT_FLOAT_EQ(getFadeAlpha(), 0.8f) << duration;
            updateFade(0.1f);
            EXPECT_TRUE(std::isfinite(getFadeProgress())) << duration;

            fadeIn(duration);
            EXPECT_TRUE(isFadeFinished()) << duration;
            EXPECT_FALSE(isFadeActive()) << duration;
            updateFade(0.1f);
            EXPECT_TRUE(std::isfinite(getFadeProgress())) << duration;
            resetFade();
        }
    }

    TEST_F(FadeTest, TheSpriteIsDrawnBlackAtTheFadesAlpha)
    {
        writeData("common/fadeeffect.xml", "<fadeeffect><sprite rect=\"0,0,960,640\" color=\"FFFFFFFF\"/></fadeeffect>");
        startDialogs();
        auto white = plainSprite(960, 640, kWhite);

        fadeOut(1.0f, 1.0f);
        updateFade(0.5f);
        white->renderAt(0, 0);
        drawFade();
        // sin(45 degrees) of black over white leaves 29 % of the white.
        EXPECT_TRUE(near(at(480, 320), 0xFF4B4B4B, 4)) << std::hex << at(480, 320);

        updateFade(0.6f);
        white->renderAt(0, 0);
        drawFade();
        EXPECT_TRUE(near(at(100, 100), kBlack));

        // Uncovered: nothing is drawn.
        fadeIn(0.1f);
        updateFade(0.2f);
        white->renderAt(0, 0);
        drawFade();
        EXPECT_TRUE(near(at(100, 100), kWhite));
    }
}
