// The frame timer: paces the frames between MinFps and MaxFps with its own sleep, clamps and
// scales the game's time step, measures the frame rate and says which frames are due to be drawn.
// All readings and sleeps go through the replaceable clock (clock.h).
#pragma once

#include "singleton.h"

#include <cstdint>

namespace Engine
{
    class iTime : public cSingleton<iTime>
    {
    public:
        ~iTime() override = default;

        // The frame's step: measures the time since the last frame, sleeps the rest of the
        // minimum frame time (1/MaxFps), clamps the step to 1/MinFps and scales it.
        virtual void update() = 0;
        // update, then this frame and the next report a step of 0.
        virtual void reset() = 0;
        // The scaled step in seconds: the game's dt.
        virtual float getDeltaTime() const = 0;
        // The unscaled step in seconds.
        virtual float getRealDeltaTime() const = 0;
        // The factor between the real and the scaled step.
        virtual float getTimeScale() const = 0;
        // Sets that factor.
        virtual void setTimeScale(float scale) = 0;
        // The lowest frame rate the game's step follows; below it the game slows down.
        virtual float getMinFps() const = 0;
        // Sets it, and with it the longest step (1/MinFps).
        virtual void setMinFps(float minFps) = 0;
        // The scaled step, as getDeltaTime.
        virtual float getStep() const = 0;
        // Frames per second, measured about every 0.1 s; 0 until first measured.
        virtual float getFps() const = 0;
        // Seconds counted since construction.
        virtual float getTotalTime() const = 0;
        // True when a draw is due; clears the flag.
        virtual bool takeRenderFlag() = 0;
        // Sets the draw-due flag; returns its previous value.
        virtual bool setRenderFlag(bool due) = 0;
    };

    class cTimer : public iTime
    {
    public:
        // Reads "Time"/"MinFps" and "Time"/"MaxFps" from the constants (15 and 200 without
        // them) and takes the first clock reading.
        cTimer();
        ~cTimer() override = default;

        void update() override;
        void reset() override;
        float getDeltaTime() const override { return m_scaledStep; }
        float getRealDeltaTime() const override { return m_realStep; }
        float getTimeScale() const override { return m_timeScale; }
        void setTimeScale(float scale) override { m_timeScale = scale; }
        float getMinFps() const override { return m_minFps; }
        void setMinFps(float minFps) override;
        float getStep() const override { return m_scaledStep; }
        float getFps() const override { return m_fps; }
        float getTotalTime() const override;
        bool takeRenderFlag() override;
        bool setRenderFlag(bool due) override;

        // A clock step longer than this counts as 1 ms: a stall, a dragged window, a clock jump.
        static constexpr uint32_t kLongestClockStepMs = 600;

    private:
        // Milliseconds since the last reading by the step rules; the reading becomes the last.
        uint32_t takeClockStep();
        void countFrameRate();
        void accumulateRenderDue();

        uint32_t m_lastReading = 0;
        bool m_resetPending = false;
        // Whole milliseconds: a float sum of seconds would lose the millisecond steps after a
        // few hours of running and with them the game's step.
        uint64_t m_totalMs = 0;
        float m_timeScale = 1.0f;
        float m_realStep = 0.0f;
        float m_scaledStep = 0.0f;
        float m_minFrameTime = 0.0f;
        float m_maxStep = 0.0f;
        float m_minFps = 15.0f;
        float m_maxFps = 200.0f;
        float m_fps = 0.0f;
        int32_t m_framesSinceSample = 0;
        uint64_t m_lastSampleMs = 0;
        bool m_renderDue = true;
        float m_renderAccumulator = 0.0f;
        float m_renderRate = 0.0f;
    };
}
