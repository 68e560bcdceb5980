// The blink: its curves against reference values, the tween's two phases and their edges, and
// the sprite that takes the tween's alpha and draws under the camera of the blink's start.
#include "guitestkit.h"

#include "events/blinkingtween.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"

#include <gtest/gtest.h>

namespace
{
    using namespace guitest;

    struct sCurveCase
    {
        float (*curve)(float, float, float, float);
        const char* name;
        float t;
        float expected;
    };
}

TEST(BlinkingCurves, MatchTheReferenceValues)
{
    // Begin 0, change 1, duration 1 (bounce out: 7.5625 u^2 before 1 / 2.75, then the bounces).
    const sCurveCase cases[] = {
        {bounceEaseOut, "bounce out", 0.0f, 0.0f},
        {bounceEaseOut, "bounce out", 0.2f, 0.3025f},
        {bounceEaseOut, "bounce out", 0.5f, 0.765625f},
        {bounceEaseOut, "bounce out", 0.8f, 0.94f},
        {bounceEaseOut, "bounce out", 0.95f, 0.9845313f},
        {bounceEaseOut, "bounce out", 1.0f, 1.0f},
        {bounceEaseIn, "bounce in", 0.0f, 0.0f},
        {bounceEaseIn, "bounce in", 0.5f, 0.234375f},
        {bounceEaseIn, "bounce in", 0.8f, 0.6975f},
        {bounceEaseInOut, "bounce in-out", 0.25f, 0.1171875f},
        {bounceEaseInOut, "bounce in-out", 0.5f, 0.5f},
        {bounceEaseInOut, "bounce in-out", 0.75f, 0.8828125f},
        {expoEaseOut, "expo out", 0.0f, 0.0f},
        {expoEaseOut, "expo out", 0.5f, 0.96875f},
        {expoEaseOut, "expo out", 1.0f, 1.0f},
    };
    for (const sCurveCase& c : cases)
        EXPECT_NEAR(c.curve(c.t, 0.0f, 1.0f, 1.0f), c.expected, 1e-5f) << c.name << " at " << c.t;
    // Begin and change scale the curve.
    EXPECT_NEAR(expoEaseOut(0.5f, 2.0f, -2.0f, 1.0f), 2.0f - 2.0f * 0.96875f, 1e-5f);
    EXPECT_NEAR(bounceEaseOut(1.0f, 0.5f, 0.25f, 2.0f), 0.5f + 0.25f * 0.765625f, 1e-5f);
}

TEST(BlinkingTween, RisesWithABounceThenFallsToTheLowBoundAndStaysAtZero)
{
    cBlinkingTween blink(0.0f, 1.0f, 1.0f, 3.0f);
    EXPECT_NEAR(blink.step(0.5f), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(blink.step(0.5f), 1.0f);
    // The bounce is over: the bounds swapped for the fall.
    EXPECT_EQ(blink.getFrom(), 1.0f);
    EXPECT_EQ(blink.getTo(), 0.0f);
    EXPECT_FLOAT_EQ(blink.step(1.0f), 0.03125f);
    EXPECT_EQ(blink.step(1.0f), 0.0f);
    EXPECT_EQ(blink.step(1.0f), 0.0f);
    EXPECT_EQ(blink.getElapsed(), 3.0f);
}

TEST(BlinkingTween, AStepPastTheBounceEndsItAtItsTimeAndTheNextStepFalls)
{
    cBlinkingTween blink(0.2f, 0.8f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(blink.step(1.7f), 0.8f);
    EXPECT_EQ(blink.getElapsed(), 1.0f) << "clamped to the bounce's end";
    EXPECT_EQ(blink.getFrom(), 0.8f);
    EXPECT_NEAR(blink.step(1.0f), 0.8f - 0.6f * 0.96875f, 1e-6f);
    // A step past the end ends the fall at its low bound.
    EXPECT_FLOAT_EQ(blink.step(5.0f), 0.2f);
    EXPECT_EQ(blink.step(0.1f), 0.0f);
}

TEST(BlinkingTween, WithoutAFallThePhaseIsSkipped)
{
    cBlinkingTween blink(0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(blink.step(1.0f), 1.0f);
    EXPECT_EQ(blink.step(0.1f), 0.0f);
}

namespace
{
    class BlinkingSpriteTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            startGui();
        }
    };
}

TEST_F(BlinkingSpriteTest, TakesTheTweensAlphaAndDrawsUnderTheCameraOfItsStart)
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->setZoom(2.0f);
    renderer->setCameraOffset(30.0f, 40.0f);
    renderer->updateProjection();

    cBlinkingSprite blink;
    blink.load(node("<blink time=\"1\" time2=\"3\" alpha_high_bound=\"0.8\" alpha_low_bound=\"0.2\">"
                    "<s rect=\"0 0 20 20\" position=\"100 100\"/></blink>"));
    ASSERT_NE(blink.getSprite(), nullptr);
    ASSERT_NE(blink.getTween(), nullptr);
    EXPECT_EQ(blink.getSprite()->getAlpha(), 0.0f);
    EXPECT_EQ(blink.getStartZoom(), 2.0f);
    EXPECT_EQ(blink.getStartCameraOffset().x, 30.0f);

    blink.update(1.0f);
    EXPECT_NEAR(blink.getSprite()->getAlpha(), 0.8f, 1e-3f);

    // The battle's camera moved on; the drawing puts it back afterwards.
    renderer->setZoom(1.0f);
    renderer->setCameraOffset(0.0f, 0.0f);
    renderer->updateProjection();
    blink.draw();
    float x = -1.0f;
    float y = -1.0f;
    renderer->getCameraOffset(x, y);
    EXPECT_EQ(renderer->getZoom(), 1.0f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    // Restarting takes the camera of now and fades the sprite out again.
    blink.start();
    EXPECT_EQ(blink.getStartZoom(), 1.0f);
    EXPECT_EQ(blink.getSprite()->getAlpha(), 0.0f);
    blink.update(5.0f);
    blink.update(5.0f);
    blink.update(0.1f);
    EXPECT_EQ(blink.getSprite()->getAlpha(), 0.0f);
}
