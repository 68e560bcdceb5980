// One entry of the particle-effect catalogue: where its particle file is, how its effects
// repeat and follow the game's speed and pause, and the file once loaded.
#pragma once

#include "vector2.h"

#include <memory>
#include <string>

namespace EmberParticles
{
    class IEmberFile;
}

struct sParticleRecord
{
    sParticleRecord();
    ~sParticleRecord();
    sParticleRecord(const sParticleRecord&) = delete;
    sParticleRecord& operator=(const sParticleRecord&) = delete;

    // Destroys the file's textures and frees it; nothing when it is not loaded.
    void unloadFile();

    // The loaded particle file, null until the first request.
    std::unique_ptr<EmberParticles::IEmberFile> m_file;
    // The emission point when a request gives none.
    Engine::cVector2 m_position;
    // The offset handed to every new effect.
    Engine::cVector2 m_offset;
    // Plays of an effect; -1 endless.
    int m_loop = 1;
    // Seconds between two plays.
    float m_period = 0.0f;
    // The delay before each play is drawn at random below the period.
    bool m_random = false;
    std::string m_name;
    // The particle file's path in the data folder.
    std::string m_fileName;
    bool m_withoutAcceleration = false;
    bool m_ignoreGamePause = false;
    // Live emitters made from this record.
    int m_useCount = 0;
    // Unload the file when the last emitter of this record goes.
    bool m_rollOut = false;
    // Position among the records of the same name, in file order.
    int m_variantIndex = 0;
};
