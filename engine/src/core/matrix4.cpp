// The 4x4 matrix: builders, arithmetic, point transforms, the affine inverse, rotation about
// an axis and look-direction orientation.
#include "matrix4.h"

#include "debug.h"
#include "mathutil.h"

#include <cmath>

namespace Engine
{
    // Builds, combines and inverts 4x4 transforms that act on row vectors: the first three rows
    // are the images of the axes and the last row is the translation. The builders fill a default
    // matrix or pass rows to setFromRows, and the value operators copy the matrix and call their
    // in-place forms. The affine parts treat the last column as 0, 0, 0, 1, neither dividing by w
    // nor reading that column. Products and inverses are computed aside before being stored, so a
    // matrix can be its own source.
    cMatrix4::cMatrix4(float m00, float m01, float m02, float m03,
                       float m10, float m11, float m12, float m13,
                       float m20, float m21, float m22, float m23,
                       float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }

    // ---- Builders ----

    cMatrix4 cMatrix4::makeFromRows(const cVector3& a, const cVector3& b, const cVector3& c, const cVector3& t)
    {
        cMatrix4 result;
        result.setFromRows(a, b, c, t);
        return result;
    }

    cMatrix4 cMatrix4::makeFromBasis(const cVector3& a, const cVector3& b, const cVector3& c)
    {
        return makeFromRows(a, b, c, cVector3());
    }

    cMatrix4 cMatrix4::makeUniformScaling(float s) { return makeScaling(cVector3(s, s, s)); }

    cMatrix4 cMatrix4::makeScaling(const cVector3& v)
    {
        cMatrix4 result;
        result.m[0][0] = v.x;
        result.m[1][1] = v.y;
        result.m[2][2] = v.z;
        return result;
    }

    cMatrix4 cMatrix4::makeTranslation2D(float x, float y) { return makeTranslation(cVector3(x, y, 0.0f)); }

    cMatrix4 cMatrix4::makeTranslation(const cVector3& v)
    {
        cMatrix4 result;
        result.setTranslation(v);
        return result;
    }

