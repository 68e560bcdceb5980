// The particle library's matrices: 2x2 and 3x3 linear maps, and 2x3 and 3x4 affine maps whose last
// column is the translation. Stored row by row; points are column vectors, so A * B applies B
// first.
#pragma once

#include "ember/embervector.h"

namespace EmberParticles
{
    struct CMatrix23;
    struct CMatrix34;

    struct CMatrix22
    {
        float m[2][2] = {};

        void Set(float m00, float m01, float m10, float m11);
        void Zero() { *this = CMatrix22(); }
        void Identity();
        static CMatrix22 Rotation(float angle);
        static CMatrix22 Scaling(float sx, float sy);

        CMatrix22 operator*(const CMatrix22& o) const;
        CVector2 Transform(const CVector2& p) const;
        // The inverse; a matrix whose determinant is below 1e-05 in magnitude comes back unchanged.
        CMatrix22 Inverse() const;
        void Transpose();
        CVector2 GetRow(int Row) const;
        CVector2 GetCol(int Col) const;
        // this = this * rotation.
        void Rotate(float angle);
        void ScaleRows(float sx, float sy);
        void ScaleCols(float sx, float sy);
        // With zero translation.
        CMatrix23 ToMatrix23() const;
    };

    struct CMatrix23
    {
        float m[2][3] = {};

        void Set(float m00, float m01, float m02, float m10, float m11, float m12);
        void Zero() { *this = CMatrix23(); }
        void Identity();
        static CMatrix23 Rotation(float angle);
        static CMatrix23 Scaling(float sx, float sy);
        // Maps the rectangle (left, top)-(right, bottom) onto (0, 0)-(width, height).
        static CMatrix23 RectMapping(float left, float top, float right, float bottom, float width, float height);

        CMatrix23 operator*(const CMatrix23& o) const;
        CVector2 Transform(const CVector2& p) const;
        CMatrix23 Inverse() const;
        // The linear part only; the translation stays.
        void Transpose();
        // A row of the linear part (0-1); a column (0-2, 2 the translation).
        CVector2 GetRow(int Row) const;
        CVector2 GetCol(int Col) const;
        // this = this * rotation: the translation stays.
        void Rotate(float angle);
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

    struct CMatrix33
    {
        float m[3][3] = {};

        void Set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
        void Zero() { *this = CMatrix33(); }
        void Identity();
        static CMatrix33 RotationX(float angle);
        static CMatrix33 RotationY(float angle);
        static CMatrix33 RotationZ(float angle);
        static CMatrix33 Scaling(float sx, float sy, float sz);

        CMatrix33 operator*(const CMatrix33& o) const;
        CVector3 Transform(const CVector3& p) const;
        CMatrix33 Inverse() const;
        void Transpose();
        CVector3 GetRow(int Row) const;
        CVector3 GetCol(int Col) const;
        // this = this * rotation.
        void RotateX(float angle);
        void RotateY(float angle);
        void RotateZ(float angle);
        // this = rotation * this.
        void PreRotateX(float angle);
        void PreRotateY(float angle);
        void PreRotateZ(float angle);
        void ScaleRows(float sx, float sy, float sz);
        void ScaleCols(float sx, float sy, float sz);
        CMatrix34 ToMatrix34() const;
    };

    struct CMatrix34
    {
        float m[3][4] = {};

        void Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                 float m20, float m21, float m22, float m23);
        void Zero() { *this = CMatrix34(); }
        void Identity();
        static CMatrix34 RotationX(float angle);
        static CMatrix34 RotationY(float angle);
        static CMatrix34 RotationZ(float angle);
        static CMatrix34 Scaling(float sx, float sy, float sz);

        CMatrix34 operator*(const CMatrix34& o) const;
        CVector3 Transform(const CVector3& p) const;
        CMatrix34 Inverse() const;
        void Transpose();
        // A row of the linear part (0-2); a column (0-3, 3 the translation).
        CVector3 GetRow(int Row) const;
        void SetRow(int Row, const CVector3& v);
        CVector3 GetCol(int Col) const;
        void SetCol(int Col, const CVector3& v);
        void RotateX(float angle);
        void RotateY(float angle);
        void RotateZ(float angle);
        void PreRotateX(float angle);
        void PreRotateY(float angle);
        void PreRotateZ(float angle);
        void ScaleRows(float sx, float sy, float sz);
        void ScaleCols(float sx, float sy, float sz, float st);
        void Translate(const CVector3& v);
        void TranslateBack(const CVector3& v);
        CMatrix33 ToMatrix33() const;
    };
}
