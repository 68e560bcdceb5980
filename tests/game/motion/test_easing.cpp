// The easing curves: every curve's three forms at both ends, the exact ends of Expo and
// Elastic, the bounce curves' ends, and a few interior values against the formulas.
#include "motion/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The curves are called with a time, a start value, a change and a duration, and the results
    // are compared with values worked out by hand. One table covers both ends of every curve in
    // its in, out and in-out forms; the other tests look at exact ends, at the joins between
    // bounce arcs and at points in between. With a start of 2 and a change of 8, a curve that
    // reaches its full change ends at 10.
    constexpr float kB = 2.0f;
    constexpr float kC = 8.0f;
    // A duration other than 1 shows up a form that does not divide the time by it.
    constexpr float kD = 1.5f;

    // MyTest's weaker spring ends its out form short of the change: 5.5625 * 0.0454545^2 + 0.984375.
    constexpr float kMyTestEnd = 0.9958678f;

    struct sEnds
    {
        int transition;
        const char* name;
        // Fractions of the change at t = 0 and t = d for the in, out and in-out forms.
        float in0, in1, out0, out1, inOut0, inOut1;
    };

    // MyTest's in form mirrors its out form, so it starts at 1 - 0.9958678 = 0.0041322 of the
    // change instead of 0. The in-out form joins the two at half size, which halves the error at
    // either end.
    const sEnds kEnds[] = {
        {0, "Linear", 0, 1, 0, 1, 0, 1},
        {1, "Sine", 0, 1, 0, 1, 0, 1},
        {2, "Quint", 0, 1, 0, 1, 0, 1},
        {3, "Quart", 0, 1, 0, 1, 0, 1},
        {4, "Quad", 0, 1, 0, 1, 0, 1},
        {5, "Expo", 0, 1, 0, 1, 0, 1},
        {6, "Elastic", 0, 1, 0, 1, 0, 1},
        {7, "Cubic", 0, 1, 0, 1, 0, 1},
        {8, "Circ", 0, 1, 0, 1, 0, 1},
        {9, "Bounce", 0, 1, 0, 1, 0, 1},
        {10, "Back", 0, 1, 0, 1, 0, 1},
        {11, "MyTest", 1 - kMyTestEnd, 1, 0, kMyTestEnd, (1 - kMyTestEnd) * 0.5f, kMyTestEnd * 0.5f + 0.5f},
    };

    TEST(Easing, EveryCurveStartsAndEndsWhereItsFormulaSays)
    {
        for (const sEnds& e : kEnds)
        {
            SCOPED_TRACE(e.name);
            // The rows follow the equation numbers: 0 is in, 1 is out, 2 is in-out. The columns
            // are the start and the end.
            const float expected[3][2] = {{e.in0, e.in1}, {e.out0, e.out1}, {e.inOut0, e.inOut1}};
            for (int equation = 0; equation < 3; ++equation)
            {
                EXPECT_NEAR(tween::evaluateEasing(e.transition, equation, 0.0f, kB, kC, kD), kB + kC * expected[equation][0], 1e-4f) << "equation " << equation;
                EXPECT_NEAR(tween::evaluateEasing(e.transition, equation, kD, kB, kC, kD), kB + kC * expected[equation][1], 1e-4f) << "equation " << equation;
            }
        }
    }

    TEST(Easing, ExpoAndElasticHitTheirEndsExactly)
    {
        const tween::Expo expo;
        // The change of 1000 makes the leftover easy to see: 1000 / 1024 is nearly 1, so the exact
        // comparison would fail.
        EXPECT_EQ(expo.easeIn(0.0f, 3.0f, 1000.0f, 1.0f), 3.0f) << "2^-10 of the change would be left without the special case";
        EXPECT_EQ(expo.easeOut(1.0f, 3.0f, 1000.0f, 1.0f), 1003.0f);
        EXPECT_EQ(expo.easeInOut(0.0f, 3.0f, 1000.0f, 1.0f), 3.0f);
        EXPECT_EQ(expo.easeInOut(1.0f, 3.0f, 1000.0f, 1.0f), 1003.0f);
        // Halfway, the in form gives 2^(10 * (0.5 - 1)) = 2^-5 of the change, and 1024 / 32 = 32.
        EXPECT_FLOAT_EQ(expo.easeIn(0.5f, 0.0f, 1024.0f, 1.0f), 32.0f);
        const tween::Elastic elastic;
        EXPECT_EQ(elastic.easeIn(0.0f, 3.0f, 5.0f, 2.0f), 3.0f);
        EXPECT_EQ(elastic.easeOut(2.0f, 3.0f, 5.0f, 2.0f), 8.0f);
        EXPECT_EQ(elastic.easeInOut(2.0f, 3.0f, 5.0f, 2.0f), 8.0f);
    }

    TEST(Easing, TheBounceCurvesEndAsTheirSpringsGive)
    {
        // The distance from the middle of the last arc to t = 1. Bounce's 7.5625 * v^2 is about
        // 0.015625, which fills the gap from 0.984375 to 1.
        const float v = 1.0f - 0.95454544f;
        EXPECT_FLOAT_EQ(tween::Bounce().easeOut(1.0f, 1.0f, 10.0f, 1.0f), 10.0f * (7.5625f * v * v + 0.984375f) + 1.0f);
        EXPECT_NEAR(tween::Bounce().easeOut(1.0f, 1.0f, 10.0f, 1.0f), 11.0f, 1e-5f);
        EXPECT_NEAR(tween::MyTest().easeOut(1.0f, 1.0f, 10.0f, 1.0f), 1.0f + 9.958678f, 1e-5f);
        // MyTest jumps where its arcs meet; Bounce does not.
        const float before = 0.72727275f - 1e-6f;
        // The two times lie just either side of 8/11, where the second arc meets the third. Bounce
        // reaches 1 from both: 7.5625 * 0.181818^2 + 0.75 and 7.5625 * 0.090909^2 + 0.9375.
        const float after = 0.72727275f + 1e-6f;
        EXPECT_NEAR(tween::Bounce().easeOut(before, 0.0f, 1.0f, 1.0f), tween::Bounce().easeOut(after, 0.0f, 1.0f, 1.0f), 1e-4f);
        EXPECT_GT(std::fabs(tween::MyTest().easeOut(before, 0.0f, 1.0f, 1.0f) - tween::MyTest().easeOut(after, 0.0f, 1.0f, 1.0f)), 0.04f);
    }

    TEST(Easing, InteriorValuesFollowTheFormulas)
    {
        // Quarter and three-quarter points, where the in-out forms take each of their branches.
        EXPECT_FLOAT_EQ(tween::Quad().easeInOut(0.25f, 0.0f, 1.0f, 1.0f), 0.125f);
        // The second half mirrors the first: 1 - 2 * 0.25^2 = 0.875.
        EXPECT_FLOAT_EQ(tween::Quad().easeInOut(0.75f, 0.0f, 1.0f, 1.0f), 0.875f);
        EXPECT_FLOAT_EQ(tween::Cubic().easeOut(0.5f, 0.0f, 1.0f, 1.0f), 0.875f);
        EXPECT_FLOAT_EQ(tween::Quart().easeInOut(0.75f, 0.0f, 1.0f, 1.0f), 1.0f - 0.5f * 0.0625f);
        EXPECT_FLOAT_EQ(tween::Quint().easeIn(0.5f, 0.0f, 1.0f, 1.0f), 0.03125f);
        EXPECT_NEAR(tween::Sine().easeInOut(0.5f, 0.0f, 1.0f, 1.0f), 0.5f, 1e-6f);
        // 1 - sqrt(1 - 0.36) = 0.2.
        EXPECT_NEAR(tween::Circ().easeIn(0.6f, 0.0f, 1.0f, 1.0f), 0.2f, 1e-6f);
        // Back is t^2 * ((s + 1) * t - s) with s = 1.70158; at 0.5 the first product is 2.70158 /
        // 2 = 1.35079.
        EXPECT_NEAR(tween::Back().easeIn(0.5f, 0.0f, 1.0f, 1.0f), 0.25f * (1.35079f - 1.70158f), 1e-6f);
        EXPECT_LT(tween::Back().easeIn(0.2f, 0.0f, 1.0f, 1.0f), 0.0f) << "Back pulls back first";
        EXPECT_FLOAT_EQ(tween::linear(0.25f, 1.0f, 4.0f, 1.0f), 2.0f);
        // Asking twice gives the same object, so the curves are shared and not made anew for each
        // call.
        EXPECT_EQ(tween::getTransition(9), tween::getTransition(9));
        EXPECT_NE(dynamic_cast<const tween::Bounce*>(tween::getTransition(9)), nullptr);
        EXPECT_NE(dynamic_cast<const tween::MyTest*>(tween::getTransition(11)), nullptr);
        // 11 is the last curve, so 12 is the first number without one.
        EXPECT_EQ(tween::getTransition(12), nullptr);
    }
}
