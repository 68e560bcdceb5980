// Vector normalisation and rotation, and the quaternion's conversions.
#include "ember/embervector.h"

#include "ember/embermatrix.h"
#include "ember/emberrect.h"

namespace EmberParticles
{
    namespace
    {
        // Vectors of this length or shorter are left as they are by the Normalize methods, which
        // avoids dividing by zero; callers cannot count on length 1 afterwards.
        constexpr float kMinNormalLength = 1e-05f;
    }

    void CVector2::Normalize()
    {
        const float length = Length();
        if (length > kMinNormalLength)
            *this = *this * (1.0f / length);
    }

    void CVector2::Rotate(float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        // Both results are computed before Set stores them, so y still uses the old x. A quarter
        // turn takes (1, 0) to (0, 1).
        Set(x * c - y * s, y * c + x * s);
    }

    CPoint CVector2::ToPoint() const
    {
        // Halves round upwards for negative values too: 2.5 gives 3 and -2.5 gives -2.
        return {static_cast<int32_t>(std::floor(x + 0.5f)), static_cast<int32_t>(std::floor(y + 0.5f))};
    }

    void CVector3::Normalize()
    {
        const float length = Length();
        if (length > kMinNormalLength)
            *this = *this * (1.0f / length);
    }

    void CVector4::Normalize()
    {
        const float length = Length();
        if (length > kMinNormalLength)
            *this = *this * (1.0f / length);
    }

    CVector4 CVector4::Min(const CVector4& o) const
    {
        return {std::fmin(x, o.x), std::fmin(y, o.y), std::fmin(z, o.z), std::fmin(w, o.w)};
    }

    CVector4 CVector4::Max(const CVector4& o) const
    {
        return {std::fmax(x, o.x), std::fmax(y, o.y), std::fmax(z, o.z), std::fmax(w, o.w)};
    }

    // The axis must have length 1 for the result to be a unit quaternion. Half a turn about z
    // gives w = 0 and z = 1.
    void CQuaternion::FromAngleAxis(const CAngleAxis& rotation)
    {
        const float half = rotation.angle * 0.5f;
        const float s = std::sin(half);
        Set(std::cos(half), rotation.x * s, rotation.y * s, rotation.z * s);
    }

    CAngleAxis CQuaternion::ToAngleAxis() const
    {
        const float halfAngle = std::acos(w);
        const float s = std::sin(halfAngle);
        // Near no rotation the axis cannot be recovered, so the default is returned. The negated
        // test also catches the NaN that acos gives for w beyond 1 or -1.
        if (!(std::fabs(s) > 0.0001f))
            return {};
        return {2.0f * halfAngle, x / s, y / s, z / s};
    }

    // Expects a unit quaternion; the last column is 0, so there is no translation.
    CMatrix34 CQuaternion::ToMatrix() const
    {
        CMatrix34 r;
        r.Set(1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * w * z, 2 * x * z + 2 * w * y, 0,
              2 * x * y + 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * w * x, 0,
              2 * x * z - 2 * w * y, 2 * y * z + 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0);
        return r;
    }

    CMatrix34 CQuaternion::ToMatrixTransposed() const
    {
        CMatrix34 r = ToMatrix();
        r.Transpose();
        return r;
    }
}
