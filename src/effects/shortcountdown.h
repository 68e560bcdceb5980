// A minimal countdown record beside the movers: a time left that ticks down to (about) 0.
#pragma once

#include <cfloat>

struct cShortCountdown
{
    float m_spare = 0.0f;
    float m_timeLeft = 0.0f;

    // True when the time left is at most the single-precision epsilon.
    bool isExpired() const { return m_timeLeft <= FLT_EPSILON; }
    // Lowers the time left by dt while it is above the epsilon.
    void tick(float dt)
    {
        if (m_timeLeft > FLT_EPSILON)
            m_timeLeft -= dt;
    }
};
