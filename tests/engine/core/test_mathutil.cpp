// The maths functions: wrappers and clamped arcs, small functions, random numbers over the
// shared generator, fast square roots, polynomial approximations and the 2-D geometry tests.
#include "mathutil.h"
#include "random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace Engine;

namespace
{
    // A tolerance of 0 demands exact equality, which the geometry tests use to show that an output
    // point was left untouched.
    void expectPoint(const sPoint2& p, float x, float y, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(p.x, x, tolerance);
        EXPECT_NEAR(p.y, y, tolerance);
    }
}

TEST(MathWrappers, ArgumentOrderAndClampedArcs)
{
    // Swapped arguments would give 0 here, and 9 instead of 8 in the power below.
    EXPECT_NEAR(floatAtan2(1.0f, 0.0f), kHalfPi, 1e-6f);  // (y, x)
    EXPECT_FLOAT_EQ(floatPow(2.0f, 3.0f), 8.0f);           // (base, exponent)
    EXPECT_NEAR(floatLog(std::exp(1.0f)), 1.0f, 1e-6f);
    // Negative input tells these two apart from plain truncation: -1.5 goes up to -1 and down to
    // -2.
    EXPECT_FLOAT_EQ(floatCeil(-1.5f), -1.0f);
    EXPECT_FLOAT_EQ(floatFloor(-1.5f), -2.0f);
    // The raw version does not clamp, so an argument just past 1 through rounding gives NaN. The
    // clamped versions below exist for such input.
    EXPECT_TRUE(std::isnan(floatAcosRaw(1.2f)));

    struct sCase
    {
        float x, acos, asin;
    };
    // Arguments beyond the ends count as the nearest end: 1.2 behaves as 1 and -3 as -1. The arcs
    // of 0.5 are a third and a sixth of pi.
    const sCase cases[] = {
        {1.2f, 0.0f, kHalfPi}, {1.0f, 0.0f, kHalfPi}, {-1.0f, kPi, -kHalfPi},
        {-3.0f, kPi, -kHalfPi}, {0.5f, 1.0471976f, 0.5235988f}, {0.0f, kHalfPi, 0.0f},
    };
    for (const sCase& c : cases)
    {
        EXPECT_NEAR(floatAcos(c.x), c.acos, 1e-6f) << c.x;
        EXPECT_NEAR(floatAsin(c.x), c.asin, 1e-6f) << c.x;
    }
    EXPECT_EQ(floatAcos(1.2f), 0.0f);
    EXPECT_EQ(floatAsin(-3.0f), -kHalfPi);
}

