// The exploding manager's life and its emitters: the particle library on the game's device, the
// requests for new effects, the per-frame update with the game's speed-up and pause, drawing.
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/particlerecord.h"

#include "common/gamestate.h"
#include "gfx/gfxparticledevice.h"
#include "gfx/gfxparticlefiles.h"
#include "gfx/gfxrenderer.h"

#include "debug.h"
#include "ember/emberexception.h"
#include "ember/emberparticles.h"
#include "graphics/graphics.h"
#include "mathutil.h"

#include <algorithm>

// Starts the particle library, turns named records into emitters and advances them. A request
// finds a record, loads its file if needed, creates the effect and enters the emitter in one of
// two lists: the manager's explosions, deleted here when finished, or the caller-owned emitters,
// which are advanced here but left to their owners. Drawing the explosions measures the covered
// area, which explode checks before it accepts another. The queued particles are drawn by a flush
// function registered with the renderer.
sParticleCounters cExplodingManager::s_counters;

namespace
{
    constexpr float kMinimumFps = 20.0f;

    std::vector<cEmitter*> s_externalEmitters;
    // The manager whose library the renderer's particle flush draws.
    cExplodingManager* s_flushTarget = nullptr;

    void flushTargetParticles()
    {
        // The renderer holds a plain function pointer without an object, so the manager to flush
        // is found through this variable.
        if (s_flushTarget)
            s_flushTarget->flushParticles();
    }

    // The step of one emitter: the game's speed-up for those that follow it, none while paused
    // for those that keep to the pause.
    float stepFor(const cEmitter& emitter, float dt, const cGameState* state)
    {
        if (!state)
            return dt;
        float step = dt;
        if (state->isSpeedUp() && emitter.followsGameSpeed())
            step = static_cast<float>(state->getSpeedUpFactor()) * dt;
        // The pause is applied last and so overrides the speed-up: with factor 2, a dt of 0.02
        // gives 0.04, or 0 while paused.
        if (state->isPaused() && !emitter.ignoresGamePause())
            step = 0.0f;
        return step;
    }
}

const std::vector<cEmitter*>& getExternalEmitters()
{
    return s_externalEmitters;
}

void unregisterEmitter(cEmitter* emitter)
{
    auto it = std::find(s_externalEmitters.begin(), s_externalEmitters.end(), emitter);
    if (it == s_externalEmitters.end())
        return;
    *it = s_externalEmitters.back();
    // The last entry has taken the freed place, so the order is not kept: removing A from A, B, C
    // leaves C, B.
    s_externalEmitters.pop_back();
}

cExplodingManager::cExplodingManager()
{
    auto* graphics = dynamic_cast<Engine::cGraphics*>(Engine::iGraphics::getInstance());
    if (graphics && graphics->getDevice())
    {
        try
        {
            m_library.reset(EmberParticles::CreateParticleLibrary(EmberParticles::EMBER_SDK_VERSION,
                                                                  EmberParticles::EMBER_FLAG_SHORT_VERTICES));
            m_device = std::make_unique<EmberParticles::CGraphicsDevice_D3D8>(graphics->getDevice(), m_library->GetBatchSize());
            m_bitmapsLoader = std::make_unique<EmberBitmapsFileLoader>(m_device.get());
            m_library->Init(m_device.get(), m_bitmapsLoader.get());
        }
        catch (const std::exception& e)
        {
            Engine::debugLog("** Particle library can't be started: %s.", e.what());
            // The library goes first because Init may already have given it raw pointers to the
            // loader and the device.
            m_library.reset();
            m_bitmapsLoader.reset();
            m_device.reset();
        }
    }
    else
    {
        Engine::debugLog("** Particle library needs a graphics device; no effects.");
    }
    if (m_library)
    {
        s_flushTarget = this;
        gfxRenderer::setParticleFlush(&flushTargetParticles);
    }
    // The catalogue is read even without a library; records can then be found, but
    // createEmitterFor still answers null.
    loadParticles();
}

