// The wall-clock countdown. Instants are kept in 64-bit milliseconds and finish times in double
// seconds: a float of seconds since 1970 resolves present-day instants only to 128 s.
#include "events/realtimecountdown.h"

#include "clock.h"
#include "common/timetext.h"

namespace
{
    int64_t nowMs() { return Engine::getClock().wallMilliseconds(); }
}

cRealTimeCountDown::cRealTimeCountDown(float duration) : m_duration(duration) {}

void cRealTimeCountDown::start(float duration)
{
    m_startMs = nowMs();
    m_duration = duration;
}

void cRealTimeCountDown::restart() { m_startMs = nowMs(); }

void cRealTimeCountDown::setFinishTime(double finishTime)
{
    m_startMs = nowMs();
    // The start is subtracted in double and only the short remainder becomes a float. With now at
    // 1,000,000 ms and a finish at 1060 s, the duration is 60. A finish time already past gives a
    // negative duration.
    m_duration = static_cast<float>(finishTime - static_cast<double>(m_startMs) * 0.001);
}

double cRealTimeCountDown::getFinishTime() const
{
    return static_cast<double>(m_startMs) * 0.001 + static_cast<double>(m_duration);
}

float cRealTimeCountDown::getTimeLeft() const
{
    const int64_t elapsedMs = nowMs() - m_startMs;
    // A duration of 120 with 45,500 ms elapsed leaves 74.5. Setting the wall clock back makes the
    // time left grow.
    return static_cast<float>(static_cast<double>(m_duration) - static_cast<double>(elapsedMs) * 0.001);
}

std::wstring cRealTimeCountDown::getTimeLeftText() const
{
    const float left = getTimeLeft();
    return left > 0.0f ? formatTimeHMSWide(left) : std::wstring();
}

std::string cRealTimeCountDown::getTimeLeftTextNarrow() const
{
    const float left = getTimeLeft();
    return left > 0.0f ? formatTimeHMS(left) : getEmptyString();
}

const std::string& getEmptyString()
{
    // Being static, it outlives the call, so the returned reference stays valid.
    static const std::string empty;
    return empty;
}
