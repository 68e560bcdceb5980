// The particle library's vectors, quaternion and angle-axis rotation.
#pragma once

#include <cmath>

namespace EmberParticles
{
    // Forward declarations are enough here because both types appear only as return types of
    // declared methods; code that calls those methods needs the full definitions. The header that
    // defines CPoint includes this one, so including it back would make a cycle.
    struct CPoint;
    struct CMatrix34;

    // A plain value: the operators, Lerp, Min, Max and Midpoint return a new vector and leave both
    // operands alone, while Set, Zero, Normalize and Rotate change this one in place.
    struct CVector2
    {
        float x = 0, y = 0;

        CVector2() = default;
        // Not explicit, so the operators below can return a braced pair such as {x + o.x, y +
        // o.y}.
        CVector2(float ax, float ay) : x(ax), y(ay) {}
        void Set(float ax, float ay) { x = ax, y = ay; }
        void Zero() { x = y = 0; }

        // Exact comparison without a tolerance, so results of different calculations may differ by
        // rounding. A NaN component makes a vector unequal even to itself.
        bool operator==(const CVector2& o) const { return x == o.x && y == o.y; }
        bool operator!=(const CVector2& o) const { return !(*this == o); }
        CVector2 operator+(const CVector2& o) const { return {x + o.x, y + o.y}; }
        CVector2 operator-(const CVector2& o) const { return {x - o.x, y - o.y}; }
        CVector2 operator*(float s) const { return {x * s, y * s}; }

        // Saves the square root when only an order or a limit matters. The squares overflow to
        // infinity once a component passes about 1.8e19.
        float LengthSq() const { return x * x + y * y; }
        float Length() const { return std::sqrt(LengthSq()); }
        // Compare this with a squared radius: from (1, 2) to (4, 6) it gives 9 + 16 = 25, where
        // Distance gives 5.
        float DistanceSq(const CVector2& o) const { return (*this - o).LengthSq(); }
        float Distance(const CVector2& o) const { return (*this - o).Length(); }
        // Unit length; a vector of length 1e-05 or less stays as it is.
        void Normalize();
        // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 runs past the end
        // to (15, 30). At t = 1 rounding can leave the result slightly off o.
        CVector2 Lerp(const CVector2& o, float t) const { return *this + (o - *this) * t; }
        // Works per component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
        // Where one component is NaN, fmin takes the other number.
        CVector2 Min(const CVector2& o) const { return {std::fmin(x, o.x), std::fmin(y, o.y)}; }
        CVector2 Max(const CVector2& o) const { return {std::fmax(x, o.x), std::fmax(y, o.y)}; }
        CVector2 Midpoint(const CVector2& o) const { return (*this + o) * 0.5f; }
        // Turns the vector by angle radians: (x cos - y sin, y cos + x sin).
        void Rotate(float angle);
        // The nearest whole numbers: floor(x + 0.5), floor(y + 0.5).
        CPoint ToPoint() const;
    };

    struct CVector3
    {
        float x = 0, y = 0, z = 0;

        CVector3() = default;
        CVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
        void Set(float ax, float ay, float az) { x = ax, y = ay, z = az; }
        void Zero() { x = y = z = 0; }

        CVector3 operator+(const CVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
        CVector3 operator-(const CVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
        CVector3 operator*(float s) const { return {x * s, y * s, z * s}; }

        float LengthSq() const { return x * x + y * y + z * z; }
        float Length() const { return std::sqrt(LengthSq()); }
        float DistanceSq(const CVector3& o) const { return (*this - o).LengthSq(); }
        float Distance(const CVector3& o) const { return (*this - o).Length(); }
        void Normalize();
        CVector3 Lerp(const CVector3& o, float t) const { return *this + (o - *this) * t; }
        CVector3 Min(const CVector3& o) const { return {std::fmin(x, o.x), std::fmin(y, o.y), std::fmin(z, o.z)}; }
        CVector3 Max(const CVector3& o) const { return {std::fmax(x, o.x), std::fmax(y, o.y), std::fmax(z, o.z)}; }
        CVector3 Midpoint(const CVector3& o) const { return (*this + o) * 0.5f; }
        // Perpendicular to both inputs, and order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0,
        // 1), swapped it gives (0, 0, -1). Parallel inputs give zero, and the result is not of
        // unit length in general.
        CVector3 Cross(const CVector3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    };

    // w counts as an ordinary fourth component throughout, lengths and distances included: (1, 2,
    // 2, 4) has length 5.
    struct CVector4
    {
        float x = 0, y = 0, z = 0, w = 0;

        CVector4() = default;
        CVector4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
        void Set(float ax, float ay, float az, float aw) { x = ax, y = ay, z = az, w = aw; }
        void Zero() { x = y = z = w = 0; }

        bool operator==(const CVector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
        bool operator!=(const CVector4& o) const { return !(*this == o); }
        CVector4 operator+(const CVector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
        CVector4 operator-(const CVector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
        CVector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }

        float LengthSq() const { return x * x + y * y + z * z + w * w; }
        float Length() const { return std::sqrt(LengthSq()); }
        float DistanceSq(const CVector4& o) const { return (*this - o).LengthSq(); }
        float Distance(const CVector4& o) const { return (*this - o).Length(); }
        void Normalize();
        CVector4 Lerp(const CVector4& o, float t) const { return *this + (o - *this) * t; }
        CVector4 Min(const CVector4& o) const;
        CVector4 Max(const CVector4& o) const;
        CVector4 Midpoint(const CVector4& o) const { return (*this + o) * 0.5f; }
    };

    // A rotation of angle radians about the axis (x, y, z).
    struct CAngleAxis
    {
        float angle = 0, x = 0, y = 0, z = 0;

        CAngleAxis() = default;
        // The angle comes first, before the axis.
        CAngleAxis(float aAngle, float ax, float ay, float az) : angle(aAngle), x(ax), y(ay), z(az) {}
        void Set(float aAngle, float ax, float ay, float az) { angle = aAngle, x = ax, y = ay, z = az; }
        void Zero() { angle = x = y = z = 0; }
    };

    struct CQuaternion
    {
        // The default is all zeros, which is not a unit quaternion and so not "no rotation"; that
        // is (1, 0, 0, 0), as cos(0) = 1. Set a value before asking for a matrix.
        float w = 0, x = 0, y = 0, z = 0;

        CQuaternion() = default;
        // w comes first here, but last in CVector4. A quarter turn about z is about (0.7071, 0, 0,
        // 0.7071).
        CQuaternion(float aw, float ax, float ay, float az) : w(aw), x(ax), y(ay), z(az) {}
        void Set(float aw, float ax, float ay, float az) { w = aw, x = ax, y = ay, z = az; }
        void Zero() { w = x = y = z = 0; }

        // w = cos(angle / 2), (x, y, z) = axis x sin(angle / 2).
        void FromAngleAxis(const CAngleAxis& rotation);
        // angle = 2 acos(w) and the axis; all four zero when sin(acos(w)) is 0.0001 or less.
        CAngleAxis ToAngleAxis() const;
        // The rotation matrix of this unit quaternion, zero translation.
        CMatrix34 ToMatrix() const;
        // Its transpose.
        CMatrix34 ToMatrixTransposed() const;
    };
}
