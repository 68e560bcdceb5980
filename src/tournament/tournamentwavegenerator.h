// The tournament missions' wave generator: fills the "%" placeholders of a wave template's enemy
// entries from its tuning file "game/tournament_wave_generator.xml" (a random unit, a path that
// suits it, its count and interval, and health and money factors that grow with the wave), and
// derives a following wave from a wave with more units and a changed interval. Its random
// numbers come from the engine's shared generator.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cWave;

class cTournamentWaveGenerator
{
public:
    // One unit's tuning: count, delta_time, health factor, money factor.
    using tUnitParams = std::array<float, 4>;

    // Reads the tuning file once (a missing file keeps the defaults: +5 units, interval x 0.01).
    cTournamentWaveGenerator();
    virtual ~cTournamentWaveGenerator();
    cTournamentWaveGenerator(const cTournamentWaveGenerator&) = delete;
    cTournamentWaveGenerator& operator=(const cTournamentWaveGenerator&) = delete;

    // Reads a tuning document's root over the current values; absent parts keep theirs.
    void loadSettings(Engine::iXML* root);

    // Replaces the placeholders of every enemy entry whose "random" is 1 or more, in place. A unit
    // without tuning keeps the "%" of its count, interval and factors (the wave reader then keeps
    // that entry's defaults); a wave index past the factors' table takes the last factor.
    void fillWaveTemplate(Engine::iXML* wave, int waveIndex) const;
    // A copy of the wave whose entries send more units (+ the count delta, truncated) at the
    // interval times the multiplier. The int is not used.
    std::unique_ptr<cWave> makeNextWave(const cWave& source, int unused = 0) const;
    static int fivefoldStep(int n) { return 5 * n + 5; }

    float getCountDelta() const { return m_countDelta; }
    float getIntervalMultiplier() const { return m_intervalMultiplier; }
    const std::map<std::string, tUnitParams>& getUnitParams() const { return m_unitParams; }
    const std::vector<float>& getWaveHealthFactors() const { return m_waveHealthFactors; }

private:
    // The wave's health factor: the table's entry, the last one past its end, 0 without any.
    float waveHealthFactor(int waveIndex) const;

    float m_countDelta = 5.0f;
    float m_intervalMultiplier = 0.01f;
    std::map<std::string, tUnitParams> m_unitParams;
    std::vector<float> m_waveHealthFactors;
};
