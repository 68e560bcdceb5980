// The exploding manager's catalogue: reading "particles.xml" into records, finding a record by
// name with its holiday and random variants, and loading and unloading the records' files.
#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/particlerecord.h"

#include "common/gamestate.h"
#include "common/performancelevel.h"
#include "common/worldtable.h"
#include "common/xmlrelease.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "debug.h"
#include "ember/emberparticles.h"
#include "file/filemanager.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <set>

namespace
{
    constexpr const char* kCatalogue = "particles/particles.xml";
    constexpr const char* kSimplifiedCatalogue = "particlesSimplified/particles.xml";
    // The most repeats an effect may name, its longest period (the emitter counts it in whole
    // units) and the most particles the catalogue may allow.
    constexpr int kMaxRepeats = 1000000;
    constexpr float kMaxPeriod = 1.0e6f;
    constexpr int kMaxParticles = 1000000;

    std::unique_ptr<sParticleRecord> readRecord(Engine::iXML& node)
    {
        auto record = std::make_unique<sParticleRecord>();
        wstringToString(record->m_name, node.getAttribute("name"));
        wstringToString(record->m_fileName, node.getAttribute("filename"));
        float pair[2] = {0.0f, 0.0f};
        wstringToFloat2Within(pair, node.getAttribute("position"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        record->m_position = Engine::cVector2(pair[0], pair[1]);
        pair[0] = pair[1] = 0.0f;
        wstringToFloat2Within(pair, node.getAttribute("offset"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        record->m_offset = Engine::cVector2(pair[0], pair[1]);
        // The repeats: -1 for ever.
        wstringToIntWithin(record->m_loop, node.getAttribute("loop"), -1, kMaxRepeats);
        wstringToFloatWithin(record->m_period, node.getAttribute("period"), 0.0f, kMaxPeriod);
        wstringToBool(record->m_random, node.getAttribute("random"));
        wstringToBool(record->m_withoutAcceleration, node.getAttribute("without_acceleration"));
        wstringToBool(record->m_ignoreGamePause, node.getAttribute("ignore_game_pause"));
        wstringToBool(record->m_rollOut, node.getAttribute("roll_out"));
        return record;
    }
}

sParticleRecord::sParticleRecord() = default;

sParticleRecord::~sParticleRecord()
{
    unloadFile();
}

void sParticleRecord::unloadFile()
{
    if (!m_file)
        return;
    m_file->DestroyTextures();
    m_file.reset();
}

void cExplodingManager::loadParticles()
{
    const char* name = kCatalogue;
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    if (getPerformanceLevel() < 1 && files && files->fileExists(kSimplifiedCatalogue))
        name = kSimplifiedCatalogue;
    Engine::iXML* document = getExistingXml(name);
    if (!document)
        return;
    m_particles.clear();
    Engine::iXML* particles = nullptr;
    if (document->getChild("particles", particles) && particles)
    {
        // -1 for no limit.
        wstringToIntWithin(m_maxParticles, particles->getAttribute("max_particles"), -1, kMaxParticles);
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; particles->getChildAt(i, child, nullptr); ++i)
        {
            if (!child)
                continue;
            std::unique_ptr<sParticleRecord> record = readRecord(*child);
            record->m_variantIndex = static_cast<int>(m_particles.count(record->m_name));
            const std::string key = record->m_name;
            // Equal keys keep their insertion order, so variants stay in file order.
            m_particles.emplace(key, std::move(record));
        }
    }
    releaseXml(document);
}

sParticleRecord* cExplodingManager::findParticle(const char* name, const int& variantIndex)
{
    if (!name)
        return nullptr;
    std::string key = name;
    if (cGameState* state = getGameState())
    {
        const int holiday = getWorldHolidayKind(state->getCurrentWorld());
        if (holiday != 0)
        {
            const std::string feast = "feast" + std::to_string(holiday) + "_" + key;
            if (m_particles.count(feast) != 0)
                key = feast;
        }
    }
    const auto range = m_particles.equal_range(key);
    const int count = static_cast<int>(std::distance(range.first, range.second));
    if (count == 0)
        return nullptr;
    int index = variantIndex;
    if (index < 0 || index >= count)
        index = Engine::randomInt(0, count);
    auto it = range.first;
    std::advance(it, index);
    return it->second.get();
}

void cExplodingManager::freeUnusedParticles()
{
    Engine::debugLog("freeUnusedParticles");
    // Besides the names on the two lists, a record still in use keeps its file: an owner that
    // advances its emitter itself has taken it off the caller-owned list, and its effect
    // instance still reads the file.
    std::set<std::string> used;
    for (cEmitter* emitter : m_explosions)
        used.insert(emitter->getName());
    for (cEmitter* emitter : getExternalEmitters())
        used.insert(emitter->getName());
    int unloaded = 0;
    for (auto& [name, record] : m_particles)
    {
        if (record->m_file && record->m_useCount == 0 && used.count(name) == 0)
        {
            record->unloadFile();
            ++unloaded;
        }
    }
    Engine::debugLog("%d particles unloaded", unloaded);
}

void cExplodingManager::reloadTextures()
{
    for (auto& [name, record] : m_particles)
    {
        if (!record->m_file)
            continue;
        // A texture that cannot be made again leaves its frames blank; the effect still runs.
        try
        {
            record->m_file->DestroyTextures();
            record->m_file->CreateTextures();
        }
        catch (const std::exception& e)
        {
            Engine::debugLog("(WW) The textures of particle effect \"%s\" can't be made again: %s", name.c_str(), e.what());
        }
    }
}

void cExplodingManager::refreshTextures()
{
    for (auto& entry : m_particles)
        if (entry.second->m_file)
            entry.second->m_file->RestoreTextures();
}

void cExplodingManager::releaseParticle(cEmitter* emitter)
{
    if (!emitter)
        return;
    const auto range = m_particles.equal_range(emitter->getName());
    int index = 0;
    for (auto it = range.first; it != range.second; ++it, ++index)
    {
        if (index != emitter->getVariantIndex())
            continue;
        sParticleRecord& record = *it->second;
        if (record.m_useCount > 0 && --record.m_useCount == 0 && record.m_rollOut)
            record.unloadFile();
        return;
    }
}
