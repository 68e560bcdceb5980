// Matrix arithmetic. Every type is R rows of C floats; C = R + 1 marks the affine types, whose
// implied last row is (0 ... 0 1). The shared forms below work on any of them.
#include "ember/embermatrix.h"

#include "debug.h"

#include <cmath>
#include <cstring>

namespace EmberParticles
{
    namespace
    {
        // Compared with the absolute determinant, so it also limits small scales: a uniform 3D
        // scale of 0.02 has determinant 0.000008 and counts as singular.
        constexpr float kMinDeterminant = 1e-05f;

        template <int R, int C>
        constexpr bool kAffine = C == R + 1;

        template <int R, int C>
        void Identity(float (&m)[R][C])
        {
            for (int i = 0; i < R; ++i)
                for (int j = 0; j < C; ++j)
                    m[i][j] = i == j ? 1.0f : 0.0f;
        }

        // Computes a * b, where b acts on a point first. out must be a different array from a and
        // b, since both are still read while it is filled.
        template <int R, int C>
        void Multiply(const float (&a)[R][C], const float (&b)[R][C], float (&out)[R][C])
        {
            for (int i = 0; i < R; ++i)
                for (int j = 0; j < C; ++j)
                {
                    float sum = 0.0f;
                    // The implied last row of b adds a's own translation to the last column only.
                    // If a scales by 2 and moves by 3, and b moves by 5, the result moves by 3 + 2
                    // * 5 = 13. For square types column R doesn't exist, so the branch must be
                    // left out at compile time.
                    if constexpr (kAffine<R, C>)
                        sum = j == R ? a[i][R] : 0.0f;
                    for (int k = 0; k < R; ++k)
                        sum += a[i][k] * b[k][j];
                    out[i][j] = sum;
                }
        }

        // Treats p as a column vector and, for affine types, adds the translation. out must not
        // overlap p, because every row reads all of p.
        template <int R, int C>
        void Transform(const float (&m)[R][C], const float* p, float* out)
        {
            for (int i = 0; i < R; ++i)
            {
                float sum = 0.0f;
                if constexpr (kAffine<R, C>)
                    sum = m[i][R];
                for (int k = 0; k < R; ++k)
                    sum += m[i][k] * p[k];
                out[i] = sum;
            }
        }

        // Swaps only within the R x R part, so an affine translation stays where it is. Starting j
        // at i + 1 visits each pair once; a full loop would swap everything back.
        template <int R, int C>
        void Transpose(float (&m)[R][C])
        {
            for (int i = 0; i < R; ++i)
                for (int j = i + 1; j < R; ++j)
                {
                    const float t = m[i][j];
                    m[i][j] = m[j][i];
                    m[j][i] = t;
                }
        }

        // Same as multiplying by a scaling matrix on the left. In affine types the translation is
        // in the row too, so it is scaled as well.
        template <int R, int C>
        void ScaleRows(float (&m)[R][C], const float (&f)[R])
        {
            for (int i = 0; i < R; ++i)
                for (int j = 0; j < C; ++j)
                    m[i][j] *= f[i];
        }

        // Same as scaling the point before the matrix is applied. Affine types take one more
        // factor, which scales the translation column.
        template <int R, int C>
        void ScaleCols(float (&m)[R][C], const float (&f)[C])
        {
            for (int i = 0; i < R; ++i)
                for (int j = 0; j < C; ++j)
                    m[i][j] *= f[j];
        }

