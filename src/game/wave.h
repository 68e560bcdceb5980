// One attack of a mission: its entries, each sending a number of units of one kind along one
// path from a start time at an interval, read from the mission's "waves" element with the
// player's complexity applied. Driven by the mission manager's wave clock, a wave spawns its
// units through the units' side of the battle (waveunits.h), postponing a spawn while the path's
// entrance is occupied and spacing spawns through the smart move generator's templates.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

struct sWaveEntry
{
    // Unit id of a random entry until the smart wave generator resolves it.
    static constexpr int kRandomUnit = -2;

    int unitId = -1;
    uint32_t colour = 0;
    unsigned remainingCount = 0;
    unsigned pathId = 0;
    // 1 or 2 names the sound of the first spawn; cleared once it has spawned.
    unsigned bossSound = 0;
    float nextSpawnTime = 0.0f;
    float interval = 0.0f;
    // The block handed to every unit, in this order (the units' modifier record).
    float factorSpeedMove = 0.0f;
    float factorSpeedAttack = 0.0f;
    float factorHitPower = 0.0f;
    float factorHealth = 0.0f;
    float factorPerk = 0.0f;
    float factorMoney = 0.0f;
    bool boss = false;
    float money = 0.0f;
    unsigned order = 0;
    // The values read from the file, from which the entry restarts.
    unsigned initialCount = 0;
    float initialStartTime = 0.0f;
    float range[2] = {0.0f, 0.0f};
    std::string moveTemplate;

    bool isRandom() const { return unitId == kRandomUnit; }
};

// What the wave markers show of one upcoming spawn.
struct sUpcomingSpawn
{
    float nextSpawnTime = 0.0f;
    float initialStartTime = 0.0f;
    float factorHealth = 0.0f;
    int unitKind = 0;
};
using tUpcomingSpawns = std::map<unsigned, std::vector<sUpcomingSpawn>>;

class cWave
{
public:
    static constexpr int kUnitKinds = 4;

    cWave() = default;
    cWave(const cWave& other) = default;
    cWave& operator=(const cWave& other) = default;
    virtual ~cWave() = default;

    // Appends the entries of a wave element; nothing without a running mission, a game state and
    // the notices. Unknown units and random entries with an empty range are left out.
    void load(Engine::iXML* waveElement);
    // Sets the unit-kind flags and restarts every entry from its read count and start time.
    void prepare();
    // Spawns what is due at wave clock t, at most one unit per entry; true when no entry had
    // units left as the call began. False at once without the units' side or the move templates.
    bool update(float t);
    // The upcoming spawns after now, per path, sorted by time (ties: the stronger first).
    void collectUpcomingSpawns(tUpcomingSpawns& table, float now) const;
    // The ids of the paths the entries use, each once, in entry order (for the trails).
    std::vector<unsigned> getPathIds() const;
    // Runs the running mission's wave trails (when it has them) over the world's forward paths
    // that the entries use, in the world's order.
    void startTrails() const;
    void scaleUnits(float factorHealth, float factorSpeedMove);
    void scaleUnitsAndColour(float factorHealth, float factorSpeedMove, uint32_t colour);

    bool hasUnitKind(int kind) const { return kind >= 0 && kind < kUnitKinds && m_unitKinds[kind]; }
    std::vector<sWaveEntry>& getEntries() { return m_entries; }
    const std::vector<sWaveEntry>& getEntries() const { return m_entries; }

private:
    bool m_unitKinds[kUnitKinds] = {false, false, false, false};
    std::vector<sWaveEntry> m_entries;
};

// The waves of a mission's "waves" element in order, each read with cWave::load; a wave without
// any entry is left out.
std::vector<std::unique_ptr<cWave>> readWaves(Engine::iXML* wavesElement);
