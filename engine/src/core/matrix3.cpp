// The 2-D transform matrix: builders and the inverse.
#include "matrix3.h"

#include "mathutil.h"

namespace Engine
{
    // Builds 3x3 matrices for 2-D transforms and inverts them. Points are row vectors with an
    // implied third component of 1, so translation sits in the bottom row. The static builders
    // start from a default matrix and write only the cells that differ from identity, so they need
    // the default to be the identity. Inversion goes through determinant(), and inverse() runs
    // invert() on a copy.
    cMatrix3::cMatrix3(const cVector2& row0, const cVector2& row1, const cVector2& translation)
        : m{{row0.x, row0.y, 0.0f}, {row1.x, row1.y, 0.0f}, {translation.x, translation.y, 1.0f}}
    {
    }

    // With row vectors, a positive angle takes (1, 0) towards negative y: 90 degrees gives (0,
    // -1).
    cMatrix3 cMatrix3::makeRotation(float degrees)
    {
        const float r = degrees * 0.017453292f;
        const float c = floatCos(r);
        const float s = floatSin(r);
        cMatrix3 result;
        result.m[0][0] = c;
        result.m[0][1] = -s;
        result.m[1][0] = s;
        result.m[1][1] = c;
        return result;
    }

    cMatrix3 cMatrix3::makeScaling(float sx, float sy)
    {
        cMatrix3 result;
        result.m[0][0] = sx;
        result.m[1][1] = sy;
        return result;
    }

    cMatrix3 cMatrix3::makeTranslation(float tx, float ty)
    {
        cMatrix3 result;
        result.m[2][0] = tx;
        result.m[2][1] = ty;
        return result;
    }

    float cMatrix3::determinant() const
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
             - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
             + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }

    // The result of invert() is dropped, so a singular matrix comes back as an unchanged copy.
    cMatrix3 cMatrix3::inverse() const
    {
        cMatrix3 result = *this;
        result.invert();
        return result;
    }

    bool cMatrix3::invert()
    {
        const float d = determinant();
        // A singular matrix has no inverse; dividing would fill it with infinities and NaNs.
        if (d == 0.0f)
            return false;
        const float k = 1.0f / d;
        // This refers to m itself, so the whole inverse is built in inv before a cell is
        // overwritten. Scaling by 2 and 4 has determinant 8, and the first cell becomes 4 * 1 / 8
        // = 0.5.
        const auto& a = m;
        const float inv[3][3] = {
            {(a[1][1] * a[2][2] - a[1][2] * a[2][1]) * k, (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k, (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k},
            {(a[1][2] * a[2][0] - a[1][0] * a[2][2]) * k, (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k, (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k},
            {(a[1][0] * a[2][1] - a[1][1] * a[2][0]) * k, (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k, (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = inv[r][c];
        return true;
    }
}
