// The world's waves: reading the mission's waves into the mission manager (resolved by its
// smart wave generator), starting a wave, the repair wave counter, and the forwards to the
// mission manager's current wave.
#include "game/world.h"

#include "common/gamesoundmanager.h"
#include "common/xmldocuments.h"
#include "game/missionmanager.h"
#include "game/smartwavegenerator.h"
#include "game/wave.h"
#include "xml/xml.h"

// Hands the world's waves to the mission manager and forwards wave calls and queries to it; with
// no manager, loads and commands do nothing and queries return 0 or false. A load builds the
// waves, has the generator resolve them, prepares them, and only then moves their ownership to the
// manager. The repair wave counter is kept here: requestWaveCall sets it and startWave counts it
// down.
void cWorld::readWaves(Engine::iXML* mission)
{
    if (!m_missionManager)
        return;
    Engine::iXML* element = nullptr;
    if (!mission || !mission->getChild("waves", element))
        element = nullptr;
    // The templates are filled on a copy: the map document stays as loaded for the next read.
    Engine::cXML filled;
    if (auto* source = dynamic_cast<Engine::cXML*>(element); source && m_waveFiller)
    {
        filled.copyFrom(*source);
        int index = 0;
        forEachXmlChild(&filled, [&](Engine::iXML* wave) { m_waveFiller(wave, index++); });
        element = &filled;
    }
    // The leading :: is needed to reach the free function, since the plain name would find this
    // member. A missing "waves" child arrives here as null.
    std::vector<std::unique_ptr<cWave>> waves = ::readWaves(element);
    std::vector<cWave*> list;
    for (const auto& wave : waves)
        list.push_back(wave.get());
    // The generator gets borrowed pointers, valid because the vector still owns the waves.
    // Resolving comes before prepare, and both before the move, which gives the vector away.
    m_missionManager->getWaveGenerator().resolveWaves(list);
    for (const auto& wave : waves)
        wave->prepare();
    m_missionManager->setWaves(std::move(waves));
}

int cWorld::startWave(int index)
{
    if (m_missionManager)
    {
        m_missionManager->startWave(static_cast<unsigned>(index < 0 ? 0 : index));
        if (m_missionManager->nextWaveHasUnitKind(2))
            if (cGameSoundManager* sounds = getGameSoundManager())
                sounds->play("wave_start_aircraft");
    }
    const int counter = m_repairWaveCounter;
    if (counter <= 0)
        return counter;
    // Storing -1 instead of 0 ends the countdown: a counter of 2 makes successive starts return 1,
    // 0, then -1, so the 0 that marks the end is returned only once per request.
    m_repairWaveCounter = counter == 1 ? -1 : counter - 1;
    return counter - 1;
}

void cWorld::requestWaveCall()
{
    // With 10 waves, index 9 leaves a difference of 1 and sets 1, so the next start returns 0;
    // index 8 leaves 2 and sets 2, which takes two starts.
    m_repairWaveCounter = getWavesCount() - getCurrentWaveIndex() < 2 ? 1 : 2;
}

int cWorld::getCurrentWaveIndex() const
{
    return m_missionManager ? static_cast<int>(m_missionManager->getCurrentWaveIndex()) : 0;
}

int cWorld::getWavesCount() const
{
    return m_missionManager ? static_cast<int>(m_missionManager->getWaves().size()) : 0;
}

float cWorld::getWaveTime() const
{
    return m_missionManager ? m_missionManager->getWaveClock() : 0.0f;
}

void cWorld::collectUpcomingSpawns(tUpcomingSpawns& table, float now) const
{
    if (m_missionManager)
        m_missionManager->collectUpcomingSpawns(table, now);
}

bool cWorld::waveHasUnitKind(int kind) const
{
    return m_missionManager && m_missionManager->waveHasUnitKind(kind);
}

bool cWorld::nextWaveHasUnitKind(int kind) const
{
    return m_missionManager && m_missionManager->nextWaveHasUnitKind(kind);
}

void cWorld::scaleWaveUnits(float factorHealth, float factorSpeedMove)
{
    if (m_missionManager)
        m_missionManager->scaleWaveUnits(factorHealth, factorSpeedMove);
}

void cWorld::scaleWaveUnitsAndColour(float factorHealth, float factorSpeedMove, uint32_t colour)
{
    if (m_missionManager)
        m_missionManager->scaleWaveUnitsAndColour(factorHealth, factorSpeedMove, colour);
}
