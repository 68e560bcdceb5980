// The engine's 3-D vector of three floats. Also holds spherical coordinates: azimuth in x,
// radius in y, elevation in z (radians). Lengths use the fast square roots of mathutil.h.
#pragma once

namespace Engine
{
    class cMatrix4;

    class cVector3
    {
    public:
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        constexpr cVector3() = default;
        constexpr cVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

        // The cartesian vector of spherical coordinates (azimuth, radius, elevation); components
        // below 1e-5 in size become 0.
        static cVector3 fromSpherical(const cVector3& spherical);
        // This vector as (azimuth 0..2pi, radius, elevation); (0, 0, 0) for the zero vector.
        cVector3 toSpherical() const;

        // this x b.
        constexpr cVector3 cross(const cVector3& b) const
        {
            return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
        }

        // out = this point transformed by m (translation included).
        void transform(cVector3& out, const cMatrix4& m) const;
        // This point transformed by m, in place; returns itself.
        cVector3& transform(const cMatrix4& m);
        // Multiplies by the upper-left 3x3 of m (no translation); returns itself.
        cVector3& rotate(const cMatrix4& m);

        // The approximate length (fastSqrt).
        float length() const;
        // Scales to about length 1 (fastInvSqrt); a zero vector stays zero.
        void normalize();
        // Scales to the given length; a zero vector stays zero.
        void setLength(float newLength);
        // Shortens by d, down to the zero vector at most; a zero vector stays zero.
        void shorten(float d);

        // Sums, differences and scaling by a number.
        cVector3& operator+=(const cVector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
        cVector3& operator-=(const cVector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
        cVector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    };

    // Sums, differences and scaling by a number, as new vectors.
    constexpr cVector3 operator+(const cVector3& a, const cVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    constexpr cVector3 operator-(const cVector3& a, const cVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    constexpr cVector3 operator*(const cVector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    constexpr cVector3 operator*(float s, const cVector3& v) { return {v.x * s, v.y * s, v.z * s}; }
}