cExplodingManager::~cExplodingManager()
{
    // The explosions go while the records still exist, because each emitter's destructor calls
    // releaseParticle on this manager.
    clearExplosions();
    // Caller-owned emitters should be gone by now; any left would hold effects of files freed
    // below and a pointer to this manager.
    for (cEmitter* emitter : s_externalEmitters)
        if (emitter->getManager() == this)
            emitter->detachFromManager();
    Engine::debugLog("~cExplodingManager() %d", static_cast<int>(m_particles.size()));
    for (auto& entry : m_particles)
        if (entry.second->m_file)
        {
            Engine::debugLog("Deleting %s", entry.first.c_str());
            entry.second->unloadFile();
        }
    m_particles.clear();
    // A manager created later may have taken over the flush; its registration must then stay.
    if (s_flushTarget == this)
    {
        s_flushTarget = nullptr;
        gfxRenderer::setParticleFlush(nullptr);
    }
    if (m_library)
        m_library->Done();
    m_library.reset();
    m_bitmapsLoader.reset();
    m_device.reset();
}

cEmitter* cExplodingManager::explode(const char* name, const Engine::cVector2* position, bool)
{
    // A screen full many times over costs every frame its fill; new explosions wait until the
    // older ones (or the other effects) fade.
    const double screen = static_cast<double>(gfxRenderer::getScreenWidth()) * static_cast<double>(gfxRenderer::getScreenHeight());
    // At 1024 by 768 the limit is 8 * 786432 = 6291456. The coverage changes with drawing, not
    // with each request, so several requests between two draws are judged by the same value.
    if (m_coverage > kMaxCoverageScreens * screen)
        return nullptr;
    return createByName(name, position, true);
}

cEmitter* cExplodingManager::createEmitter(const char* name, const Engine::cVector2* position, bool force)
{
    if (!force && gfxRenderer::getFps() < kMinimumFps)
        return nullptr;
    return createByName(name, position, false);
}

cEmitter* cExplodingManager::createByName(const char* name, const Engine::cVector2* position, bool managerOwned)
{
    sParticleRecord* record = findParticle(name, -1);
    if (!record)
        return nullptr;
    cEmitter* emitter = createEmitterFor(record, position ? position : &record->m_position, managerOwned);
    // The record's offset is applied here and not in createEmitterFor, so a direct caller of that
    // method gets the effect without it.
    if (emitter && emitter->getEffect())
        emitter->getEffect()->SetOffset(record->m_offset.x, record->m_offset.y, 0.0f);
    return emitter;
}

cEmitter* cExplodingManager::createEmitterFor(sParticleRecord* record, const Engine::cVector2* position, bool managerOwned)
{
    if (!record || !m_library)
        return nullptr;
    EmberParticles::IEmberParticleEmitter* effect = nullptr;
    // Exceptions from the library and the one thrown below for a file without emitters end in the
    // same handler, so the caller sees only null.
    try
    {
        // The file stays with the record for later requests. If it can't be opened, nothing is
        // stored and the next request tries again.
        if (!record->m_file)
        {
            EmberParticles::cEmberFile file;
            if (!file.open(record->m_fileName.c_str()))
                return nullptr;
            record->m_file.reset(m_library->LoadEmberFile(&file));
            if (record->m_file)
                record->m_file->CreateTextures();
        }
        if (!record->m_file)
            return nullptr;
        // The first prototype names the effect; a file without one has nothing to play.
        if (record->m_file->GetNumEmitters() < 1)
            throw EmberParticles::CEmberException("the file holds no emitter");
        effect = record->m_file->CreateEmitter(record->m_file->GetEmitter(0)->GetName());
    }
    catch (const std::exception& e)
    {
        Engine::debugLog("** Particle '%s' can't be loaded: %s.", record->m_name.c_str(), e.what());
        return nullptr;
    }
    if (!effect)
        return nullptr;
    // The external flag makes the destructor take the emitter off the caller-owned list, so an
    // owner can simply delete it.
    auto* emitter = new cEmitter(effect, position, !managerOwned, record->m_name, this, record->m_variantIndex,
                                 !record->m_withoutAcceleration, record->m_ignoreGamePause);
    emitter->m_repeats = record->m_loop;
    emitter->m_period = Engine::truncateToInt(record->m_period);
    emitter->m_randomDelay = record->m_random;
    if (record->m_random)
    {
        // A random record starts in the waiting state; update calls restart for the first play
        // once the drawn delay has run out.
        emitter->m_state = 1;
        emitter->m_waitTime = emitter->randomDelay();
    }
    if (managerOwned)
        m_explosions.push_back(emitter);
    else
        s_externalEmitters.push_back(emitter);
    // Counted after the failing exits, so a request that returned null adds no use; the emitter's
    // destructor gives the use back through releaseParticle.
    ++record->m_useCount;
    return emitter;
}

