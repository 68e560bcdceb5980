// The engine's 4x4 float matrix: row-major m[row][column], row vectors multiplied on the left
// (v' = v x M), translation in the last row. Builders: static make...() functions return a new
// matrix; set...() members overwrite this one.
#pragma once

#include "vector3.h"

namespace Engine
{
    class cMatrix4
    {
    public:
        float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

        // The identity.
        cMatrix4() = default;
        // The sixteen values row after row.
        cMatrix4(float m00, float m01, float m02, float m03,
                 float m10, float m11, float m12, float m13,
                 float m20, float m21, float m22, float m23,
                 float m30, float m31, float m32, float m33);

        // Rows (a, 0), (b, 0), (c, 0), (t, 1).
        static cMatrix4 makeFromRows(const cVector3& a, const cVector3& b, const cVector3& c, const cVector3& t);
        // Rows (a, 0), (b, 0), (c, 0), (0, 0, 0, 1).
        static cMatrix4 makeFromBasis(const cVector3& a, const cVector3& b, const cVector3& c);
        // Diagonal (s, s, s, 1).
        static cMatrix4 makeUniformScaling(float s);
        // Diagonal (v.x, v.y, v.z, 1).
        static cMatrix4 makeScaling(const cVector3& v);
        // The identity with last row (x, y, 0, 1).
        static cMatrix4 makeTranslation2D(float x, float y);
        // The identity with last row (v, 1).
        static cMatrix4 makeTranslation(const cVector3& v);
        // Rotation about the axis by the angle in radians; an axis not of unit length changes
        // the angle.
        static cMatrix4 makeRotation(const cVector3& axis, float angle);
        // Rows right, up, forward (normalised) from a forward and an up direction.
        static cMatrix4 makeLookDirection(const cVector3& forward, const cVector3& up);

        // The setter form of makeFromRows.
        void setFromRows(const cVector3& a, const cVector3& b, const cVector3& c, const cVector3& t);
        // Becomes the identity.
        void setIdentity();
        // Sets the translation row's x, y, z; nothing else changes.
        void setTranslation(const cVector3& v);

        // The four floats of row i (0..3).
        float* row(int i);
        const float* row(int i) const;

        // Exact comparison of all sixteen elements.
        bool operator==(const cMatrix4& o) const;
        // The negation of operator==.
        bool operator!=(const cMatrix4& o) const { return !(*this == o); }

        // Element-wise sums and differences.
        cMatrix4 operator+(const cMatrix4& o) const;
        cMatrix4 operator-(const cMatrix4& o) const;
        cMatrix4& operator+=(const cMatrix4& o);
        cMatrix4& operator-=(const cMatrix4& o);
        // Every element times the number (divided: times 1 / number).
        cMatrix4 operator*(float s) const;
        cMatrix4& operator*=(float s);
        cMatrix4 operator/(float s) const;
        cMatrix4& operator/=(float s);

        // out = this x rhs (this applied first); out may be this or rhs.
        void multiply(cMatrix4& out, const cMatrix4& rhs) const;
        // this = this x rhs.
        cMatrix4& operator*=(const cMatrix4& rhs);

        // out = (p, 1) x this, first three components; out may be p.
        void transformPoint(cVector3& out, const cVector3& p) const;

        // The determinant of the upper-left 3x3.
        float determinant3() const;
        // The inverse of this affine matrix; a copy of this one when determinant3() is 0.
        cMatrix4 inverseAffine() const;
        // Becomes the affine inverse of other; false, leaving this unchanged, when other is singular.
        bool setInverseAffineOf(const cMatrix4& other);
        // Inverts this affine matrix in place; false, leaving it unchanged, when singular.
        bool invertAffine();

        // The lengths of rows 0, 1 and 2 over x, y, z (fastSqrt).
        cVector3 getScale() const;
        // Rescales rows 0, 1 and 2 (x, y, z) to the lengths v.x, v.y, v.z; a zero row stays zero.
        void setScale(const cVector3& v);
    };
}
