// Filling tournament wave templates and deriving the waves that follow the last one.
#include "tournament/tournamentwavegenerator.h"

#include "common/placeholders.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "game/enemies/enemymanager.h"
#include "game/wave.h"
#include "mathutil.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdint>

namespace
{
    const char* const kTuningFile = "game/tournament_wave_generator.xml";
    const wchar_t* const kPlaceholder = L"%";
    // The unit the "random" kind 2 always sends (an aircraft: it flies along path 2).
    constexpr int kAircraftUnit = 6;
    constexpr int kAircraftPath = 2;
    // From this wave index on, the tuned counts double.
    constexpr int kDoubleCountAfter = 20;
    // Units of one entry, and their change per wave; seconds between two; the factors on a
    // unit's health and money; the interval's factor per wave.
    constexpr float kMostUnits = 1000.0f;
    constexpr int kMostIntervalSeconds = 3600;
    constexpr float kMostFactor = 1.0e6f;
    constexpr float kMostIntervalMultiplier = 10.0f;

    // The attribute's first word (empty for an absent one).
    std::wstring firstWord(Engine::iXML* node, const char* name)
    {
        const std::wstring& text = node->getAttribute(name);
        const size_t begin = text.find_first_not_of(L" \t\r\n");
        if (begin == std::wstring::npos)
            return std::wstring();
        const size_t end = text.find_first_of(L" \t\r\n", begin);
        return text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
    }

    bool isPlaceholder(Engine::iXML* node, const char* name)
    {
        return firstWord(node, name) == kPlaceholder;
    }

    void write(Engine::iXML* node, const char* name, const std::wstring& value)
    {
        node->getAttributes()[name] = value;
    }

    // The units file's id of a name; 0 for a name it does not hold.
    int unitIdOf(const std::string& name)
    {
        const auto& ids = getUnitIdsByName();
        const auto it = ids.find(name);
        return it == ids.end() ? 0 : it->second;
    }
}

cTournamentWaveGenerator::cTournamentWaveGenerator()
{
    Engine::iXML* document = openDataXml(kTuningFile);
    if (!document)
        return;
    loadSettings(document);
    releaseXml(document);
}

cTournamentWaveGenerator::~cTournamentWaveGenerator() = default;

void cTournamentWaveGenerator::loadSettings(Engine::iXML* root)
{
    if (!root)
        return;
    if (Engine::iXML* count = findXmlChild(root, "enemy_count"))
        wstringToFloatWithin(m_countDelta, count->getAttribute("delta"), -kMostUnits, kMostUnits);
    if (Engine::iXML* frequency = findXmlChild(root, "enemy_frequece"))
        wstringToFloatWithin(m_intervalMultiplier, frequency->getAttribute("multiplier"), 0.0f, kMostIntervalMultiplier);
    if (Engine::iXML* units = findXmlChild(root, "units_params"))
        forEachXmlChild(units, [this](Engine::iXML* unit) {
            std::string name;
            wstringToString(name, firstWord(unit, "enemy_id"));
            int count = 0;
            int interval = 0;
            float health = 0.0f;
            float money = 0.0f;
            wstringToIntWithin(count, unit->getAttribute("count"), 0, static_cast<int>(kMostUnits));
            wstringToIntWithin(interval, unit->getAttribute("delta_time"), 0, kMostIntervalSeconds);
            wstringToFloatWithin(health, unit->getAttribute("factor_health"), 0.0f, kMostFactor);
            wstringToFloatWithin(money, unit->getAttribute("factor_money"), 0.0f, kMostFactor);
            m_unitParams[name] = {static_cast<float>(count), static_cast<float>(interval), health, money};
        });
    if (Engine::iXML* waves = findXmlChild(root, "waves_params"))
    {
        m_waveHealthFactors.assign(static_cast<size_t>(std::max(0, waves->getChildCount())), 0.0f);
        // A child without a factor repeats the one before it (the first gives 0).
        float factor = 0.0f;
        size_t index = 0;
        forEachXmlChild(waves, [&](Engine::iXML* wave) {
            wstringToFloatWithin(factor, wave->getAttribute("factor_health"), 0.0f, kMostFactor);
            if (index < m_waveHealthFactors.size())
                m_waveHealthFactors[index++] = factor;
        });
    }
}

float cTournamentWaveGenerator::waveHealthFactor(int waveIndex) const
{
    if (m_waveHealthFactors.empty())
        return 0.0f;
    const size_t last = m_waveHealthFactors.size() - 1;
    return m_waveHealthFactors[std::min(static_cast<size_t>(std::max(0, waveIndex)), last)];
}

void cTournamentWaveGenerator::fillWaveTemplate(Engine::iXML* wave, int waveIndex) const
{
    Engine::iXML* enemies = wave ? findXmlChild(wave, "enemies") : nullptr;
    forEachXmlChild(enemies, [&](Engine::iXML* entry) {
        int random = -1;
        // A choice: 0 or less none, 1 and 2 one kind each, more either kind.
        wstringToIntWithin(random, entry->getAttribute("random"), -1, 3);
        if (random <= 0)
            return;
        const int lo = random == 2 ? kAircraftUnit : 0;
        const int hi = random == 1 ? kAircraftUnit : kAircraftUnit + 1;

        std::string name;
        int id = 0;
        if (isPlaceholder(entry, "enemy_id"))
        {
            id = Engine::randomInt(lo, hi);
            getUnitIdsByName();
            name = getUnitNameById(id);
            // An id the units file does not name leaves the placeholder (the reader drops it).
            if (!name.empty())
                write(entry, "enemy_id", Engine::utf8ToWide(name));
        }
        else
        {
            wstringToString(name, firstWord(entry, "enemy_id"));
            id = unitIdOf(name);
        }

        if (isPlaceholder(entry, "path_id"))
            write(entry, "path_id", intToWString(id >= kAircraftUnit ? kAircraftPath : Engine::randomInt(0, 2)));

        // Without tuning for the unit, its count, interval and factors keep their placeholders.
        const auto params = m_unitParams.find(name);
        if (params == m_unitParams.end())
            return;
        const tUnitParams& unit = params->second;
        if (isPlaceholder(entry, "count"))
        {
            long long count = Engine::truncateToInt(unit[0]);
            if (waveIndex > kDoubleCountAfter)
                count *= 2;
            write(entry, "count", int64ToWString(count));
        }
        if (isPlaceholder(entry, "delta_time"))
            write(entry, "delta_time", intToWString(Engine::truncateToInt(unit[1])));
        if (isPlaceholder(entry, "factor_health"))
        {
            const float health = waveHealthFactor(waveIndex) * unit[2];
            // No health means no reward to share out: the money factor is 0, not unbounded.
            const float money = health != 0.0f ? unit[3] / health : 0.0f;
            write(entry, "factor_health", numberToWString(health));
            write(entry, "factor_money", numberToWString(money));
        }
    });
}

std::unique_ptr<cWave> cTournamentWaveGenerator::makeNextWave(const cWave& source, int /*unused*/) const
{
    auto wave = std::make_unique<cWave>(source);
    const int delta = Engine::truncateToInt(m_countDelta);
    for (sWaveEntry& entry : wave->getEntries())
    {
        // A negative delta empties an entry at most; the count never wraps around.
        const long long count = static_cast<long long>(entry.initialCount) + delta;
        entry.initialCount = static_cast<unsigned>(std::clamp(count, 0LL, static_cast<long long>(UINT32_MAX)));
        entry.interval *= m_intervalMultiplier;
    }
    return wave;
}
