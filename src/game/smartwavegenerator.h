// Turns the random entries of a mission's waves into real ones: each draws an entry from a range
// of neighbouring waves, made stronger or weaker by the distance to its source wave and spread
// at random in speed, attack and reward ("game/smart_wave_generator.xml" holds the bounds). It
// can also make a further wave out of the resolved ones.
#pragma once

#include <memory>
#include <vector>

class cWave;

class cSmartWaveGenerator
{
public:
    // The defaults, then the file's values when it exists.
    cSmartWaveGenerator();
    virtual ~cSmartWaveGenerator();

    cSmartWaveGenerator(const cSmartWaveGenerator&) = delete;
    cSmartWaveGenerator& operator=(const cSmartWaveGenerator&) = delete;

    // Resolves every random entry in place, in wave and entry order, and remembers the waves
    // (still the caller's). An entry whose range holds no candidate is removed.
    void resolveWaves(const std::vector<cWave*>& waves);
    // A further wave (the caller's): a copy of a remembered wave drawn at random, its health
    // grown with the distance and its spread shifted by how far the number lies beyond the
    // remembered ones; a copy of the template when nothing is remembered.
    std::unique_ptr<cWave> generateWave(const cWave& templateWave, int waveNumber) const;

    float getHealthDivisor() const { return m_fhc; }
    float getSpreadShift() const { return m_afcAdditional; }
    float getSpreadLow() const { return m_afc[0]; }
    float getSpreadHigh() const { return m_afc[1]; }

private:
    float m_fhc = 1.0f;
    float m_afcAdditional = 0.1f;
    float m_afc[2] = {0.9f, 1.1f};
    std::vector<cWave*> m_waves;
};
