// The engine's maths functions: float wrappers of the C library, fast approximations, random
// numbers over the shared generator (random.h) and a few 2-D geometry tests. Angles are radians.
#pragma once

namespace Engine
{
    constexpr float kPi = 3.1415927f;
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kTwoPi = 6.2831855f;

    // A point of the geometry functions.
    struct sPoint2
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    // The four control points of one cubic B-spline segment.
    struct sSplineControls
    {
        sPoint2 points[4];
    };

    // ---- Wrappers: the C library's double functions, rounded to float ----

    // The result of the C library function of the same name; never fails.
    float floatCeil(float x);
    float floatFloor(float x);
    float floatAbs(float x);
    float floatSin(float x);
    float floatCos(float x);
    float floatTan(float x);
    float floatExp(float x);
    // Natural logarithm.
    float floatLog(float x);
    float floatAtan(float x);
    float floatAtan2(float y, float x);
    float floatPow(float base, float exponent);
    // Arc cosine without clamping: NaN outside -1..1.
    float floatAcosRaw(float x);

    // Arc cosine, clamped: pi at or below -1, 0 at or above 1.
    float floatAcos(float x);
    // Arc sine, clamped: -pi/2 at or below -1, pi/2 at or above 1.
    float floatAsin(float x);

    // ---- Small functions ----

    // (int)x: truncated toward zero. NaN gives 0; values past the int range give its nearest end
    // (converting a float outside the int range is undefined). Inline: the drawing calls it for
    // every quad and unit.
    inline int truncateToInt(float x)
    {
        if (x != x)
            return 0;
        if (x >= 2147483648.0f)
            return 2147483647;
        if (x <= -2147483648.0f)
            return -2147483647 - 1;
        return static_cast<int>(x);
    }
    // (int)(x + 0.5) truncated: halves round up when x >= 0, toward zero when x < 0.
    // NaN gives 0; values past the int range give its nearest end.
    inline int roundToInt(float x) { return truncateToInt(x + 0.5f); }

    // The largest finite float.
    constexpr float floatMax() { return 3.4028235e38f; }

    // (b - a) * t + a.
    constexpr float lerp(float a, float b, float t) { return (b - a) * t + a; }
    // x * x * (3 - 2x).
    constexpr float smoothStep(float x) { return x * x * (3.0f - 2.0f * x); }
    constexpr float square(float x) { return x * x; }
    // (1 - x) squared.
    constexpr float squareOfComplement(float x) { return (1.0f - x) * (1.0f - x); }

    // -1, 0 or 1.
    constexpr int signOfInt(int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); }
    // -1, 0 or 1 (NaN gives 0).
    constexpr float signOf(float x) { return x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : 0.0f); }

    // a without the flag b: a - b when they share a set bit, else a unchanged.
    constexpr int clearBits(int a, int b)
    {
        return (a & b) ? static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)) : a;
    }
    // a with the flag b: a unchanged when they share a set bit, else a | b.
    constexpr int setBits(int a, int b) { return (a & b) ? a : (a | b); }

    // a * d - b * c.
    constexpr float determinant2(float a, float b, float c, float d) { return a * d - b * c; }
    // (q - p) x (r - p): positive when p, q, r turn counter-clockwise in a y-up frame.
    constexpr float signedArea2(const sPoint2& p, const sPoint2& q, const sPoint2& r)
    {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    }

    // ---- Random numbers: a seed above 0 reseeds the shared generator first, 0 keeps it ----

    // The next raw number, 0 to 32767.
    int getRandom(int seed = 0);
    // An int from min up to max - 1; min itself (drawing nothing) when max does not exceed min.
    int randomInt(int min, int max, int seed = 0);
    // A float from min to max, both included (the seed is truncated to an int).
    float randomFloat(float min, float max, float seed = 0.0f);
    // A float from 0 to 1.
    float randomUnit(float seed = 0.0f);
    // A float from -1 to 1.
    float randomSigned(float seed = 0.0f);

    // ---- Fast square roots (bit tricks; meant for x > 0) ----

    // About 1/sqrt(x), within a few per cent: one refinement step.
    float fastInvSqrt(float x);
    // About 1/sqrt(x), two refinement steps.
    float invSqrtPrecise(float x);
    // About sqrt(x), through invSqrtPrecise; exactly 0 for 0.
    float fastSqrt(float x);

    // ---- Polynomial approximations (radians; the arc functions take -1..1) ----

    float sinApprox(float x);
    float sinApproxPrecise(float x);
    float cosApprox(float x);
    float cosApproxPrecise(float x);
    float tanApprox(float x);
    float tanApproxPrecise(float x);
    float atanApprox(float x);
    float atanApproxPrecise(float x);
    // Arc cosine; negative x is mirrored (pi - acosApprox(-x)), the polynomial holds on 0..1.
    float acosApprox(float x);
    // pi/2 - acosApprox(x).
    float asinApprox(float x);

    // ---- Geometry ----

    // Whether the segment a-b crosses the circle's border. out gets the chord's middle when both
    // crossings lie on the segment, else the one that does; false (out untouched) when none
    // does, and for a segment of zero length.
    bool segmentCircleHit(const sPoint2& centre, float radius, const sPoint2& a, const sPoint2& b, sPoint2& out);

    // Whether segments a-b and c-d cross; out gets the crossing. False (out untouched) for
    // segments on one side of the other's line, collinear or nearly parallel ones.
    bool segmentIntersection(const sPoint2& a, const sPoint2& b, const sPoint2& c, const sPoint2& d, sPoint2& out);

    // The point at t (0..1) of the uniform cubic B-spline segment of the four controls.
    sPoint2 bSplinePoint(const sSplineControls& controls, float t);
    sPoint2 bSplinePointOf(const sPoint2& p0, const sPoint2& p1, const sPoint2& p2, const sPoint2& p3, float t);
    // The four controls' weights at t, times 6 (the point is their weighted sum divided by 6).
    void bSplineWeights(float t, float weights[4]);
}
