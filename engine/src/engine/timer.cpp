// The frame timer: millisecond clock steps, the pacing sleep, the step clamps, the frame rate and
// the evenly spread draws when the frame rate is above the render rate.
#include "engine/timer.h"

#include "clock.h"
#include "config/constants.h"
#include "debug.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    namespace
    {
        // The clock as unsigned 32-bit milliseconds; the step rules absorb its wrap-around.
        uint32_t readClockMs()
        {
            return static_cast<uint32_t>(monotonicMilliseconds());
        }

        constexpr float kMaxRenderRate = 200.0f;
        // The frame rates the constants may name.
        constexpr float kMinFrameRate = 1.0f;
        constexpr float kMaxFrameRate = 1000.0f;
        constexpr float kFrameRateSampleSeconds = 0.1f;
    }

    cTimer::cTimer()
    {
        if (iConstants* constants = iConstants::getInstance())
        {
            constants->getFloat("Time", "MinFps", m_minFps, 15.0f, 0.0f, kMaxFrameRate);
            constants->getFloat("Time", "MaxFps", m_maxFps, 200.0f, 0.0f, kMaxFrameRate);
        }
        // A rate below one frame a second (zero, negative, or so small that the pacing would sleep
        // for ages) is no usable rate.
        if (!(m_minFps >= kMinFrameRate))
        {
            debugLog("(WW) Time/MinFps is below one frame a second; 15 is used.");
            m_minFps = 15.0f;
        }
        if (!(m_maxFps >= kMinFrameRate))
        {
            debugLog("(WW) Time/MaxFps is below one frame a second; 200 is used.");
            m_maxFps = 200.0f;
        }
        m_minFrameTime = 1.0f / m_maxFps;
        m_maxStep = 1.0f / m_minFps;
        m_renderRate = std::min(kMaxRenderRate, m_maxFps);
        m_lastReading = readClockMs();
    }

    uint32_t cTimer::takeClockStep()
    {
        const uint32_t reading = readClockMs();
        uint32_t step = reading - m_lastReading;
        if (reading < m_lastReading || step > kLongestClockStepMs)
            step = 1;
        m_lastReading = reading;
        return step;
    }

    void cTimer::countFrameRate()
    {
        ++m_framesSinceSample;
        const float sinceSample = static_cast<float>(m_totalMs - m_lastSampleMs) * 0.001f;
        if (sinceSample > kFrameRateSampleSeconds)
        {
            m_fps = static_cast<float>(m_framesSinceSample) / sinceSample;
            m_lastSampleMs = m_totalMs;
            m_framesSinceSample = 0;
        }
    }

    void cTimer::accumulateRenderDue()
    {
        // At most one draw is owed per frame; above the render rate draws are skipped evenly.
        if (m_fps <= 0.0f)
            return;
        m_renderAccumulator += m_renderRate / m_fps;
        if (m_renderAccumulator >= 1.0f)
        {
            m_renderDue = true;
            m_renderAccumulator -= 1.0f;
            if (m_renderAccumulator > 1.0f)
                m_renderAccumulator = 0.0f;
        }
    }

    void cTimer::update()
    {
        const uint64_t startMs = m_totalMs;
        m_totalMs += takeClockStep();
        countFrameRate();
        accumulateRenderDue();

        // Swaps are not throttled on this platform: this sleep alone keeps the rate at MaxFps.
        const float elapsed = static_cast<float>(m_totalMs - startMs) * 0.001f;
        if (m_minFrameTime > elapsed)
            platform::sleepMs(static_cast<uint32_t>((m_minFrameTime - elapsed) * 1000.0f));
        else
            platform::yieldThread();
        m_totalMs += takeClockStep();

        m_realStep = static_cast<float>(m_totalMs - startMs) * 0.001f;
        if (m_realStep > m_maxStep)
        {
            m_realStep = m_maxStep;
            m_renderDue = true;
        }
        if (m_realStep == 0.0f)
            m_realStep = 0.000001f;
        m_scaledStep = m_timeScale * m_realStep;
        if (m_resetPending)
        {
            m_resetPending = false;
            m_realStep = 0.0f;
            m_scaledStep = 0.0f;
        }
    }

    void cTimer::reset()
    {
        update();
        m_resetPending = true;
        m_realStep = 0.0f;
        m_scaledStep = 0.0f;
    }

    void cTimer::setMinFps(float minFps)
    {
        m_minFps = minFps;
        m_maxStep = 1.0f / minFps;
    }

    float cTimer::getTotalTime() const
    {
        return static_cast<float>(static_cast<double>(m_totalMs) * 0.001);
    }

    bool cTimer::takeRenderFlag()
    {
        const bool due = m_renderDue;
        m_renderDue = false;
        return due;
    }

    bool cTimer::setRenderFlag(bool due)
    {
        const bool previous = m_renderDue;
        m_renderDue = due;
        return previous;
    }
}