        // The inverse of the linear part (2x2 or 3x3) into out; false when it is singular.
        template <int R, int C>
        bool InvertLinear(const float (&m)[R][C], float (&out)[R][C])
        {
            if constexpr (R == 2)
            {
                const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
                // Written as a negated >= so that a NaN determinant fails the test as well.
                if (!(std::fabs(det) >= kMinDeterminant))
                    return false;
                out[0][0] = m[1][1] / det, out[0][1] = -m[0][1] / det;
                out[1][0] = -m[1][0] / det, out[1][1] = m[0][0] / det;
            }
            else
            {
                // The adjugate (transposed cofactors) over the determinant.
                float cof[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                    {
                        // Taking the next two indices cyclically builds the cofactor's sign in.
                        // For i = 0, j = 1 it gives m[1][2] * m[2][0] - m[1][0] * m[2][2], already
                        // the negated minor, so no alternating sign is needed.
                        const int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
                        cof[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
                    }
                // Expands along the first row, reusing the cofactors computed above.
                const float det = m[0][0] * cof[0][0] + m[0][1] * cof[0][1] + m[0][2] * cof[0][2];
                if (!(std::fabs(det) >= kMinDeterminant))
                    return false;
                // Only the first three columns are written; for affine types Inverse fills in the
                // fourth.
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        out[i][j] = cof[j][i] / det;
            }
            return true;
        }

        // A singular matrix comes back unchanged, with no other sign of failure, so a caller that
        // must know has to test the determinant itself.
        template <class M, int R, int C>
        M Inverse(const M& source, const float (&m)[R][C])
        {
            M result;
            if (!InvertLinear(m, result.m))
                return source;
            // From y = A x + t follows x = A' y - A' t, with A' the inverse of A, so the new
            // translation is the old one put through the inverted linear part and negated. Scale 2
            // with translation 6 becomes scale 0.5 with translation -3.
            if constexpr (kAffine<R, C>)
            {
                float t[R], moved[R];
                for (int i = 0; i < R; ++i)
                    t[i] = m[i][R];
                for (int i = 0; i < R; ++i)
                {
                    moved[i] = 0;
                    for (int k = 0; k < R; ++k)
                        moved[i] += result.m[i][k] * t[k];
                    result.m[i][R] = -moved[i];
                }
            }
            return result;
        }

        // An index check whose report names the range as the callers spell it.
        int CheckIndex(int index, int last, const char* expression)
        {
            if (index >= 0 && index <= last)
                return index;
            ::Engine::reportAssertion(expression, __FILE__, __LINE__);
            // When the report returns, the index is clamped so that the caller still reads inside
            // the array: with last = 2, -1 becomes 0 and 5 becomes 2.
            return index < 0 ? 0 : last;
        }

        // Rotations about X, Y and Z in the upper 3x3 part of an identity matrix.
        template <class M>
        M Rotation3(int axis, float angle)
        {
            M r;
            Identity(r.m);
            const float c = std::cos(angle), s = std::sin(angle);
            // The pair (a, b) follows the axis cyclically: X gives (1, 2), Y gives (2, 0), Z gives
            // (0, 1). The order matters, as swapping a and b would reverse the direction of the
            // turn.
            const int a = axis == 0 ? 1 : axis == 1 ? 2 : 0;
            const int b = axis == 0 ? 2 : axis == 1 ? 0 : 1;
            // Rows/columns (a, b) hold [[c, -s], [s, c]]; about Y this gives [[c, 0, s], ..., [-s, 0, c]].
            r.m[a][a] = c, r.m[a][b] = -s;
            r.m[b][a] = s, r.m[b][b] = c;
            return r;
        }

        // The matrix a rotation mix-in belongs to.
        template <class M, class Mixin>
        M& Self(Mixin* mixin)
        {
            return static_cast<M&>(*mixin);
        }

        // Turns column vectors from +x towards +y: a quarter turn takes (1, 0) to (0, 1). Identity
        // has already cleared the translation of the affine type.
        template <class M>
        M Rotation2(float angle)
        {
            M r;
            Identity(r.m);
            const float c = std::cos(angle), s = std::sin(angle);
            r.m[0][0] = c, r.m[0][1] = -s;
            r.m[1][0] = s, r.m[1][1] = c;
            return r;
        }
    }

    // ---- Shared forms ----

    template <class M, int R, int C>
    void TMatrix<M, R, C>::Identity()
    {
        // The namespace must be spelled out here and in the methods below, because the member of
        // the same name hides the free function.
        EmberParticles::Identity(m);
    }

    // The product applies o first and this matrix second. It is built in a local, so a matrix can
    // be assigned its own product, as the Rotate methods do.
    template <class M, int R, int C>
    M TMatrix<M, R, C>::operator*(const M& o) const
    {
        M r;
        Multiply(m, o.m, r.m);
        return r;
    }

    // The vector is copied to and from plain float arrays, since the shared form indexes its
    // components. The size check guarantees that it holds exactly R floats' worth of bytes, so
    // both copies stay in bounds.
    template <class M, int R, int C>
    typename TMatrix<M, R, C>::Vector TMatrix<M, R, C>::Transform(const Vector& p) const
    {
        static_assert(sizeof(Vector) == R * sizeof(float));
        float in[R], out[R];
        std::memcpy(in, &p, sizeof(in));
        EmberParticles::Transform(m, in, out);
        Vector r;
        std::memcpy(&r, out, sizeof(out));
        return r;
    }

    // Returns a copy of this matrix if its linear part is singular.
    template <class M, int R, int C>
    M TMatrix<M, R, C>::Inverse() const
    {
        return EmberParticles::Inverse(Self(), m);
    }

    template <class M, int R, int C>
    void TMatrix<M, R, C>::Transpose()
    {
        EmberParticles::Transpose(m);
    }

    template <class M>
    M TRotations3<M>::RotationX(float angle) { return Rotation3<M>(0, angle); }
    template <class M>
    M TRotations3<M>::RotationY(float angle) { return Rotation3<M>(1, angle); }
    template <class M>
    M TRotations3<M>::RotationZ(float angle) { return Rotation3<M>(2, angle); }
    // The Rotate forms multiply on the right: the turn acts on a point before the existing
    // transform, and the translation of a CMatrix34 stays as it was.
    template <class M>
    void TRotations3<M>::RotateX(float angle) { Self<M>(this) = Self<M>(this) * RotationX(angle); }
    template <class M>
    void TRotations3<M>::RotateY(float angle) { Self<M>(this) = Self<M>(this) * RotationY(angle); }
    template <class M>
    void TRotations3<M>::RotateZ(float angle) { Self<M>(this) = Self<M>(this) * RotationZ(angle); }
    // The PreRotate forms multiply on the left: the turn acts after the existing transform, so the
    // translation of a CMatrix34 is turned along with the axes.
    template <class M>
    void TRotations3<M>::PreRotateX(float angle) { Self<M>(this) = RotationX(angle) * Self<M>(this); }
    template <class M>
    void TRotations3<M>::PreRotateY(float angle) { Self<M>(this) = RotationY(angle) * Self<M>(this); }
    template <class M>
    void TRotations3<M>::PreRotateZ(float angle) { Self<M>(this) = RotationZ(angle) * Self<M>(this); }

    template <class M>
    M TRotation2<M>::Rotation(float angle) { return Rotation2<M>(angle); }
    // Multiplies on the right like the 3D Rotate forms, leaving the translation of a CMatrix23
    // alone.
    template <class M>
    void TRotation2<M>::Rotate(float angle) { Self<M>(this) = Self<M>(this) * Rotation(angle); }

    // The template bodies are defined in this source file, so other sources can link only to the
    // instances listed here. A new matrix type needs its own lines.
    template struct TMatrix<CMatrix22, 2, 2>;
    template struct TMatrix<CMatrix23, 2, 3>;
    template struct TMatrix<CMatrix33, 3, 3>;
    template struct TMatrix<CMatrix34, 3, 4>;
    template struct TRotation2<CMatrix22>;
    template struct TRotation2<CMatrix23>;
    template struct TRotations3<CMatrix33>;
    template struct TRotations3<CMatrix34>;
    // The sizes show that the base classes add no bytes: a CMatrix34 is exactly 12 floats.
    static_assert(sizeof(CMatrix22) == 16 && sizeof(CMatrix23) == 24 && sizeof(CMatrix33) == 36 && sizeof(CMatrix34) == 48);
    static_assert(std::is_standard_layout_v<CMatrix34> && std::is_trivially_copyable_v<CMatrix34>);

    // ---- CMatrix22 ----

    void CMatrix22::Set(float m00, float m01, float m10, float m11)
    {
        m[0][0] = m00, m[0][1] = m01, m[1][0] = m10, m[1][1] = m11;
    }
    CMatrix22 CMatrix22::Scaling(float sx, float sy)
    {
        CMatrix22 r;
        r.Set(sx, 0, 0, sy);
        return r;
    }
    // An index out of range is reported and clamped by CheckIndex, as in all the row and column
    // accessors below.
    CVector2 CMatrix22::GetRow(int Row) const
    {
        const int i = CheckIndex(Row, 1, "Row>=0 && Row<=1");
        return {m[i][0], m[i][1]};
    }
    CVector2 CMatrix22::GetCol(int Col) const
    {
        const int j = CheckIndex(Col, 1, "Col>=0 && Col<=1");
        return {m[0][j], m[1][j]};
    }
    void CMatrix22::ScaleRows(float sx, float sy) { EmberParticles::ScaleRows(m, {sx, sy}); }
    void CMatrix22::ScaleCols(float sx, float sy) { EmberParticles::ScaleCols(m, {sx, sy}); }
    CMatrix23 CMatrix22::ToMatrix23() const
    {
        CMatrix23 r;
        r.Set(m[0][0], m[0][1], 0, m[1][0], m[1][1], 0);
        return r;
    }

    // ---- CMatrix23 ----

    void CMatrix23::Set(float m00, float m01, float m02, float m10, float m11, float m12)
    {
        m[0][0] = m00, m[0][1] = m01, m[0][2] = m02, m[1][0] = m10, m[1][1] = m11, m[1][2] = m12;
    }
    CMatrix23 CMatrix23::Scaling(float sx, float sy)
    {
        CMatrix23 r;
        r.Set(sx, 0, 0, 0, sy, 0);
        return r;
    }
    // Maps left to 0 and right to width, and top and bottom likewise to 0 and height. With left
    // 10, right 30 and width 100, sx is 5 and the offset -50, so x = 30 lands on 150 - 50 = 100.
    // The rectangle must have a nonzero width and height, since both are divisors.
    CMatrix23 CMatrix23::RectMapping(float left, float top, float right, float bottom, float width, float height)
    {
        CMatrix23 r;
        const float sx = width / (right - left), sy = height / (bottom - top);
        r.Set(sx, 0, -left * sx, 0, sy, -top * sy);
        return r;
    }
    // Returns only the linear part of the row; the translation is read with GetCol(2).
    CVector2 CMatrix23::GetRow(int Row) const
    {
        const int i = CheckIndex(Row, 1, "Row>=0 && Row<=1");
        return {m[i][0], m[i][1]};
    }
    CVector2 CMatrix23::GetCol(int Col) const
    {
        const int j = CheckIndex(Col, 2, "Col>=0 && Col<=2");
        return {m[0][j], m[1][j]};
    }
    void CMatrix23::ScaleRows(float sx, float sy) { EmberParticles::ScaleRows(m, {sx, sy}); }
    void CMatrix23::ScaleCols(float sx, float sy, float st) { EmberParticles::ScaleCols(m, {sx, sy, st}); }
    // Adds to the translation directly, so v is measured in the space the matrix maps to.
    void CMatrix23::Translate(const CVector2& v) { m[0][2] += v.x, m[1][2] += v.y; }
    // Here v is measured in the space before the matrix, so it goes through the linear part first.
    // This equals multiplying on the right by a translation of -v: with scale 2 and v = (3, 0) the
    // translation changes by -6.
    void CMatrix23::TranslateBack(const CVector2& v)
    {
        const CVector2 moved = ToMatrix22().Transform(v);
        m[0][2] -= moved.x, m[1][2] -= moved.y;
    }
    CMatrix22 CMatrix23::ToMatrix22() const
    {
        CMatrix22 r;
        r.Set(m[0][0], m[0][1], m[1][0], m[1][1]);
        return r;
    }
    // The translation moves from column 2 to column 3, and the new third row and column are those
    // of the identity, so z passes through unchanged.
    CMatrix34 CMatrix23::ToMatrix34() const
    {
        CMatrix34 r;
        r.Set(m[0][0], m[0][1], 0, m[0][2], m[1][0], m[1][1], 0, m[1][2], 0, 0, 1, 0);
        return r;
    }

    // ---- CMatrix33 ----

    void CMatrix33::Set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    {
        m[0][0] = m00, m[0][1] = m01, m[0][2] = m02;
        m[1][0] = m10, m[1][1] = m11, m[1][2] = m12;
        m[2][0] = m20, m[2][1] = m21, m[2][2] = m22;
    }
    CMatrix33 CMatrix33::Scaling(float sx, float sy, float sz)
    {
        CMatrix33 r;
        r.Set(sx, 0, 0, 0, sy, 0, 0, 0, sz);
        return r;
    }
    CVector3 CMatrix33::GetRow(int Row) const
    {
        const int i = CheckIndex(Row, 2, "Row>=0 && Row<=2");
        return {m[i][0], m[i][1], m[i][2]};
    }
    CVector3 CMatrix33::GetCol(int Col) const
    {
        const int j = CheckIndex(Col, 2, "Col>=0 && Col<=2");
        return {m[0][j], m[1][j], m[2][j]};
    }
    void CMatrix33::ScaleRows(float sx, float sy, float sz) { EmberParticles::ScaleRows(m, {sx, sy, sz}); }
    void CMatrix33::ScaleCols(float sx, float sy, float sz) { EmberParticles::ScaleCols(m, {sx, sy, sz}); }
    CMatrix34 CMatrix33::ToMatrix34() const
    {
        CMatrix34 r;
        r.Set(m[0][0], m[0][1], m[0][2], 0, m[1][0], m[1][1], m[1][2], 0, m[2][0], m[2][1], m[2][2], 0);
        return r;
    }

    // ---- CMatrix34 ----

    void CMatrix34::Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                        float m20, float m21, float m22, float m23)
    {
        m[0][0] = m00, m[0][1] = m01, m[0][2] = m02, m[0][3] = m03;
        m[1][0] = m10, m[1][1] = m11, m[1][2] = m12, m[1][3] = m13;
        m[2][0] = m20, m[2][1] = m21, m[2][2] = m22, m[2][3] = m23;
    }
    CMatrix34 CMatrix34::Scaling(float sx, float sy, float sz)
    {
        CMatrix34 r;
        r.Set(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0);
        return r;
    }
    // Leaves out the translation component, which GetCol(3) returns with the others.
    CVector3 CMatrix34::GetRow(int Row) const
    {
        const int i = CheckIndex(Row, 2, "Row>=0 && Row<=2");
        return {m[i][0], m[i][1], m[i][2]};
    }
    // Writes three components only; the row's translation in m[i][3] is kept.
    void CMatrix34::SetRow(int Row, const CVector3& v)
    {
        const int i = CheckIndex(Row, 2, "Row >= 0 && Row <= 2");
        m[i][0] = v.x, m[i][1] = v.y, m[i][2] = v.z;
    }
    CVector3 CMatrix34::GetCol(int Col) const
    {
        const int j = CheckIndex(Col, 3, "Col>=0 && Col<=3");
        return {m[0][j], m[1][j], m[2][j]};
    }
    // Columns 0 to 2 are the images of the axes, and column 3 sets the translation.
    void CMatrix34::SetCol(int Col, const CVector3& v)
    {
        const int j = CheckIndex(Col, 3, "Col >= 0 && Col <= 3");
        m[0][j] = v.x, m[1][j] = v.y, m[2][j] = v.z;
    }
    void CMatrix34::ScaleRows(float sx, float sy, float sz) { EmberParticles::ScaleRows(m, {sx, sy, sz}); }
    void CMatrix34::ScaleCols(float sx, float sy, float sz, float st) { EmberParticles::ScaleCols(m, {sx, sy, sz, st}); }
    void CMatrix34::Translate(const CVector3& v) { m[0][3] += v.x, m[1][3] += v.y, m[2][3] += v.z; }
    // The 3D form of CMatrix23::TranslateBack. Going through ToMatrix33 matters, as transforming v
    // with the full matrix would add the translation into the offset.
    void CMatrix34::TranslateBack(const CVector3& v)
    {
        const CVector3 moved = ToMatrix33().Transform(v);
        m[0][3] -= moved.x, m[1][3] -= moved.y, m[2][3] -= moved.z;
    }
    CMatrix33 CMatrix34::ToMatrix33() const
    {
        CMatrix33 r;
        r.Set(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
        return r;
    }
}
