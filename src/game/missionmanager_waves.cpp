// The mission manager's waves: the wave that runs, its clock (slowed while the enemies are
// frozen), and the forwards to the current wave.
#include "game/missionmanager.h"

#include "common/gamestate.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"
#include "game/smartwavegenerator.h"
#include "game/wave.h"

// Runs one wave at a time from the owned list: an index picks it, and a clock set back to zero at
// its start drives its spawning. Starting a wave prepares it and then its trails, an update hands
// it the clock, and the queries and scaling pass to the current wave, doing nothing or answering
// false when the index is past the end.
void cMissionManager::setWaves(std::vector<std::unique_ptr<cWave>> waves)
{
    m_waves = std::move(waves);
    m_currentWave = 0;
    m_waveClock = 0.0f;
    m_waveResult = 0;
}

void cMissionManager::clearWaves()
{
    // The index, the clock and the result stay; the empty list alone makes the current wave null.
    m_waves.clear();
}

void cMissionManager::appendWave(std::unique_ptr<cWave> wave)
{
    if (wave)
        m_waves.push_back(std::move(wave));
}

cWave* cMissionManager::getCurrentWave() const
{
    return m_currentWave < m_waves.size() ? m_waves[m_currentWave].get() : nullptr;
}

bool cMissionManager::startWave(unsigned index)
{
    const cGameState* state = getGameState();
    const bool tournament = state && state->isTournamentBattle();
    // With 5 waves, index 7 starts wave 2; in a tournament it stays 7, no wave is found and the
    // call fails. The empty check keeps the remainder from dividing by zero.
    m_currentWave = !tournament && !m_waves.empty() ? index % static_cast<unsigned>(m_waves.size()) : index;
    m_waveClock = 0.0f;
    m_waveResult = 0;
    cWave* wave = getCurrentWave();
    if (!wave)
        return false;
    wave->prepare();
    wave->startTrails();
    return true;
}

bool cMissionManager::updateWave(float dt)
{
    if (m_currentWave >= m_waves.size())
        return false;
    const cEnemyManager* enemies = getEnemyManager();
    const cGame* mission = getRunningMission();
    const bool frozen = enemies && mission && enemies->m_frozen;
    m_waveClock += frozen ? mission->getFreezeSlowFactor() * dt : dt;
    // The wave gets the accumulated clock, not the step.
    m_waveResult = m_waves[m_currentWave]->update(m_waveClock) ? 1 : 0;
    return m_waveResult != 0;
}

void cMissionManager::collectUpcomingSpawns(tUpcomingSpawns& table, float now) const
{
    if (const cWave* wave = getCurrentWave())
        wave->collectUpcomingSpawns(table, now);
}

bool cMissionManager::waveHasUnitKind(int kind) const
{
    const cWave* wave = getCurrentWave();
    return wave && wave->hasUnitKind(kind);
}

bool cMissionManager::nextWaveHasUnitKind(int kind) const
{
    // No wrapping here, so on the last wave the answer is false.
    const size_t next = static_cast<size_t>(m_currentWave) + 1;
    return next < m_waves.size() && m_waves[next]->hasUnitKind(kind);
}

void cMissionManager::scaleWaveUnits(float factorHealth, float factorSpeedMove)
{
    if (cWave* wave = getCurrentWave())
        wave->scaleUnits(factorHealth, factorSpeedMove);
}

void cMissionManager::scaleWaveUnitsAndColour(float factorHealth, float factorSpeedMove, uint32_t colour)
{
    if (cWave* wave = getCurrentWave())
        wave->scaleUnitsAndColour(factorHealth, factorSpeedMove, colour);
}
