// The engine's maths functions: C library wrappers, random numbers over the shared generator,
// bit-trick square roots, polynomial approximations and the 2-D geometry tests.
#include "mathutil.h"

#include "random.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Engine
{
    namespace
    {
        // Float seeds are truncated to an int; huge ones are held at the int range's end.
        void reseedFromFloat(float seed)
        {
            // Zero, negative and NaN seeds leave the generator's sequence running. 2147483648 is
            // the first float past the int range, so the cast only sees values it can hold. A seed
            // such as 0.5 passes the test and reseeds with 0.
            if (seed > 0.0f)
                srand15(seed >= 2147483648.0f ? static_cast<unsigned>(INT_MAX) : static_cast<unsigned>(static_cast<int>(seed)));
        }

        float drawFloat() { return static_cast<float>(rand15()); }

        // The first guess of the inverse square root: the magic constant minus the bits, halved.
        uint32_t guessBits(float x) { return 0xBE800000u - std::bit_cast<uint32_t>(x); }
    }

    // ---- Wrappers ----

    float floatCeil(float x) { return static_cast<float>(std::ceil(static_cast<double>(x))); }
    float floatFloor(float x) { return static_cast<float>(std::floor(static_cast<double>(x))); }
    float floatAbs(float x) { return static_cast<float>(std::fabs(static_cast<double>(x))); }
    float floatSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
    float floatCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
    float floatTan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
    float floatExp(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
    float floatLog(float x) { return static_cast<float>(std::log(static_cast<double>(x))); }
    float floatAtan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
    float floatAtan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
    float floatPow(float base, float exponent) { return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent))); }
    float floatAcosRaw(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }

    // Rounding can push a cosine slightly past 1 or -1, where std::acos gives NaN; such input is
    // held at the end of the range instead. A NaN input fails both tests and stays NaN.
    float floatAcos(float x)
    {
        if (x <= -1.0f)
            return kPi;
        if (x >= 1.0f)
            return 0.0f;
        return floatAcosRaw(x);
    }

    float floatAsin(float x)
    {
        if (x <= -1.0f)
            return -kHalfPi;
        if (x >= 1.0f)
            return kHalfPi;
        return static_cast<float>(std::asin(static_cast<double>(x)));
    }

    // ---- Random numbers ----

    int getRandom(int seed)
    {
        // Only a positive seed restarts the sequence; 0 or less draws the next number from it.
        if (seed > 0)
            srand15(static_cast<unsigned>(seed));
        return rand15();
    }

    int randomInt(int min, int max, int seed)
    {
        if (seed > 0)
            srand15(static_cast<unsigned>(seed));
        // An empty range (callers pass counts that may be 0) would divide by zero.
        if (max <= min)
            return min;
        // The difference is taken in 64 bits because it can exceed an int, as with -2000000000 and
        // 2000000000. The remainder stays below span, so max itself is never returned: 5 and 8
        // give 5, 6 or 7.
        const long long span = static_cast<long long>(max) - min;
        return static_cast<int>(min + rand15() % span);
    }

    float randomFloat(float min, float max, float seed)
    {
        reseedFromFloat(seed);
        // A draw of 0 gives min and a draw of kRandomMax gives max, so unlike randomInt the upper
        // end is not excluded by the formula.
        return min + drawFloat() * (max - min) / static_cast<float>(kRandomMax);
    }

    float randomUnit(float seed)
    {
        reseedFromFloat(seed);
        return drawFloat() / static_cast<float>(kRandomMax);
    }

    float randomSigned(float seed)
    {
        reseedFromFloat(seed);
        // Stretches the draw to 0..2 and shifts it down: 0 gives -1 and kRandomMax gives 1.
        return drawFloat() * 2.0f / static_cast<float>(kRandomMax) - 1.0f;
    }

    // ---- Fast square roots ----

    float fastInvSqrt(float x)
    {
        // Halving the bits halves the exponent, and subtracting them negates it, which gives a
        // rough 1/sqrt(x). For x = 4 the bits are 0x40800000, the difference is 0x7E000000, and
        // half of that is 0x3F000000, or 0.5. The next line refines the guess once; here it stays
        // at 0.5 * (1.47 - 0.47) = 0.5. x must be positive.
        const float y0 = std::bit_cast<float>(guessBits(x) >> 1);
        return y0 * (1.47f - 0.47f * x * y0 * y0);
    }

    float invSqrtPrecise(float x)
    {
        // The signed shift keeps the sign bit for small x; the absolute value below undoes it.
        const float y0 = std::bit_cast<float>(static_cast<uint32_t>(static_cast<int32_t>(guessBits(x)) >> 1));
        // The first refinement is the one fastInvSqrt makes; the return line adds a Newton step.
        // For x = 0.25 the shifted guess is -2, and the absolute value turns it into the right
        // answer, 2.
        const float y1 = std::fabs(y0 * (1.47f - 0.47f * x * y0 * y0));
        // x first: for x = 0 the guess squared overflows, and inf * 0 would give NaN.
        return (3.0f - x * y1 * y1) * y1 * 0.5f;
    }

    // Uses sqrt(x) = x * (1 / sqrt(x)), so 4 gives 4 * 0.5 = 2. For x = 0 the inverse is large but
    // finite, so the product is 0. x must not be negative.
    float fastSqrt(float x) { return x * invSqrtPrecise(x); }

    // ---- Polynomial approximations ----

    float sinApprox(float x)
    {
        // The polynomial is nested in x squared, and the outer factor x keeps it odd. The angle is
        // in radians and is not wrapped: at pi/2 the result is about 1, but at pi it is about 0.32
        // instead of 0. Callers must reduce larger angles first.
        const float x2 = x * x;
        return x * (1.0f + x2 * (-0.16605f + x2 * 0.00761f));
    }

    float sinApproxPrecise(float x)
    {
        // The same nesting as sinApprox with terms up to the eleventh power, again without
        // wrapping the angle.
        const float x2 = x * x;
        return x * (1.0f + x2 * (-0.16666667f + x2 * (0.0083333319f + x2 * (-0.00019840900f + x2 * (0.0000027526000f + x2 * -0.000000023900000f)))));
    }

    float cosApprox(float x)
    {
        // Only even powers occur, so x and -x give the same result. It falls from 1 at 0 to about
        // 0 at pi/2; larger angles are not wrapped.
        const float x2 = x * x;
        return 1.0f + x2 * (-0.4967f + x2 * 0.03705f);
    }

    float cosApproxPrecise(float x)
    {
        const float x2 = x * x;
        return 1.0f + x2 * (-0.5f + x2 * (0.041666642f + x2 * (-0.0013888397f + x2 * (0.000024760900f + x2 * -0.00000026050000f))));
    }

    float tanApprox(float x)
    {
        // Gives about 1 at pi/4. A polynomial has no pole, so near pi/2 it stays finite (about
        // 4.75) while the tangent grows without bound.
        const float x2 = x * x;
        return x * (1.0f + x2 * (0.31755f + x2 * 0.2033f));
    }

    float tanApproxPrecise(float x)
    {
        const float x2 = x * x;
        return x * (1.0f + x2 * (0.33333141f + x2 * (0.13339239f + x2 * (0.053374060f + x2 * (0.024565089f + x2 * (0.0029005250f + x2 * 0.0095168091f))))));
    }

    float atanApprox(float x)
    {
        // Fits -1..1 only: x = 1 gives about 0.7854, which is pi/4, but x = 2 gives about 4.9
        // instead of 1.107. Larger inputs need atan(x) = pi/2 - atan(1/x) first.
        const float x2 = x * x;
        return x * (0.99986601f + x2 * (-0.33029950f + x2 * (0.18014100f + x2 * (-0.085133001f + x2 * 0.020835100f))));
    }

    float atanApproxPrecise(float x)
    {
        const float x2 = x * x;
        return x * (1.0f + x2 * (-0.33333147f + x2 * (0.19993551f + x2 * (-0.14208899f + x2 * (0.10656264f + x2 * (-0.075289637f + x2 * (0.042909615f + x2 * (-0.016165737f + x2 * 0.0028662258f))))))));
    }

    float acosApprox(float x)
    {
        // The polynomial only fits 0..1 (at -1 it gives 2.65, not pi); acos(-x) = pi - acos(x).
        if (x < 0.0f)
            return kPi - acosApprox(-x);
        // The square root supplies the steep slope near x = 1, which a polynomial alone follows
        // badly. x = 1 gives exactly 0 and x = 0 gives 1.5707288, close to pi/2. Input past 1 or
        // -1 would hand fastSqrt a negative number, and unlike floatAcos nothing is clamped here.
        const float s = fastSqrt(1.0f - x);
        return s * (1.5707288f + x * (-0.21211439f + x * (0.074261002f + x * -0.018729299f)));
    }

    float asinApprox(float x) { return kHalfPi - acosApprox(x); }

    // ---- Geometry ----

    bool segmentCircleHit(const sPoint2& centre, float radius, const sPoint2& a, const sPoint2& b, sPoint2& out)
    {
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        const float length = std::sqrt(ex * ex + ey * ey);
        // A segment of no length has no direction to divide out. The negated test also turns away
        // a NaN length.
        if (!(length > 0.0f))
            return false;
        const float dx = ex / length;
        const float dy = ey / length;
        const float mx = a.x - centre.x;
        const float my = a.y - centre.y;
        // With a direction of length 1 the quadratic's leading coefficient is 1, so its roots are
        // distances from a along the segment and can be compared with length directly.
        const float bq = 2.0f * (mx * dx + my * dy);
        const float cq = mx * mx + my * my - radius * radius;
        const float discriminant = bq * bq - 4.0f * cq;
        if (discriminant < 0.0f)
            return false;
        const float s = fastSqrt(discriminant);
        const float farCrossing = (s - bq) * 0.5f;
        const float nearCrossing = (-bq - s) * 0.5f;
        const bool farOn = farCrossing >= 0.0f && farCrossing <= length;
        const bool nearOn = nearCrossing >= 0.0f && nearCrossing <= length;
        // Only crossings of the outline count, so a segment lying wholly inside the circle is no
        // hit.
        if (!farOn && !nearOn)
            return false;
        // Two crossings give their midpoint, one gives the crossing itself. For a unit circle at
        // the origin and a segment from (-2,0) to (2,0) the crossings are at 3 and 1, so t = 2 and
        // out is (0,0). If the segment ends at (0,0), only the crossing at 1 lies on it and out is
        // (-1,0).
        const float t = (farOn && nearOn) ? (farCrossing + nearCrossing) * 0.5f : (farOn ? farCrossing : nearCrossing);
        out.x = a.x + dx * t;
        out.y = a.y + dy * t;
        return true;
    }

    bool segmentIntersection(const sPoint2& a, const sPoint2& b, const sPoint2& c, const sPoint2& d, sPoint2& out)
    {
        auto side = [](const sPoint2& p, const sPoint2& q, const sPoint2& r) { return signOf(signedArea2(p, q, r)); };
        // The segments can only cross if each one's ends have different signs against the other's
        // line; out is left alone when they do not.
        if (side(a, b, c) == side(a, b, d))
            return false;
        if (side(c, d, a) == side(c, d, b))
            return false;
        // Each line is written as (a.y - b.y) * x + (b.x - a.x) * y = j, the second with k, and
        // the pair is solved by determinants. A den near 0 means nearly parallel lines and is
        // refused before the division. For (0,0)-(2,2) and (0,2)-(2,0), den = -8, j = 0 and k = 4,
        // which gives (1,1).
        const float den = (d.x - c.x) * (a.y - b.y) - (c.y - d.y) * (b.x - a.x);
        if (std::fabs(den) < 0.00001f)
            return false;
        const float j = a.y * (b.x - a.x) + a.x * (a.y - b.y);
        const float k = c.x * (c.y - d.y) + c.y * (d.x - c.x);
        out.x = (j * (d.x - c.x) - k * (b.x - a.x)) / den;
        out.y = (k * (a.y - b.y) - j * (c.y - d.y)) / den;
        return true;
    }

    // The weights are left six times too large and add up to 6, so a caller must divide by 6 as
    // bSplinePointOf does. t = 0 gives 1, 4, 1, 0 and t = 1 gives 0, 1, 4, 1.
    void bSplineWeights(float t, float weights[4])
    {
        const float t2 = t * t;
        const float t3 = t2 * t;
        weights[0] = 1.0f - 3.0f * t + 3.0f * t2 - t3;
        weights[1] = 3.0f * t3 - 6.0f * t2 + 4.0f;
        weights[2] = -3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f;
        weights[3] = t3;
    }

    // For t in 0..1 the curve runs from near p1 to near p2 and in general passes through neither.
    // Moving on by one control point joins smoothly, since t = 1 here weighs the same points as t
    // = 0 there.
    sPoint2 bSplinePointOf(const sPoint2& p0, const sPoint2& p1, const sPoint2& p2, const sPoint2& p3, float t)
    {
        float w[4];
        bSplineWeights(t, w);
        return {(w[0] * p0.x + w[1] * p1.x + w[2] * p2.x + w[3] * p3.x) / 6.0f,
                (w[0] * p0.y + w[1] * p1.y + w[2] * p2.y + w[3] * p3.y) / 6.0f};
    }

    sPoint2 bSplinePoint(const sSplineControls& controls, float t)
    {
        const sPoint2* p = controls.points;
        return bSplinePointOf(p[0], p[1], p[2], p[3], t);
    }
}
