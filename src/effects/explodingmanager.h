// The game's manager of particle effects: hands out emitters of named effects and flushes the
// particles queued so far. Until the particle library is wired in it knows no effect, so every
// request answers null.
#pragma once

#include "vector2.h"

class cEmitter;
struct sParticleRecord;

class cExplodingManager
{
public:
    cExplodingManager();
    virtual ~cExplodingManager();

    cExplodingManager(const cExplodingManager&) = delete;
    cExplodingManager& operator=(const cExplodingManager&) = delete;

    // A new emitter of the named effect at the position (or the effect's own point when null),
    // owned by the caller; null when no effect has that name or, unless forced, while effects
    // are being skipped.
    cEmitter* createEmitter(const char* name, const Engine::cVector2* position, bool force);
    // The common worker of the emitter requests; null without a record.
    cEmitter* createEmitterFor(sParticleRecord* record, const Engine::cVector2* position, bool managerOwned);
    // Draws the particles queued so far.
    void flushParticles();
};

// Takes a caller-owned emitter off the manager's list; the caller deletes it afterwards.
void unregisterEmitter(cEmitter* emitter);
