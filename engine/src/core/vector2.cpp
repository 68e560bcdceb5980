// The 2-D vector: random construction, transforms, angles and lengths.
#include "vector2.h"

#include "mathutil.h"
#include "matrix3.h"
#include "rect.h"

#include <cmath>

namespace Engine
{
    // Gives 2-D vectors random construction, matrix transforms, angles and length changes. Angles
    // are returned in radians, whereas rotate() takes degrees, builds a cMatrix3 and hands it to
    // transform(). Methods returning a reference change the vector in place and can be chained;
    // transformed() leaves it alone.
    cVector2 cVector2::randomInRect(const cRect& rect)
    {
        const float px = randomFloat(rect.left, rect.right);
        const float py = randomFloat(rect.top, rect.bottom);
        return {px, py};
    }

    cVector2 cVector2::randomDirection(int seed)
    {
        const float t = randomUnit(static_cast<float>(seed)) * kTwoPi;
        return {floatCos(t), floatSin(t)};
    }

    // Treats the vector as a row with a third component of 1, so the matrix translation is added
    // in: it suits points, while a pure direction would be shifted too.
    cVector2 cVector2::transformed(const cMatrix3& m) const
    {
        return {m.m[0][0] * x + m.m[1][0] * y + m.m[2][0], m.m[0][1] * x + m.m[1][1] * y + m.m[2][1]};
    }

    cVector2& cVector2::transform(const cMatrix3& m)
    {
        *this = transformed(m);
        return *this;
    }

    float cVector2::getAngle() const { return floatAtan2(y, x); }

    // The angle has no sign and lies between 0 and pi. A zero vector has no direction, so it gives
    // 0.
    float cVector2::getAngle(const cVector2& other) const
    {
        const float own = length();
        const float theirs = other.length();
        if (own == 0.0f || theirs == 0.0f)
            return 0.0f;
        // Rounding can push the dot of two parallel unit vectors just past 1, where the raw
        // arc cosine is NaN; the clamped one gives 0 (or pi).
        return floatAcos((x / own) * (other.x / theirs) + (y / own) * (other.y / theirs));
    }

    float cVector2::length() const { return std::sqrt(x * x + y * y); }

    cVector2& cVector2::lerp(const cVector2& target, float t)
    {
        // The qualifier is needed because the member of the same name hides the free function.
        x = Engine::lerp(x, target.x, t);
        y = Engine::lerp(y, target.y, t);
        return *this;
    }

    void cVector2::normalize()
    {
        const float len = length();
        if (len == 0.0f)
            return;
        const float inv = 1.0f / len;
        x *= inv;
        y *= inv;
    }

    // Turns (1, 0) by 90 degrees into (0, -1), following the signs in makeRotation.
    cVector2& cVector2::rotate(float degrees) { return transform(cMatrix3::makeRotation(degrees)); }

    // Scales both components by one factor: (3, 4) set to 10 doubles to (6, 8). A zero vector
    // stays zero whatever length is asked for, and a negative length reverses the direction.
    void cVector2::setLength(float newLength)
    {
        if (x == 0.0f && y == 0.0f)
            return;
        const float factor = newLength / length();
        x *= factor;
        y *= factor;
    }
}
