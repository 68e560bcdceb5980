// A countdown on the wall clock rather than on game time: it keeps running while the game is
// paused or closed, and survives a restart through its finish time. "Now" is the engine's clock
// service, so a replaced clock drives every countdown.
#pragma once

#include <cstdint>
#include <string>

class cRealTimeCountDown
{
public:
    // Not started: the start is the epoch, so the countdown is long over.
    explicit cRealTimeCountDown(float duration);

    // Starts now with a new duration in seconds.
    void start(float duration);
    // Starts now again with the same duration.
    void restart();

    // Starts now with whatever is left until the finish time (seconds since 1970).
    void setFinishTime(double finishTime);
    // The instant the countdown ends, in seconds since 1970; what setFinishTime takes back.
    double getFinishTime() const;

    // Seconds left; 0 or less once over, and falling on below zero (never clamped).
    float getTimeLeft() const;
    // The time left as "hh:mm:ss" while more than 0 is left, else an empty text.
    std::wstring getTimeLeftText() const;
    std::string getTimeLeftTextNarrow() const;

private:
    float m_duration;
    int64_t m_startMs = 0; // wall clock, milliseconds since 1970
};

// One process-wide empty narrow text, for callers that hand out references.
const std::string& getEmptyString();
