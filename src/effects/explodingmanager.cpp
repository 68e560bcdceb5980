// The exploding manager without a particle library: no effect is known.
#include "effects/explodingmanager.h"

cExplodingManager::cExplodingManager() = default;

cExplodingManager::~cExplodingManager() = default;

cEmitter* cExplodingManager::createEmitter(const char*, const Engine::cVector2* position, bool)
{
    return createEmitterFor(nullptr, position, false);
}

cEmitter* cExplodingManager::createEmitterFor(sParticleRecord*, const Engine::cVector2*, bool)
{
    return nullptr;
}

void cExplodingManager::flushParticles() {}

void unregisterEmitter(cEmitter*) {}
