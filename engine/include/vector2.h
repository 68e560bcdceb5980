// The engine's 2-D point or direction of two floats. Screen coordinates: x grows to the right,
// y downwards.
#pragma once

namespace Engine
{
    class cRect;
    class cMatrix3;

    // A point of two ints (sprite positions, sizes).
    struct sIntPoint2
    {
        int x = 0;
        int y = 0;
    };

    class cVector2
    {
    public:
        float x = 0.0f;
        float y = 0.0f;

        constexpr cVector2() = default;
        constexpr cVector2(float px, float py) : x(px), y(py) {}
        // The integer point converted to floats.
        explicit constexpr cVector2(const sIntPoint2& p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}

        // A random point of the rectangle (edges included), without reseeding.
        static cVector2 randomInRect(const cRect& rect);
        // A random unit vector; a seed above 0 reseeds the shared generator first.
        static cVector2 randomDirection(int seed = 0);

        // This point transformed by the matrix.
        cVector2 transformed(const cMatrix3& m) const;
        // Replaces this point by its transform; returns itself.
        cVector2& transform(const cMatrix3& m);

        // atan2(y, x) in radians (0 for the zero vector).
        float getAngle() const;
        // The unsigned angle to other, 0..pi; 0 when either vector has zero length.
        float getAngle(const cVector2& other) const;

        // sqrt(x² + y²).
        float length() const;
        // Moves each component by t of the way toward target; returns itself.
        cVector2& lerp(const cVector2& target, float t);
        // Scales to length 1; a zero vector stays unchanged.
        void normalize();
        // Turns by the angle in degrees (counter-clockwise on screen for positive angles); returns itself.
        cVector2& rotate(float degrees);
        // Scales to the given length; a zero vector stays unchanged.
        void setLength(float newLength);

        // Component-wise products and quotients.
        cVector2& operator*=(const cVector2& o) { x *= o.x; y *= o.y; return *this; }
        cVector2& operator/=(const cVector2& o) { x /= o.x; y /= o.y; return *this; }

        // Sums, differences and scaling by a number.
        cVector2& operator+=(const cVector2& o) { x += o.x; y += o.y; return *this; }
        cVector2& operator-=(const cVector2& o) { x -= o.x; y -= o.y; return *this; }
        cVector2& operator*=(float s) { x *= s; y *= s; return *this; }
    };

    // Sums, differences and scaling by a number, as new vectors.
    constexpr cVector2 operator+(const cVector2& a, const cVector2& b) { return {a.x + b.x, a.y + b.y}; }
    constexpr cVector2 operator-(const cVector2& a, const cVector2& b) { return {a.x - b.x, a.y - b.y}; }
    constexpr cVector2 operator*(const cVector2& v, float s) { return {v.x * s, v.y * s}; }
    constexpr cVector2 operator*(float s, const cVector2& v) { return {v.x * s, v.y * s}; }
}
