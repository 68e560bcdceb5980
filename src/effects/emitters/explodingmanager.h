// The game's particle effects: the exploding manager owns the particle library and the catalogue
// of named effects ("particles/particles.xml"), loads each effect's file on first use, hands out
// emitters (one-shot explosions it keeps, or effects their callers own), advances them every
// frame with the game's speed-up and pause, and draws its explosions. One lives for the whole run.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EmberParticles
{
    class CGraphicsDevice_D3D8;
    class IEmberParticleLibrary;
}

class EmberBitmapsFileLoader;
class cEmitter;
struct sParticleRecord;

// The particle work of one frame, for diagnostics; the frame update clears it.
struct sParticleCounters
{
    int64_t m_updateMicroseconds = 0;
    int64_t m_drawMicroseconds = 0;
    int64_t m_particlesUpdated = 0;
};

class cExplodingManager
{
public:
    // Creates the particle library on the graphics service's device and reads the catalogue.
    // Without a graphics device the library is not made and every request answers null.
    cExplodingManager();
    // Deletes the manager's explosions and every loaded file, then the library. Caller-owned
    // emitters still alive are made inert (their effects freed) rather than left dangling.
    virtual ~cExplodingManager();

    cExplodingManager(const cExplodingManager&) = delete;
    cExplodingManager& operator=(const cExplodingManager&) = delete;

    // Reads the catalogue ("particlesSimplified/particles.xml" at the low performance level when
    // it exists, else "particles/particles.xml"); a missing one leaves it empty.
    void loadParticles();
    // A record of the name: its holiday variant during a holiday, a random variant for -1;
    // null for a null or unknown name.
    sParticleRecord* findParticle(const char* name, const int& variantIndex);
    // A one-shot effect that the manager keeps and deletes when it ends; null for an unknown
    // name or a file that cannot be loaded, and while the particles of the frame drawn last (the
    // explosions and every other effect) covered more than kMaxCoverageScreens screens (their
    // boxes added up). Callers may adjust it at once
    // but never keep it.
    cEmitter* explode(const char* name, const Engine::cVector2* position, bool force);
    // A new emitter of the named effect at the position (or the effect's own point when null),
    // owned by the caller; null for an unknown name or file, or, unless forced, while the frame
    // rate is below 20 a second.
    cEmitter* createEmitter(const char* name, const Engine::cVector2* position, bool force);
    // The common worker of the two requests; null without a record or a loadable effect.
    cEmitter* createEmitterFor(sParticleRecord* record, const Engine::cVector2* position, bool managerOwned);

    // Advances every emitter by dt with the game's speed-up and pause; deletes finished
    // explosions. Nothing for dt 0.
    void updateAll(float dt);
    // Draws every explosion, whole, and measures the area the frame's particles cover: the
    // explosions' and those drawn since the last call.
    void drawExplosions();
    // The area (game units squared) the boxes of the frame's particles covered when the
    // explosions were drawn last.
    double getCoverage() const { return m_coverage; }
    // The most screens the explosions may cover before new ones wait.
    static constexpr double kMaxCoverageScreens = 8.0;
    // Deletes every explosion.
    void clearExplosions();
    // Draws the particles queued so far.
    void flushParticles();
    // Unloads every particle file that no live emitter uses.
    void freeUnusedParticles();
    // Destroys and creates again the textures of every loaded file.
    void reloadTextures();
    // Restores the textures of every loaded file.
    void refreshTextures();
    // Gives the emitter's use of its record back (unloading a roll-out file after its last use).
    void releaseParticle(cEmitter* emitter);
    // Deletes one explosion; nothing for null or an emitter that is not one.
    void removeExplosion(cEmitter* emitter);
    // Traces the emitter counts and names.
    void dumpEmitters();

    int getMaxParticles() const { return m_maxParticles; }
    // Live particles of the explosions after the last update.
    int getParticleCount() const { return m_particleCount; }
    const std::vector<cEmitter*>& getExplosions() const { return m_explosions; }
    // Records of the catalogue, by name, variants in file order.
    const std::multimap<std::string, std::unique_ptr<sParticleRecord>>& getRecords() const { return m_particles; }

    // The particle work of this frame.
    static sParticleCounters s_counters;
    static void clearCounters() { s_counters = sParticleCounters(); }

private:
    // A random variant of the name (its holiday one during a holiday) at the position or the
    // record's own point, with the record's offset.
    cEmitter* createByName(const char* name, const Engine::cVector2* position, bool managerOwned);

    std::unique_ptr<EmberParticles::IEmberParticleLibrary> m_library;
    std::unique_ptr<EmberParticles::CGraphicsDevice_D3D8> m_device;
    std::vector<cEmitter*> m_explosions;
    std::unique_ptr<EmberBitmapsFileLoader> m_bitmapsLoader;
    int m_maxParticles = -1;
    int m_particleCount = 0;
    double m_coverage = 0.0;
    std::multimap<std::string, std::unique_ptr<sParticleRecord>> m_particles;
};

// The caller-owned emitters that the manager advances every frame.
const std::vector<cEmitter*>& getExternalEmitters();
