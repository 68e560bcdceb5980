// The 3x3 float matrix of 2-D transforms: row-major, points are rows multiplied on the left,
// translation in the third row.
#pragma once

#include "vector2.h"

namespace Engine
{
    class cMatrix3
    {
    public:
        // m[row][column]; x' = m[0][0] x + m[1][0] y + m[2][0], y' = m[0][1] x + m[1][1] y + m[2][1].
        float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

        // The identity.
        cMatrix3() = default;
        // Rows (row0, 0), (row1, 0), (translation, 1).
        cMatrix3(const cVector2& row0, const cVector2& row1, const cVector2& translation);

        // Rotation by an angle in degrees (counter-clockwise on a y-down screen).
        static cMatrix3 makeRotation(float degrees);
        // Scaling by sx and sy.
        static cMatrix3 makeScaling(float sx, float sy);
        // The identity moved by (tx, ty).
        static cMatrix3 makeTranslation(float tx, float ty);

        // The determinant.
        float determinant() const;
        // The inverse; a copy of this matrix when its determinant is 0.
        cMatrix3 inverse() const;
        // Inverts in place; false, leaving the matrix unchanged, when its determinant is 0.
        bool invert();
    };
}
