// The 3-D vector: transforms, approximate lengths and spherical coordinates.
#include "vector3.h"

#include "mathutil.h"
#include "matrix4.h"

namespace Engine
{
    namespace
    {
        // Trigonometric rounding leaves a small residue where the exact result is 0. The limit is
        // absolute, so a radius under 1e-5 comes out as the zero vector.
        float dropTiny(float v) { return floatAbs(v) < 1e-5f ? 0.0f : v; }
    }

    cVector3 cVector3::fromSpherical(const cVector3& spherical)
    {
        // The packing is azimuth in x, radius in y, elevation in z, the same as toSpherical
        // returns. (0, 2, 0) gives (2, 0, 0).
        const float azimuth = spherical.x;
        const float radius = spherical.y;
        const float elevation = spherical.z;
        const float cosEl = floatCos(elevation);
        return {dropTiny(floatCos(azimuth) * radius * cosEl),
                dropTiny(floatSin(elevation) * radius),
                dropTiny(floatSin(azimuth) * radius * cosEl)};
    }

    cVector3 cVector3::toSpherical() const
    {
        const float r = length();
        // Leaves before the division by r below.
        if (r == 0.0f)
            return {};
        const float elevation = floatAsin(y / r);
        float azimuth = (x == 0.0f && z == 0.0f) ? 1.0f : floatAcos(x / fastSqrt(x * x + z * z));
        // The arc cosine covers half a circle, so the other half is mirrored: (0, 0, -1) gives a
        // quarter turn, then three quarters. (1, 0, 0) would give a full turn and is folded to 0.
        if (z <= 0.0f)
        {
            azimuth = kTwoPi - azimuth;
            if (azimuth == kTwoPi)
                azimuth = 0.0f;
        }
        return {azimuth, r, elevation};
    }

    void cVector3::transform(cVector3& out, const cMatrix4& m) const { m.transformPoint(out, *this); }

    cVector3& cVector3::transform(const cMatrix4& m)
    {
        m.transformPoint(*this, *this);
        return *this;
    }

    cVector3& cVector3::rotate(const cMatrix4& m)
    {
        // The copy keeps the old x and y for the later rows. Row 3 of the matrix is not read, so
        // no translation is applied.
        const cVector3 v = *this;
        x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0];
        y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1];
        z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2];
        return *this;
    }

    float cVector3::length() const { return fastSqrt(x * x + y * y + z * z); }

    void cVector3::normalize() { *this *= fastInvSqrt(x * x + y * y + z * z); }

    // A vector so short that its squared length underflows counts as zero here too.
    void cVector3::setLength(float newLength)
    {
        const float len = length();
        // Written as a negation so that a NaN length leaves the vector alone too.
        if (!(len > 0.0f))
            return;
        *this *= newLength / len;
    }

    void cVector3::shorten(float d)
    {
        const float len = length();
        if (!(len > 0.0f))
            return;
        const float rest = len - d;
        // Shortening past the origin stops at zero instead of flipping the direction. Length 5
        // less 2 scales by 3/5.
        if (rest < 0.0f)
            *this = {};
        else
            *this *= rest / len;
    }
}
