// The transform matrix: plane rotations and the axis-angle (Rodrigues) rule.
#include "effects/emitters/matrix.h"

#include <cmath>

namespace
{
    struct sSinCos
    {
        float s;
        float c;
    };

    // Sine and cosine taken in double precision from the float angle, kept as floats.
    sSinCos sinCos(float angle)
    {
        const double a = static_cast<double>(angle);
        return {static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a))};
    }
}

cMatrix::cMatrix() = default;

cMatrix::cMatrix(float angle)
{
    setRotation(angle);
}

cMatrix::cMatrix(float x, float y, float z, float angle)
{
    // The axis is stored first because setAxisAngle reads it back from the matrix.
    setAxis(x, y, z);
    setAxisAngle(angle);
    setTranslation(x, y, z);
}

cMatrix::~cMatrix() = default;

void cMatrix::setAxis(float x, float y, float z)
{
    m_axis[0] = x;
    m_axis[1] = y;
    m_axis[2] = z;
}

// Writes only the four x-y entries, so anything setAxisAngle left in the third row and column
// stays. With the default axis z of -1, a quarter turn gives m_rows[1] = -1 and m_rows[4] = 1,
// taking (1, 0) to (0, 1). For the same axis and angle the sine has the opposite sign to the one
// in setAxisAngle.
void cMatrix::setRotation(float angle)
{
    const sSinCos sc = sinCos(angle);
    m_rows[0] = sc.c;
    m_rows[5] = sc.c;
    m_rows[1] = m_axis[2] * sc.s;
    m_rows[4] = -m_rows[1];
}

void cMatrix::setAxisAngle(float angle)
{
    const sSinCos sc = sinCos(angle);
    // At angle 0, t and s are 0 and c is 1, which gives the identity for whatever axis is stored.
    const float c = sc.c, s = sc.s, t = 1.0f - c;
    const float x = m_axis[0], y = m_axis[1], z = m_axis[2];
    m_rows[0] = x * x * t + c;
    m_rows[1] = y * x * t - z * s;
    m_rows[2] = z * x * t + y * s;
    m_rows[4] = y * x * t + z * s;
    m_rows[5] = y * y * t + c;
    m_rows[6] = y * z * t - x * s;
    m_rows[8] = z * x * t - y * s;
    m_rows[9] = y * z * t + x * s;
    m_rows[10] = z * z * t + c;
}

void cMatrix::setTranslation(float x, float y, float z)
{
    m_rows[3] = x;
    m_rows[7] = y;
    m_rows[11] = z;
}

void cMatrix::setIdentity()
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_rows[row * 4 + column] = row == column ? 1.0f : 0.0f;
    m_rows[11] = 0.0f;
}

Engine::cVector2 cMatrix::transform(const Engine::cVector2& point) const
{
    // The point counts as having z = 0, so the third column and the third row play no part.
    return {m_rows[0] * point.x + m_rows[1] * point.y + m_rows[3], m_rows[4] * point.x + m_rows[5] * point.y + m_rows[7]};
}
