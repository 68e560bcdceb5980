// A countdown in game time: its owner feeds it the frame time and asks whether the time ran out.
// A plain value, copied with its owner.
#pragma once

#include <cstdint>

class cCountDown
{
public:
    // A countdown of that many seconds; it starts expired (no time left) and running.
    explicit cCountDown(float duration = 0.0f) : m_duration(duration) {}

    // Starts a new run of the whole duration.
    void restart() { m_timeLeft = m_duration; }
    // Changes the length of later runs; the current run keeps its time left.
    void setDuration(float seconds) { m_duration = seconds; }
    // Subtracts dt while running and time is left; true once the time left is 0 or less
    // (already on the call that crosses zero).
    bool update(float dt)
    {
        if (m_running && m_timeLeft > 0.0f)
            m_timeLeft -= dt;
        return m_timeLeft <= 0.0f;
    }

    float m_duration = 0.0f;
    float m_timeLeft = 0.0f;
    // Free for the owner (the edit box keeps its cursor phase here).
    float m_spare = 0.0f;
    bool m_running = true;
};
