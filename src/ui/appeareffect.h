// The transition that brings a dialog onto the screen and takes it away: the interface dialogs
// and the dialog manager use, with signals at the start and end of each run, and the standard
// effect that slides the dialog from an anchored point of the screen (optionally growing from a
// dot) by changing the renderer's camera offset and zoom while the dialog is drawn.
#pragma once

#include "signals.h"
#include "vector2.h"

#include <cstdint>

namespace Engine
{
    class iXML;
}

class iAppearEffect
{
public:
    iAppearEffect() = default;
    virtual ~iAppearEffect() = default;

    iAppearEffect(const iAppearEffect&) = delete;
    iAppearEffect& operator=(const iAppearEffect&) = delete;

    // Reads the keys from the node's child of that name, or from the node itself without one.
    virtual void load(Engine::iXML* node, const char* childName) = 0;
    // True: sets the transform of the current moment; false: restores what was there before.
    virtual void apply(bool on) = 0;
    // Starts an appear run (true) or a disappear run (false).
    virtual void start(bool appearing) = 0;
    // Advances the run by dt seconds.
    virtual void update(float dt) = 0;
    virtual bool isFinished() = 0;
    virtual bool isDisappearing() = 0;

    cSignal0 m_onAppearStarted;
    cSignal0 m_onAppeared;
    cSignal0 m_onDisappearStarted;
    cSignal0 m_onDisappeared;
};

class cAppearEffect : public iAppearEffect
{
public:
    cAppearEffect() = default;

    // "delay", "appear_pos", "appear_anchor", "appear_time" keep their values when absent;
    // "appear_use_zoom" counts as 0 when absent. A loaded effect is finished until started.
    void load(Engine::iXML* node, const char* childName) override;
    // Nothing on a finished effect; otherwise flushes, then sets (or restores) the camera
    // offset and zoom and updates the projection.
    void apply(bool on) override;
    // Restarts from the beginning in that direction; the delay is not renewed.
    void start(bool appearing) override;
    // Spends the delay first (that frame does not advance); then advances and, once finished,
    // emits the end signal of the run.
    void update(float dt) override;
    bool isFinished() override { return m_elapsed >= m_appearTime; }
    bool isDisappearing() override { return !m_appearing; }

    const Engine::cVector2& getStartOffset() const { return m_startOffset; }
    float getStartZoom() const { return m_startZoom; }
    float getElapsed() const { return m_elapsed; }

private:
    Engine::cVector2 m_startOffset;
    float m_startZoom = 1.0f;
    float m_appearTime = 0.0f;
    float m_elapsed = 0.0f;
    bool m_appearing = false;
    float m_delay = 0.0f;
    Engine::cVector2 m_appearPos;
    int32_t m_appearAnchor = 0;
    float m_savedOffset[2] = {0.0f, 0.0f};
    float m_savedZoom = 1.0f;
};
