// A running particle effect of the exploding manager: one emitter instance of the particle
// library with repeats and restart delays, an optional emission point, a transform, and the
// per-frame step rules. Manager-owned emitters are one-shot explosions; caller-owned ones are
// drawn, restarted and deleted by their owner.
#pragma once

#include "effects/emitters/matrix.h"
#include "vector2.h"

#include <memory>
#include <string>

namespace EmberParticles
{
    class IEmberParticleEmitter;
}

class cExplodingManager;

class cEmitter
{
public:
    // Takes ownership of the effect (may be null); stores the point (null for none).
    cEmitter(EmberParticles::IEmberParticleEmitter* effect, const Engine::cVector2* position, bool external,
             const std::string& name, cExplodingManager* manager, int variantIndex, bool followGameSpeed,
             bool ignoreGamePause);
    // Gives its record's use back to the manager, leaves the caller-owned list, frees the effect.
    virtual ~cEmitter();

    cEmitter(const cEmitter&) = delete;
    cEmitter& operator=(const cEmitter&) = delete;

    // Advances the effect by dt seconds (times the process-wide time scale, at most 0.3 s a
    // step); false once the emitter is finished.
    virtual bool update(float dt);
    // Playing again from the start: state 0, timers cleared, the effect reset.
    virtual void restart();
    // Draws the effect; a negative count draws every particle, otherwise about that many.
    virtual void draw(int count);
    // Does nothing.
    virtual void noop();

    // Stores a copy of the emission point (null drops it); the effect emits there from its next
    // update.
    void setPosition(const Engine::cVector2* position);
    // The direction of the effect in radians.
    void setAngle(float radians);
    // Rotates the transform about its axis and hands it to the effect.
    void setAxisAngle(float radians);
    // Writes x and y into the translation of the transform and hands it to the effect.
    void setTranslation(const Engine::cVector2& position);
    // Plays loop times (-1 endless) with period seconds (whole seconds) between plays, or a
    // random whole number of seconds below the period when random (which also delays the first).
    void setRepeat(int loop, float period, bool random);

    // A random whole number of seconds below the period (0 for a period below 1).
    float randomDelay() const;

    EmberParticles::IEmberParticleEmitter* getEffect() const { return m_effect.get(); }
    const std::string& getName() const { return m_name; }
    int getVariantIndex() const { return m_variantIndex; }
    bool isExternal() const { return m_external; }
    bool followsGameSpeed() const { return m_followGameSpeed; }
    bool ignoresGamePause() const { return m_ignoreGamePause; }
    cExplodingManager* getManager() const { return m_manager; }
    float getTime() const { return m_time; }
    float getWaitTime() const { return m_waitTime; }
    int getRepeats() const { return m_repeats; }
    const cMatrix& getMatrix() const { return m_matrix; }
    const Engine::cVector2* getPosition() const { return m_position.get(); }

    // Called by a manager that goes first: the effect (made from the manager's files) is freed
    // and the emitter draws and advances nothing from then on.
    void detachFromManager();

    // Written by the battle around its units' update: whether emitters advance at all, and the
    // factor on every step.
    static bool s_updateEnabled;
    static float s_timeScale;

    // 0 playing, 1 waiting to restart, 2 idle (moves its particles, emits nothing); owners that
    // fire an effect on demand set 2 and call restart each time.
    int m_state = 0;
    // Set by owners to mark the emitter as finished; restart clears it.
    bool m_stopped = false;

private:
    friend class cExplodingManager;

    std::unique_ptr<EmberParticles::IEmberParticleEmitter> m_effect;
    int m_variantIndex = 0;
    bool m_external = false;
    cExplodingManager* m_manager = nullptr;
    float m_time = 0.0f;
    float m_waitTime = 1.0f;
    bool m_randomDelay = false;
    int m_repeats = 1;
    int m_period = 0;
    cMatrix m_matrix;
    std::unique_ptr<Engine::cVector2> m_position;
    std::string m_name;
    bool m_followGameSpeed = true;
    bool m_ignoreGamePause = false;
};

// False for null or a stopped emitter; else whether plays remain, the minimum play time is not
// over, or the effect still has particles.
bool isEmitterAlive(const cEmitter* emitter);
// Takes a caller-owned emitter off the manager's list of emitters it advances; nothing when it
// is not there. Owners that advance their emitter themselves call it after creating it.
void unregisterEmitter(cEmitter* emitter);
