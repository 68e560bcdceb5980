// A particle effect instance that its owner draws, restarts and moves. Until the particle
// library is wired in, an emitter holds no effect: it keeps its state, emission point and
// transform, and draws nothing.
#pragma once

#include "controls/matrix.h"
#include "vector2.h"

#include <memory>

class cEmitter
{
public:
    cEmitter();
    // Frees the effect.
    virtual ~cEmitter();

    cEmitter(const cEmitter&) = delete;
    cEmitter& operator=(const cEmitter&) = delete;

    // Advances the effect by dt seconds; false once the emitter is finished.
    virtual bool update(float dt);
    // Playing again from the start: state 0, timers cleared, the effect restarted.
    virtual void restart();
    // Draws the effect; a negative count draws all of it.
    virtual void draw(int count);
    // Does nothing.
    virtual void noop();

    // Stores a copy of the emission point (null drops it); the emitter moves there at its next
    // update.
    void setPosition(const Engine::cVector2* position);
    // Writes x and y into the translation of the transform and applies it to the effect.
    void setTranslation(const Engine::cVector2& position);

    const cMatrix& getMatrix() const { return m_matrix; }

    // 0 emitting, 1 waiting to repeat, 2 stopped (advances without emitting); owners may set 2.
    int m_state = 0;
    // Set by owners to mark the emitter as finished; restart clears it.
    bool m_stopped = false;

private:
    float m_time = 0.0f;
    float m_waitTime = 1.0f;
    cMatrix m_matrix;
    std::unique_ptr<Engine::cVector2> m_position;
};
