// Resolving the random wave entries and generating further waves from the resolved ones.
#include "game/smartwavegenerator.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "game/wave.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    const char* const kGeneratorFile = "game/smart_wave_generator.xml";
    // "fhc" divides a wave distance: held away from 0 (a zero, a negative zero or a tiny one
    // would make every health factor infinite) and from the float range's end.
    constexpr float kLeastHealthDivisor = 0.01f;
    constexpr float kMostHealthDivisor = 1.0e6f;
    // The spread multiplies speed, attack and reward around 1: held between 0 and 10, and its
    // shift per generated wave within a whole 1, so that the factors stay numbers.
    constexpr float kMostSpread = 10.0f;
    constexpr float kMostSpreadShift = 1.0f;

    void spread(sWaveEntry& entry, float factor)
    {
        entry.factorMoney *= factor;
        entry.factorHitPower *= factor;
        entry.factorSpeedAttack *= factor;
        entry.factorSpeedMove *= factor;
    }

    // Copies what the random entry takes from its source; its own times and range stay.
    void copyFromSource(sWaveEntry& entry, const sWaveEntry& source)
    {
        const float startTime = entry.nextSpawnTime;
        const float initialStartTime = entry.initialStartTime;
        const float range[2] = {entry.range[0], entry.range[1]};
        entry = source;
        entry.nextSpawnTime = startTime;
        entry.initialStartTime = initialStartTime;
        entry.range[0] = range[0];
        entry.range[1] = range[1];
    }
}

cSmartWaveGenerator::cSmartWaveGenerator()
{
    Engine::iXML* document = openDataXml(kGeneratorFile);
    if (!document)
        return;
    wstringToFloat2Within(m_afc, document->getAttribute("afc"), 0.0f, kMostSpread);
    wstringToFloatWithin(m_fhc, document->getAttribute("fhc"), kLeastHealthDivisor, kMostHealthDivisor);
    wstringToFloatWithin(m_afcAdditional, document->getAttribute("afc_additional"), -kMostSpreadShift, kMostSpreadShift);
    releaseXml(document);
}

cSmartWaveGenerator::~cSmartWaveGenerator() = default;

void cSmartWaveGenerator::resolveWaves(const std::vector<cWave*>& waves)
{
    m_waves.clear();
    const int count = static_cast<int>(waves.size());
    for (int a = 0; a < count; ++a)
    {
        std::vector<sWaveEntry>& entries = waves[a]->getEntries();
        for (size_t i = 0; i < entries.size();)
        {
            sWaveEntry& entry = entries[i];
            if (!entry.isRandom())
            {
                ++i;
                continue;
            }
            if (entry.nextSpawnTime < 0.0f)
            {
                float start = 0.0f;
                if (i > 0)
                {
                    const sWaveEntry& previous = entries[i - 1];
                    start = previous.nextSpawnTime + static_cast<float>(previous.remainingCount) * previous.interval;
                }
                entry.nextSpawnTime = entry.initialStartTime = start;
            }
            std::vector<std::pair<const sWaveEntry*, int>> candidates;
            // Only the waves of the list: a range read from a file may reach far beyond it, or be
            // no number at all (then it names nothing).
            const double from = a + std::trunc(static_cast<double>(entry.range[0]));
            const double to = a + std::trunc(static_cast<double>(entry.range[1]));
            const int first = from <= to ? static_cast<int>(std::clamp(from, 0.0, static_cast<double>(count))) : count;
            const int last = from <= to ? static_cast<int>(std::clamp(to, -1.0, count - 1.0)) : -1;
            for (int l = first; l <= last; ++l)
            {
                if (l == a)
                    continue;
                for (const sWaveEntry& source : waves[l]->getEntries())
                    if (!source.isRandom())
                        candidates.emplace_back(&source, l);
            }
            if (candidates.empty())
            {
                // Nothing to draw from: the entry could never spawn anything.
                Engine::debugLog("(WW) cSmartWaveGenerator: a random entry of wave %d has no candidate and is left out", a);
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const int k = Engine::randomInt(0, static_cast<int>(candidates.size()));
            const int l = candidates[static_cast<size_t>(k)].second;
            copyFromSource(entry, *candidates[static_cast<size_t>(k)].first);
            entry.factorHealth *= static_cast<float>(a - l) / m_fhc + 1.0f;
            spread(entry, Engine::randomFloat(m_afc[0], m_afc[1]));
            ++i;
        }
        m_waves.push_back(waves[a]);
    }
}

std::unique_ptr<cWave> cSmartWaveGenerator::generateWave(const cWave& templateWave, int waveNumber) const
{
    if (m_waves.empty())
        return std::make_unique<cWave>(templateWave);
    const int count = static_cast<int>(m_waves.size());
    const int k = Engine::randomInt(0, count);
    auto wave = std::make_unique<cWave>(*m_waves[static_cast<size_t>(k)]);
    const float shift = static_cast<float>(waveNumber - count) * m_afcAdditional;
    for (sWaveEntry& entry : wave->getEntries())
    {
        entry.factorHealth *= static_cast<float>(waveNumber - k) / m_fhc + 1.0f;
        spread(entry, Engine::randomFloat(m_afc[0] + shift, m_afc[1] + shift));
    }
    return wave;
}