void cExplodingManager::updateAll(float dt)
{
    if (dt == 0.0f)
        return;
    m_particleCount = 0;
    const cGameState* state = getGameState();
    for (size_t i = 0; i < m_explosions.size();)
    {
        cEmitter* emitter = m_explosions[i];
        if (emitter->update(stepFor(*emitter, dt, state)))
        {
            // The effect can't be null here, as update returns false without one.
            m_particleCount += emitter->getEffect()->GetNumParticles();
            ++i;
            continue;
        }
        // The last explosion moves into this place and i stays, so the moved one is still advanced
        // in this pass.
        m_explosions[i] = m_explosions.back();
        m_explosions.pop_back();
        delete emitter;
    }
    // Without explosions the old measure is dropped, so it can't hold back new ones before the
    // next draw.
    if (m_explosions.empty())
        m_coverage = 0.0;
    const size_t external = s_externalEmitters.size();
    // The size taken beforehand keeps emitters added during the loop out of this pass; the second
    // test guards against a list that has become shorter.
    for (size_t i = 0; i < external && i < s_externalEmitters.size(); ++i)
    {
        cEmitter* emitter = s_externalEmitters[i];
        emitter->update(stepFor(*emitter, dt, state));
    }
}

void cExplodingManager::drawExplosions()
{
    // What was drawn since the explosions last were: the frame's other effects (those of the
    // units, towers and bullets), counted with the explosions.
    const double others = m_device ? m_device->takeQueuedArea() : 0.0;
    for (cEmitter* emitter : m_explosions)
        emitter->draw(-1);
    // The second reading covers the explosions just drawn: 500000 from other effects and 300000
    // from explosions give 800000.
    m_coverage = m_device ? others + m_device->takeQueuedArea() : 0.0;
}

void cExplodingManager::clearExplosions()
{
    std::vector<cEmitter*> explosions;
    // The member list is already empty while the destructors run, so nothing they call can meet a
    // deleted explosion in it.
    explosions.swap(m_explosions);
    m_coverage = 0.0;
    for (cEmitter* emitter : explosions)
        delete emitter;
}

void cExplodingManager::flushParticles()
{
    if (!m_library)
        return;
    // The renderer calls this through its flush pointer, so a library exception is logged here
    // instead of passing into the renderer.
    try
    {
        m_library->Flush();
    }
    catch (const std::exception& e)
    {
        Engine::debugLog("** Particles can't be drawn: %s.", e.what());
    }
}

void cExplodingManager::removeExplosion(cEmitter* emitter)
{
    // The search compares addresses in the explosion list only, so a caller-owned emitter is not
    // found and stays untouched.
    auto it = std::find(m_explosions.begin(), m_explosions.end(), emitter);
    if (!emitter || it == m_explosions.end())
        return;
    *it = m_explosions.back();
    m_explosions.pop_back();
    delete emitter;
}

void cExplodingManager::dumpEmitters()
{
    Engine::debugLog("Emitters=%d ExtEmitters=%d", static_cast<int>(m_explosions.size()),
                     static_cast<int>(s_externalEmitters.size()));
    Engine::debugLog("------------");
    for (cEmitter* emitter : m_explosions)
        Engine::debugLog("%s", emitter->getName().c_str());
    for (cEmitter* emitter : s_externalEmitters)
        Engine::debugLog("%s", emitter->getName().c_str());
}
