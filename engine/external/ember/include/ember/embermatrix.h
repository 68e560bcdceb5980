// The particle library's matrices: 2x2 and 3x3 linear maps, and 2x3 and 3x4 affine maps whose last
// column is the translation. Stored row by row; points are column vectors, so A * B applies B
// first.
#pragma once

#include "ember/embervector.h"

#include <type_traits>

namespace EmberParticles
{
    // What every matrix type shares: M is the type itself, R x C its size; C = R + 1 marks the
    // affine types, whose implied last row is (0 ... 0 1).
    template <class M, int R, int C>
    struct TMatrix
    {
        using Vector = std::conditional_t<R == 2, CVector2, CVector3>;

        float m[R][C] = {};

        void Zero() { *this = TMatrix(); }
        void Identity();
        M operator*(const M& o) const;
        // M p; the affine types add the translation.
        Vector Transform(const Vector& p) const;
        // The inverse; a matrix whose determinant is below 1e-05 in magnitude comes back unchanged.
        M Inverse() const;
        // Swaps the linear part across the diagonal; an affine matrix keeps its translation.
        void Transpose();

    private:
        M& Self() { return static_cast<M&>(*this); }
        const M& Self() const { return static_cast<const M&>(*this); }
    };

    // Rotations of the 3-row types about X, Y and Z, zero translation.
    template <class M>
    struct TRotations3
    {
        static M RotationX(float angle);
        static M RotationY(float angle);
        static M RotationZ(float angle);
        // this = this * rotation.
        void RotateX(float angle);
        void RotateY(float angle);
        void RotateZ(float angle);
        // this = rotation * this.
        void PreRotateX(float angle);
        void PreRotateY(float angle);
        void PreRotateZ(float angle);
    };

    // The plane rotation of the 2-row types: [[cos, -sin], [sin, cos]], zero translation.
    template <class M>
    struct TRotation2
    {
        static M Rotation(float angle);
        // this = this * rotation, which keeps the translation.
        void Rotate(float angle);
    };

    struct CMatrix23;
    struct CMatrix33;
    struct CMatrix34;

    struct CMatrix22 : TMatrix<CMatrix22, 2, 2>, TRotation2<CMatrix22>
    {
        void Set(float m00, float m01, float m10, float m11);
        static CMatrix22 Scaling(float sx, float sy);
        CVector2 GetRow(int Row) const;
        CVector2 GetCol(int Col) const;
        void ScaleRows(float sx, float sy);
        void ScaleCols(float sx, float sy);
        // With zero translation.
        CMatrix23 ToMatrix23() const;
    };

    struct CMatrix23 : TMatrix<CMatrix23, 2, 3>, TRotation2<CMatrix23>
    {
        void Set(float m00, float m01, float m02, float m10, float m11, float m12);
        static CMatrix23 Scaling(float sx, float sy);
        // Maps the rectangle (left, top)-(right, bottom) onto (0, 0)-(width, height).
        static CMatrix23 RectMapping(float left, float top, float right, float bottom, float width, float height);
        // A row of the linear part (0-1); a column (0-2, 2 the translation).
        CVector2 GetRow(int Row) const;
        CVector2 GetCol(int Col) const;
        void ScaleRows(float sx, float sy);
        void ScaleCols(float sx, float sy, float st);
        // translation += v.
        void Translate(const CVector2& v);
        // translation -= (linear part) v.
        void TranslateBack(const CVector2& v);
        CMatrix22 ToMatrix22() const;
        // With a third row 0, 0, 1, 0.
        CMatrix34 ToMatrix34() const;
    };

    struct CMatrix33 : TMatrix<CMatrix33, 3, 3>, TRotations3<CMatrix33>
    {
        void Set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
        static CMatrix33 Scaling(float sx, float sy, float sz);
        CVector3 GetRow(int Row) const;
        CVector3 GetCol(int Col) const;
        void ScaleRows(float sx, float sy, float sz);
        void ScaleCols(float sx, float sy, float sz);
        CMatrix34 ToMatrix34() const;
    };

    struct CMatrix34 : TMatrix<CMatrix34, 3, 4>, TRotations3<CMatrix34>
    {
        void Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                 float m20, float m21, float m22, float m23);
        static CMatrix34 Scaling(float sx, float sy, float sz);
        // A row of the linear part (0-2); a column (0-3, 3 the translation).
        CVector3 GetRow(int Row) const;
        void SetRow(int Row, const CVector3& v);
        CVector3 GetCol(int Col) const;
        void SetCol(int Col, const CVector3& v);
        void ScaleRows(float sx, float sy, float sz);
        void ScaleCols(float sx, float sy, float sz, float st);
        void Translate(const CVector3& v);
        void TranslateBack(const CVector3& v);
        CMatrix33 ToMatrix33() const;
    };
}
