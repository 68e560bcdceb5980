// The tournament's remaining time as the selector shows it: taken from the tournament event
// manager when it runs out, then counted down on the engine's wall clock.
#pragma once

#include <cstdint>

class cTimeLeftCountDown
{
public:
    struct sTimeLeft
    {
        int days = 0;
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };

    // True while time remains; otherwise takes the manager's seconds to finish (0 when not
    // positive, or without a manager) as the new start, from now, and answers false.
    bool update(float dt);
    // The remaining time from the start and the clock, stored; split into days, hours, minutes
    // and seconds (never negative).
    sTimeLeft getTimeLeft();

    float getRemaining() const { return m_remaining; }

private:
    float m_remaining = 0.0f;
    float m_starting = 0.0f;
    int64_t m_startTime = 0;
};
