// The damped swing of cOscillation.
#include "effects/oscillation.h"

#include "mathutil.h"

void cOscillation::setup(const float& startTime, const float& endTime, const float& amplitude, const float& decay, const float& frequency)
{
    m_startTime = startTime;
    m_endTime = endTime;
    m_amplitude = amplitude;
    m_decay = decay;
    m_frequency = frequency;
}

float cOscillation::update(float dt)
{
    m_elapsed += dt;
    // The start belongs to the window and the end does not. An end time of 0 opens it at once,
    // whatever the start time.
    if ((m_startTime <= m_elapsed && m_elapsed < m_endTime) || m_endTime == 0.0f)
    {
        // The phase advances only inside the window, so the swing starts near the base with its
        // full amplitude still ahead, however late the window opens.
        m_phaseTime += dt;
        return m_base + m_amplitude * Engine::floatExp(-m_decay * m_phaseTime) * Engine::floatSin(m_frequency * m_phaseTime);
    }
    return m_base;
}