TEST(MathSmallFunctions, RoundToIntTruncatesAfterAddingAHalf)
{
    struct sCase
    {
        float x;
        int expected;
    };
    // The half is added for negative numbers too, so this is not rounding to nearest: -1.6 + 0.5 =
    // -1.1 truncates to -1, and -2.5 becomes -2. Values too large for an int stop at its ends and
    // NaN gives 0, because casting them directly is undefined in C++.
    const sCase cases[] = {
        {2.5f, 3}, {-2.5f, -2}, {2.49f, 2}, {0.0f, 0}, {-0.7f, 0}, {-1.6f, -1},
        {1e20f, INT_MAX}, {-1e20f, INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(roundToInt(c.x), c.expected) << c.x;
}

TEST(MathSmallFunctions, TruncateToIntHoldsOutOfRangeValuesAtTheEnds)
{
    struct sCase
    {
        float x;
        int expected;
    };
    // INT_MAX has no exact float, and 2147483648.0f is the nearest one, already one too large. A
    // test for "greater than INT_MAX" done in floats would let it through to the cast, so this row
    // guards that boundary. The negative end, -2147483648, does fit an int.
    const sCase cases[] = {
        {2.9f, 2}, {-2.9f, -2}, {0.0f, 0}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {2147483648.0f, INT_MAX},
        {-2147483648.0f, INT_MIN}, {std::numeric_limits<float>::infinity(), INT_MAX},
        {-std::numeric_limits<float>::infinity(), INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(truncateToInt(c.x), c.expected) << c.x;
}

TEST(MathSmallFunctions, Formulas)
{
    EXPECT_FLOAT_EQ(floatMax(), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(lerp(2.0f, 6.0f, 0.25f), 3.0f);
    // 3t² - 2t³ at 0.25 is 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(smoothStep(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smoothStep(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(square(-3.0f), 9.0f);
    // (1 - 0.25) squared.
    EXPECT_FLOAT_EQ(squareOfComplement(0.25f), 0.5625f);
    EXPECT_EQ(signOfInt(-7), -1);
    EXPECT_EQ(signOfInt(0), 0);
    EXPECT_EQ(signOfInt(9), 1);
    EXPECT_EQ(signOf(-0.1f), -1.0f);
    EXPECT_EQ(signOf(0.0f), 0.0f);
    EXPECT_EQ(signOf(2.0f), 1.0f);
    // 1 * 4 - 2 * 3, with the arguments read row by row.
    EXPECT_FLOAT_EQ(determinant2(1.0f, 2.0f, 3.0f, 4.0f), -2.0f);
    EXPECT_GT(signedArea2({0, 0}, {1, 0}, {0, 1}), 0.0f);  // counter-clockwise, y up
    EXPECT_LT(signedArea2({0, 0}, {0, 1}, {1, 0}), 0.0f);
    // The result is twice the triangle's area: legs of 2 and 3 give 6, not 3. The sign carries the
    // winding, so swapping two corners flips it.
    EXPECT_FLOAT_EQ(signedArea2({1, 1}, {3, 1}, {1, 4}), 6.0f);
}

TEST(MathSmallFunctions, FlagBits)
{
    EXPECT_EQ(clearBits(0b110, 0b010), 0b100);
    // Clearing by exclusive-or would pass the line above but switch the flag on here.
    EXPECT_EQ(clearBits(0b100, 0b010), 0b100);  // flag not set: unchanged
    EXPECT_EQ(setBits(0b100, 0b010), 0b110);
    EXPECT_EQ(setBits(0b110, 0b010), 0b110);    // flag already set: unchanged
}

TEST(MathRandom, RandomIntStaysInItsHalfOpenRange)
{
    srand15(1234);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(randomInt(3, 4), 3);

    // The range -1 to 2 holds the values -1, 0 and 1, and v + 1 maps them to the indices 0 to 2.
    // All must turn up, which also covers a negative minimum.
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 500; ++i)
    {
        const int v = randomInt(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen[v + 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(MathRandom, EmptyRangeGivesMinWithoutDrawing)
{
    // Callers pass counts that may be 0; the modulo by zero must not happen.
    srand15(77);
    // The first number of seed 77 is noted, then the seed is set again. If either empty range drew
    // a number, the final rand15() would return the second one instead.
    const int first = rand15();
    srand15(77);
    EXPECT_EQ(randomInt(0, 0), 0);
    // A maximum below the minimum counts as empty too.
    EXPECT_EQ(randomInt(5, 2), 5);
    EXPECT_EQ(rand15(), first);
}

TEST(MathRandom, FormulasOverTheSharedGenerator)
{
    // Each function against the raw number that the same seed gives.
    srand15(99);
    const float r = static_cast<float>(rand15());
    struct sCase
    {
        const char* name;
        float value, expected;
    };
    // The trailing 99 reseeds the generator in each call, so each one draws r again whatever ran
    // before it. The float functions divide by 32767, the largest raw number, so their upper end
    // can be reached. randomInt takes the remainder by the width 10, so 20 cannot.
    const sCase cases[] = {
        {"randomFloat", randomFloat(2.0f, 4.0f, 99.0f), 2.0f + r * 2.0f / 32767.0f},
        {"randomUnit", randomUnit(99.0f), r / 32767.0f},
        {"randomSigned", randomSigned(99.0f), r * 2.0f / 32767.0f - 1.0f},
        {"getRandom", static_cast<float>(getRandom(99)), r},
        {"randomInt", static_cast<float>(randomInt(10, 20, 99)), 10.0f + static_cast<float>(static_cast<int>(r) % 10)},
    };
    for (const sCase& c : cases)
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.name;

    // A seed of 0 keeps the sequence going.
    srand15(5);
    const int a = rand15();
    const int b = rand15();
    srand15(5);
    // The explicit 0 and the default argument both continue the sequence, giving its first and
    // second numbers. Were 0 taken as a seed, a would not be followed by b.
    EXPECT_EQ(getRandom(0), a);
    EXPECT_EQ(getRandom(), b);
}

TEST(MathRandom, FloatRangesHoldAndSeedsRepeat)
{
    srand15(3);
    for (int i = 0; i < 1000; ++i)
    {
        const float f = randomFloat(-2.0f, 5.0f);
        ASSERT_GE(f, -2.0f);
        // Float ranges include their upper end, unlike randomInt.
        ASSERT_LE(f, 5.0f);
        const float u = randomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        const float s = randomSigned();
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
    }
    // Each side reseeds with the same value, so the order in which the two arguments are evaluated
    // does not matter.
    EXPECT_EQ(randomFloat(0.0f, 100.0f, 42.0f), randomFloat(0.0f, 100.0f, 42.0f));
    EXPECT_EQ(randomSigned(8.0f), randomSigned(8.0f));
    // The seed is truncated: 8.9 reseeds like 8.
    EXPECT_EQ(randomUnit(8.9f), randomUnit(8.0f));
}

TEST(MathFastSqrt, AccuracyOverAWideRange)
{
    // Multiplying by 1.07 spaces the samples evenly by ratio, so about 440 steps cover thirteen
    // powers of ten with small and large numbers tested alike.
    for (float x = 1e-6f; x < 1e7f; x *= 1.07f)
    {
        const double exact = std::sqrt(static_cast<double>(x));
        // Multiplying by the exact root turns the error into a relative one: the quick version may
        // be off by one per cent, the precise one by a hundredth of that.
        ASSERT_NEAR(fastInvSqrt(x) * exact, 1.0, 0.01) << x;
        ASSERT_NEAR(invSqrtPrecise(x) * exact, 1.0, 1e-4) << x;
        ASSERT_NEAR(fastSqrt(x) / exact, 1.0, 1e-4) << x;
    }
    EXPECT_FLOAT_EQ(fastSqrt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(fastSqrt(4.0f), 2.0f);
}

TEST(MathFastSqrt, ZeroGivesZeroNotNaN)
{
    EXPECT_EQ(fastSqrt(0.0f), 0.0f);
    // A root computed as x times the inverse root would be 0 times infinity, which is NaN, if this
    // were not finite.
    EXPECT_TRUE(std::isfinite(fastInvSqrt(0.0f)));
    EXPECT_EQ(0.0f * fastInvSqrt(0.0f), 0.0f);
}

TEST(MathApproximations, CloseToTheLibraryOnTheirRanges)
{
    struct sCase
    {
        const char* name;
        float (*approx)(float);
        // This pointer type selects the double overload of std::sin and the others, which keeps
        // the reference values more exact than the float results under test.
        double (*exact)(double);
        float from, to, tolerance;
    };
    // Each tolerance is the accuracy promised on that range only. The tangent rows stop just short
    // of a quarter of pi.
    const sCase cases[] = {
        {"sinApprox", sinApprox, std::sin, -kHalfPi, kHalfPi, 3e-4f},
        {"sinApproxPrecise", sinApproxPrecise, std::sin, -kHalfPi, kHalfPi, 1e-6f},
        {"cosApprox", cosApprox, std::cos, -kHalfPi, kHalfPi, 2e-3f},
        {"cosApproxPrecise", cosApproxPrecise, std::cos, -kHalfPi, kHalfPi, 1e-6f},
        {"tanApprox", tanApprox, std::tan, -0.785f, 0.785f, 1.5e-3f},
        {"tanApproxPrecise", tanApproxPrecise, std::tan, -0.785f, 0.785f, 1e-6f},
        {"atanApprox", atanApprox, std::atan, -1.0f, 1.0f, 2e-5f},
        {"atanApproxPrecise", atanApproxPrecise, std::atan, -1.0f, 1.0f, 1e-6f},
        {"acosApprox", acosApprox, std::acos, -1.0f, 1.0f, 2e-4f},
        {"asinApprox", asinApprox, std::asin, -1.0f, 1.0f, 2e-4f},
    };
    for (const sCase& c : cases)
        for (float x = c.from; x <= c.to; x += 0.01f)
            ASSERT_NEAR(c.approx(x), c.exact(x), c.tolerance) << c.name << " at " << x;

    // The low-order formulas' own values, which a changed coefficient would move.
    EXPECT_NEAR(sinApprox(1.0f), 1.0f - 0.16605f + 0.00761f, 1e-6f);
    // At x = 1 all powers of x are 1, so the polynomial is the plain sum of its coefficients, here
    // 0.54035.
    EXPECT_NEAR(cosApprox(1.0f), 1.0f - 0.4967f + 0.03705f, 1e-6f);
    // The true tangent of 1 is about 1.557 and the formula gives 1.52085, since 1 lies outside the
    // range tested above. This pins the coefficients, not the accuracy.
    EXPECT_NEAR(tanApprox(1.0f), 1.0f + 0.31755f + 0.2033f, 1e-6f);
    EXPECT_NEAR(acosApprox(-1.0f), kPi, 1e-4f);
    EXPECT_EQ(acosApprox(1.0f), 0.0f);
}

TEST(MathGeometry, SegmentCircleHit)
{
    const sPoint2 centre{0.0f, 0.0f};
    struct sCase
    {
        const char* name;
        sPoint2 a, b;
        bool hit;
        sPoint2 expected;
    };
    // A hit needs the segment to meet the circle's edge, so one wholly inside misses. With two
    // crossings the result is their midpoint: at y = 3 a radius of 5 is crossed at x = -4 and x =
    // 4, giving (0, 3). The zero-length row must not divide by its length.
    const sCase cases[] = {
        {"from inside to outside: the exit", {0, 0}, {10, 0}, true, {5, 0}},
        {"from outside to inside: the entry", {-10, 0}, {0, 0}, true, {-5, 0}},
        {"through: the chord's middle", {-10, 3}, {10, 3}, true, {0, 3}},
        {"tangent: the touching point", {-10, 5}, {10, 5}, true, {0, 5}},
        {"ends before the circle", {-10, 0}, {-6, 0}, false, {}},
        {"passes beside", {-10, 6}, {10, 6}, false, {}},
        {"wholly inside", {-1, 0}, {1, 0}, false, {}},
        {"zero length", {1, 1}, {1, 1}, false, {}},
    };
    for (const sCase& c : cases)
    {
        // The 99s mark the point as unwritten. On a miss they must survive exactly, so callers can
        // keep an earlier value in it.
        sPoint2 out{99.0f, 99.0f};
        EXPECT_EQ(segmentCircleHit(centre, 5.0f, c.a, c.b, out), c.hit) << c.name;
        if (c.hit)
            expectPoint(out, c.expected.x, c.expected.y, 1e-3f);
        else
            expectPoint(out, 99.0f, 99.0f, 0.0f);
    }
}

TEST(MathGeometry, SegmentIntersection)
{
    struct sCase
    {
        const char* name;
        sPoint2 a, b, c, d;
        bool hit;
        sPoint2 expected;
    };
    // Both segments include their ends, so a touch at (1, 0) counts. Collinear segments share a
    // stretch instead of one point and are reported as a miss. In the last row the lines cross at
    // (2, 0), but the first segment ends at x = 1.
    const sCase cases[] = {
        {"square's diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"slanted crossing", {1, 1}, {5, 3}, {2, 4}, {4, 0}, true, {3, 2}},
        {"end touching the other", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true, {1, 0}},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
        {"too short to reach", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},
    };
    for (const sCase& c : cases)
    {
        sPoint2 out{99.0f, 99.0f};
        EXPECT_EQ(segmentIntersection(c.a, c.b, c.c, c.d, out), c.hit) << c.name;
        if (c.hit)
            expectPoint(out, c.expected.x, c.expected.y);
        else
            expectPoint(out, 99.0f, 99.0f, 0.0f);
    }
}

TEST(MathGeometry, BSplinePoint)
{
    const sSplineControls controls{{{0, 1}, {3, 5}, {6, -2}, {9, 4}}};
    const sPoint2* p = controls.points;
    // The curve does not pass through its control points. At t = 0 the first three weigh 1, 4 and
    // 1 sixths, so y is (1 + 20 - 2) / 6.
    expectPoint(bSplinePoint(controls, 0.0f), (p[0].x + 4 * p[1].x + p[2].x) / 6, (p[0].y + 4 * p[1].y + p[2].y) / 6);
    // The same weights moved on by one point. A piece therefore ends where the next one begins
    // when the controls shift by one, which keeps a chain of pieces joined.
    expectPoint(bSplinePoint(controls, 1.0f), (p[1].x + 4 * p[2].x + p[3].x) / 6, (p[1].y + 4 * p[2].y + p[3].y) / 6);
    // Evenly spaced x: the spline reproduces the straight line, x = 3 + 3t.
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f})
        EXPECT_NEAR(bSplinePoint(controls, t).x, 3.0f + 3.0f * t, 1e-5f) << t;
    const sPoint2 separate = bSplinePointOf(p[0], p[1], p[2], p[3], 0.3f);
    // Both forms must agree to the last bit, hence the tolerance of 0.
    expectPoint(separate, bSplinePoint(controls, 0.3f).x, bSplinePoint(controls, 0.3f).y, 0.0f);
}
