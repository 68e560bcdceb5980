// The emitter's step rules: playing, waiting between plays and idle, over one effect instance.
#include "effects/emitters/emitter.h"

#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/perftimer.h"

#include "ember/emberparticles.h"
#include "mathutil.h"

#include <algorithm>

// Steps one effect instance through plays and waits. Each update moves the particles first, then
// counts down the wait time, which is the minimum play time in state 0 and the delay before the
// next play in state 1. The result comes from isEmitterAlive, and the manager deletes its
// explosions by it.
bool cEmitter::s_updateEnabled = true;
float cEmitter::s_timeScale = 1.0f;

namespace
{
    constexpr float kMaxStep = 0.3f;
    constexpr float kMinimumPlayTime = 1.0f;
}

cEmitter::cEmitter(EmberParticles::IEmberParticleEmitter* effect, const Engine::cVector2* position, bool external,
                   const std::string& name, cExplodingManager* manager, int variantIndex, bool followGameSpeed,
                   bool ignoreGamePause)
    : m_effect(effect), m_variantIndex(variantIndex), m_external(external), m_manager(manager), m_name(name),
      m_followGameSpeed(followGameSpeed), m_ignoreGamePause(ignoreGamePause)
{
    m_matrix.setAxis(0.0f, 0.0f, 1.0f);
    setPosition(position);
}

cEmitter::~cEmitter()
{
    if (m_manager)
        m_manager->releaseParticle(this);
    if (m_external)
        unregisterEmitter(this);
}

void cEmitter::detachFromManager()
{
    m_effect.reset();
    // With the pointer cleared, the destructor no longer calls releaseParticle on a manager that
    // is gone.
    m_manager = nullptr;
}

float cEmitter::randomDelay() const
{
    return m_period >= 1 ? static_cast<float>(Engine::randomInt(0, m_period)) : 0.0f;
}

bool cEmitter::update(float dt)
{
    if (!s_updateEnabled || !m_effect)
        return false;
    // The limit applies after the scale: at scale 2, a dt of 0.1 gives 0.2, while 0.25 gives 0.3
    // instead of 0.5.
    const float step = std::min(dt * s_timeScale, kMaxStep);
    m_time += step;

    sPerfTimer timer;
    timer.start();
    m_effect->PrepareMove(m_time, step);
    if (m_position)
        m_effect->Move(m_time, step, m_position->x, m_position->y, 0.0f, m_state == 0);
    else
        m_effect->Move(m_time, step);
    timer.stop();
    cExplodingManager::s_counters.m_updateMicroseconds += timer.elapsedMicroseconds();
    cExplodingManager::s_counters.m_particlesUpdated += m_effect->GetNumParticles();

    if (m_state == 0)
    {
        if (m_waitTime > 0.0f)
            m_waitTime -= step;
        // A play ends only when the minimum time is over and no particles are left; without the
        // minimum, an effect that has not emitted yet would count as finished.
        if (m_waitTime <= 0.0f && !m_effect->HasParticles())
        {
            if (m_repeats > 0)
                --m_repeats;
            // With 2 repeats, the first end leaves 1 and starts the wait; the second leaves 0, the
            // state stays 0 and the emitter is no longer alive. The value -1 is not counted down.
            if (m_repeats == -1 || m_repeats > 0)
            {
                m_waitTime = m_randomDelay ? randomDelay() : static_cast<float>(m_period);
                m_state = 1;
            }
        }
    }
    else if (m_state == 1)
    {
        m_waitTime -= step;
        if (m_waitTime <= 0.0f)
            restart();
    }
    return isEmitterAlive(this);
}

void cEmitter::restart()
{
    m_state = 0;
    m_stopped = false;
    m_time = 0.0f;
    // The repeats are not refilled: an emitter restarted after its last play has 0 left and plays
    // just once more.
    m_waitTime = kMinimumPlayTime;
    if (m_effect)
        m_effect->Reset();
}

void cEmitter::draw(int count)
{
    if (!m_effect)
        return;
    sPerfTimer timer;
    timer.start();
    if (count < 0)
        m_effect->Render();
    else
        m_effect->Render(count, true);
    timer.stop();
    cExplodingManager::s_counters.m_drawMicroseconds += timer.elapsedMicroseconds();
}

void cEmitter::noop() {}

void cEmitter::setPosition(const Engine::cVector2* position)
{
    if (!position)
        m_position.reset();
    else if (m_position)
        *m_position = *position;
    else
        m_position = std::make_unique<Engine::cVector2>(*position);
}

void cEmitter::setAngle(float radians)
{
    if (m_effect)
        m_effect->SetAngle(radians);
}

void cEmitter::setAxisAngle(float radians)
{
    m_matrix.setAxisAngle(radians);
    if (m_effect)
        m_effect->SetLocalMatrix(m_matrix.getRows());
}

void cEmitter::setTranslation(const Engine::cVector2& position)
{
    m_matrix.setTranslation(position.x, position.y, m_matrix.at(2, 3));
    if (m_effect)
        m_effect->SetLocalMatrix(m_matrix.getRows());
}

void cEmitter::setRepeat(int loop, float period, bool random)
{
    m_repeats = loop;
    m_period = Engine::truncateToInt(period);
    m_randomDelay = random;
    if (random)
    {
        m_state = 1;
        m_waitTime = randomDelay();
    }
}

bool isEmitterAlive(const cEmitter* emitter)
{
    if (!emitter || emitter->m_stopped)
        return false;
    // State 2 counts down neither repeats nor wait time, so an idle emitter with plays left stays
    // alive even without particles.
    if (emitter->getRepeats() > 0 || emitter->getRepeats() == -1 || emitter->getWaitTime() > 0.0f)
        return true;
    return emitter->getEffect() && emitter->getEffect()->HasParticles();
}
