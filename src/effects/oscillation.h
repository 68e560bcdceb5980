// A damped sine around a base value inside a time window: a gun shakes the x coordinate of its
// position with it and lets it settle.
#pragma once

class cOscillation
{
public:
    // Stores the window (an end time of 0 means no end) and the swing.
    void setup(const float& startTime, const float& endTime, const float& amplitude, const float& decay, const float& frequency);
    void setBase(float base) { m_base = base; }
    float getBase() const { return m_base; }
    // Advances by dt; inside the window the base plus the damped swing, outside it the base.
    float update(float dt);
    // True once the elapsed time is past the end time.
    bool isFinished() const { return m_elapsed > m_endTime; }

private:
    float m_elapsed = 0.0f;
    float m_amplitude = 0.0f;
    float m_decay = 0.0f;
    // Radians per second.
    float m_frequency = 0.0f;
    float m_base = 0.0f;
    float m_startTime = 0.0f;
    float m_endTime = 0.0f;
    // Time spent inside the window.
    float m_phaseTime = 0.0f;
};
