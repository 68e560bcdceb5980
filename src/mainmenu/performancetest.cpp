// The frame-rate test on the clock service's monotonic time (microseconds, so the frequency is
// fixed and never zero).
#include "mainmenu/performancetest.h"

#include "clock.h"
#include "common/performancelevel.h"
#include "config/settings.h"
#include "debug.h"

namespace
{
    const char* const kSection = "device";
    const char* const kKey = "performance";
    constexpr int kFirstTimedFrame = 15;
    constexpr int kLastTimedFrame = 17;
    // After a test the counter rests below zero, so the test never runs again in this process.
    constexpr int kFinished = -10;
}

cPerformanceTest::cPerformanceTest()
{
    int stored = -1;
    if (Engine::iSettings* settings = Engine::iSettings::getInstance())
        settings->getInt(kSection, kKey, stored, -1, 2);
    if (stored >= 0)
    {
        m_frame = -1;
        setPerformanceLevel(stored);
    }
    else
    {
        m_frame = 0;
    }
}

int cPerformanceTest::levelForRate(int frames, uint64_t microseconds)
{
    const float seconds = static_cast<float>(microseconds) / 1000000.0f;
    // No time between the frames: faster than anything measurable.
    if (seconds <= 0.0f)
        return 2;
    const float rate = static_cast<float>(frames) / seconds;
    Engine::debugLog("Perfomance:%.2f", rate);
    if (rate < 16.0f)
        return 0;
    if (rate < 25.0f)
        return 1;
    return 2;
}

void cPerformanceTest::step()
{
    if (m_frame < 0)
        return;
    if (m_frame == kFirstTimedFrame)
        m_start = Engine::getClock().monotonicMicroseconds();
    if (m_frame >= kLastTimedFrame)
    {
        m_end = Engine::getClock().monotonicMicroseconds();
        finish();
    }
    ++m_frame;
}

void cPerformanceTest::finish()
{
    const uint64_t elapsed = m_end >= m_start ? m_end - m_start : 0;
    const int level = levelForRate(m_frame - kFirstTimedFrame, elapsed);
    const int old = getPerformanceLevel();
    setPerformanceLevel(level);
    if (auto* settings = dynamic_cast<Engine::cSettings*>(Engine::iSettings::getInstance()))
    {
        settings->setInt(kSection, kKey, level);
        if (!settings->save())
            Engine::debugLog("Performance level not stored: the settings could not be saved");
    }
    setPerformanceChanged(level != old);
    m_frame = kFinished;
}