    // Goes through a quaternion built from half the negated angle, in radians. About (0, 0, 1) by
    // pi/2, z is -0.707 and w is 0.707, so the first row becomes (0, 1, 0) and transformPoint
    // takes +x to +y. The axis should have unit length.
    cMatrix4 cMatrix4::makeRotation(const cVector3& axis, float angle)
    {
        const float s = floatSin(-angle * 0.5f);
        const float c = floatCos(-angle * 0.5f);
        float x = axis.x * s;
        float y = axis.y * s;
        float z = axis.z * s;
        float w = c;
        // Dividing by the length keeps the result a pure rotation even if axis is not a unit
        // vector, but the angle then differs from the one asked for, because x, y and z have grown
        // or shrunk against w.
        const float len = std::sqrt(w * w + x * x + y * y + z * z);
        x /= len;
        y /= len;
        z /= len;
        w /= len;
        return {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y), 0.0f,
                2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x), 0.0f,
                2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                0.0f, 0.0f, 0.0f, 1.0f};
    }

    // Local +z ends up along forward, with right and upward as the x and y rows. Forward (0, 0, 1)
    // with up (0, 1, 0) gives the identity. The two must not be parallel, since their cross
    // product is then zero and yields no right axis.
    cMatrix4 cMatrix4::makeLookDirection(const cVector3& forward, const cVector3& up)
    {
        cVector3 f = forward;
        f.normalize();
        cVector3 right = up.cross(f);
        right.normalize();
        // The up argument need only lean the right way: this second cross product replaces it with
        // a vector perpendicular to both other axes.
        cVector3 upward = f.cross(right);
        upward.normalize();
        return makeFromBasis(right, upward, f);
    }

    void cMatrix4::setFromRows(const cVector3& a, const cVector3& b, const cVector3& c, const cVector3& t)
    {
        *this = cMatrix4(a.x, a.y, a.z, 0.0f, b.x, b.y, b.z, 0.0f, c.x, c.y, c.z, 0.0f, t.x, t.y, t.z, 1.0f);
    }

    void cMatrix4::setIdentity() { *this = cMatrix4(); }

    // Writes the translation cells alone, so rotation and scale stay as they were.
    void cMatrix4::setTranslation(const cVector3& v)
    {
        m[3][0] = v.x;
        m[3][1] = v.y;
        m[3][2] = v.z;
    }

    float* cMatrix4::row(int i)
    {
        ENGINE_ASSERT(i >= 0 && i < 4);
        // The mask keeps the index inside the array even if execution gets past the assertion: 5
        // would select row 1.
        return m[i & 3];
    }

    const float* cMatrix4::row(int i) const
    {
        ENGINE_ASSERT(i >= 0 && i < 4);
        return m[i & 3];
    }

    // ---- Arithmetic ----

    bool cMatrix4::operator==(const cMatrix4& o) const
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (m[r][c] != o.m[r][c])
                    return false;
        return true;
    }

    cMatrix4 cMatrix4::operator+(const cMatrix4& o) const
    {
        cMatrix4 result = *this;
        return result += o;
    }

    cMatrix4 cMatrix4::operator-(const cMatrix4& o) const
    {
        cMatrix4 result = *this;
        return result -= o;
    }

    cMatrix4& cMatrix4::operator+=(const cMatrix4& o)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] += o.m[r][c];
        return *this;
    }

    cMatrix4& cMatrix4::operator-=(const cMatrix4& o)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m[r][c] -= o.m[r][c];
        return *this;
    }

    cMatrix4 cMatrix4::operator*(float s) const
    {
        cMatrix4 result = *this;
        return result *= s;
    }

    cMatrix4& cMatrix4::operator*=(float s)
    {
        for (auto& r : m)
            for (float& v : r)
                v *= s;
        return *this;
    }

    // Multiplies by the reciprocal, which can round differently from dividing cell by cell. A zero
    // s makes the factor infinite.
    cMatrix4 cMatrix4::operator/(float s) const { return *this * (1.0f / s); }

    cMatrix4& cMatrix4::operator/=(float s) { return *this *= 1.0f / s; }

    // Stores this * rhs. With row vectors, this matrix acts first and rhs second: scaling by 2
    // times a translation by 3 takes x = 1 to 5, while the opposite order takes it to 8.
    void cMatrix4::multiply(cMatrix4& out, const cMatrix4& rhs) const
    {
        // Built aside, so that out may be either operand.
        cMatrix4 result;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                result.m[i][j] = m[i][0] * rhs.m[0][j] + m[i][1] * rhs.m[1][j] + m[i][2] * rhs.m[2][j] + m[i][3] * rhs.m[3][j];
        out = result;
    }

    // Appends rhs, so it acts after the transform already held.
    cMatrix4& cMatrix4::operator*=(const cMatrix4& rhs)
    {
        multiply(*this, rhs);
        return *this;
    }

    void cMatrix4::transformPoint(cVector3& out, const cVector3& p) const
    {
        // The copy lets out and p be the same vector; otherwise the new x would feed into y and z.
        const cVector3 v = p;
        out.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
        out.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
        out.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    }

    // ---- Inverse ----

    float cMatrix4::determinant3() const
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
             - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
             + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }

    // A singular block makes the inversion fail and the copy comes back unchanged, with no sign to
    // the caller. Use invertAffine() where that matters.
    cMatrix4 cMatrix4::inverseAffine() const
    {
        cMatrix4 result = *this;
        result.invertAffine();
        return result;
    }

    // Inverts the 3x3 block through its cofactors, then derives the translation that undoes the
    // old one. On failure it returns false before writing, so this matrix keeps its former value,
    // not that of other.
    bool cMatrix4::setInverseAffineOf(const cMatrix4& other)
    {
        const float d = other.determinant3();
        // A singular block has no inverse; dividing would fill the matrix with infinities and NaNs.
        if (d == 0.0f)
            return false;
        const float k = 1.0f / d;
        const auto& a = other.m;
        const float b[3][3] = {
            {(a[1][1] * a[2][2] - a[1][2] * a[2][1]) * k, -(a[0][1] * a[2][2] - a[2][1] * a[0][2]) * k, (a[1][2] * a[0][1] - a[0][2] * a[1][1]) * k},
            {-(a[2][2] * a[1][0] - a[1][2] * a[2][0]) * k, (a[2][2] * a[0][0] - a[2][0] * a[0][2]) * k, -(a[1][2] * a[0][0] - a[1][0] * a[0][2]) * k},
            {(a[2][1] * a[1][0] - a[2][0] * a[1][1]) * k, -(a[2][1] * a[0][0] - a[2][0] * a[0][1]) * k, (a[0][0] * a[1][1] - a[1][0] * a[0][1]) * k},
        };
        // Saved because the last loop overwrites row 3 cell by cell and, when other is this
        // matrix, would read cells it had already changed.
        const float tx = a[3][0];
        const float ty = a[3][1];
        const float tz = a[3][2];
        // Written last: other may be this matrix.
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                m[r][c] = b[r][c];
            m[r][3] = 0.0f;
        }
        // The old translation is carried through the inverse block and negated. For scale 2 and
        // translation 6 the block holds 0.5 and this gives -3, so x = 1, which had moved to 8,
        // returns to 8 * 0.5 - 3 = 1.
        for (int c = 0; c < 3; ++c)
            m[3][c] = -(tx * b[0][c] + ty * b[1][c] + tz * b[2][c]);
        m[3][3] = 1.0f;
        return true;
    }

    bool cMatrix4::invertAffine() { return setInverseAffineOf(*this); }

    // ---- Scale ----

    cVector3 cMatrix4::getScale() const
    {
        return {cVector3(m[0][0], m[0][1], m[0][2]).length(),
                cVector3(m[1][0], m[1][1], m[1][2]).length(),
                cVector3(m[2][0], m[2][1], m[2][2]).length()};
    }

    // Sets the length of each axis row instead of multiplying it, so a former scale is replaced,
    // not compounded. Translation is left alone.
    void cMatrix4::setScale(const cVector3& v)
    {
        const float lengths[3] = {v.x, v.y, v.z};
        for (int r = 0; r < 3; ++r)
        {
            cVector3 axis(m[r][0], m[r][1], m[r][2]);
            axis.setLength(lengths[r]);
            m[r][0] = axis.x;
            m[r][1] = axis.y;
            m[r][2] = axis.z;
        }
    }
}
