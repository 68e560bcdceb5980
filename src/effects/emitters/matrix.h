// The game's 3-by-4 transform: a rotation about an axis plus a translation column. Units turn
// 2-D offsets with it, and every particle emitter hands its twelve floats to its effect.
#pragma once

#include "vector2.h"

class cMatrix
{
public:
    // Axis (0, 0, -1), identity rotation, no translation.
    cMatrix();
    // Axis (0, 0, -1) and the rotation by the angle (radians) in the x-y plane.
    explicit cMatrix(float angle);
    // The axis and the rotation about it by the angle; the translation column also takes the
    // axis.
    cMatrix(float x, float y, float z, float angle);
    virtual ~cMatrix();

    // Rotation in the x-y plane with the stored axis's z; other entries and translation kept.
    void setRotation(float angle);
    // The whole 3-by-3 rotation about the stored axis (not normalised); translation kept.
    void setAxisAngle(float angle);
    // Sets the translation column.
    void setTranslation(float x, float y, float z);
    // Identity rotation and tz = 0; the axis, tx and ty stay.
    void setIdentity();
    // Sets the rotation axis used by setRotation and setAxisAngle.
    void setAxis(float x, float y, float z);

    // (m00 x + m01 y + tx, m10 x + m11 y + ty).
    Engine::cVector2 transform(const Engine::cVector2& point) const;
    // The entry of row (0 to 2) and column (0 to 3; column 3 is the translation).
    float at(int row, int column) const { return m_rows[row * 4 + column]; }
    // The twelve floats row by row, as a particle effect takes them.
    const float* getRows() const { return m_rows; }
    const float* getAxis() const { return m_axis; }

private:
    float m_axis[3] = {0.0f, 0.0f, -1.0f};
    float m_rows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};
