// Reading a wave's entries with the player's complexity, and spawning them on the wave clock.
#include "game/wave.h"

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/notices.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "game/game.h"
#include "game/mainwavemarker.h"
#include "game/smartmovegenerator.h"
#include "game/wavetrails.h"
#include "game/waveunits.h"
#include "game/world.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
    // The prize box of a mission, and the two units of the achievement that retires them.
    constexpr int kPrizeBoxUnit = 8;
    constexpr int kRetiredUnitA = 9;
    constexpr int kRetiredUnitB = 10;
    constexpr int kRetiringAchievement = 44;

    iWaveUnits* g_waveUnits = nullptr;

    // The wave's bounds: its times in seconds (a start before the wave's is at its start; an entry
    // that waits longer than five minutes, or as long between two units, only leaves the player
    // waiting), its counts (a count past this never ends the wave), a unit's money, and its factors
    // (a speed factor of 0 holds a unit in place forever).
    constexpr float kMaxTime = 300.0f;
    // Also keeps a huge count in the file from holding the wave open, as update() reports the end
    // only after all counts reach 0.
    constexpr unsigned kMaxCount = 10000;
    constexpr float kMaxMoney = 1000000.0f;
    constexpr float kMinFactor = 0.01f;
    constexpr float kMaxFactor = 1000.0f;
    // A random entry's range counts waves before and after its own.
    constexpr float kMaxWaveOffset = 1000.0f;

    // An absent or unreadable attribute keeps the value; a number is held within min..max.
    void readNumber(Engine::iXML* node, const char* name, float& value, float min, float max)
    {
        wstringToFloatWithin(value, node->getAttribute(name), min, max);
    }

    void readNumber(Engine::iXML* node, const char* name, unsigned& value, unsigned min, unsigned max)
    {
        wstringToUIntWithin(value, node->getAttribute(name), min, max);
    }

    bool isRandomName(const std::string& name)
    {
        // Both spellings mark a random entry, so "9" is never looked up as a unit name.
        return name == "rnd" || name == "9";
    }

    // The entry read from one child of "enemies"; false when it is left out.
    bool readEntry(Engine::iXML* node, cGameState& state, iWaveUnits* units, sWaveEntry& entry)
    {
        std::string name;
        wstringToString(name, node->getAttribute("enemy_id"));
        if (isRandomName(name))
        {
            entry.unitId = sWaveEntry::kRandomUnit;
            wstringToFloat2Within(entry.range, node->getAttribute("range"), -kMaxWaveOffset, kMaxWaveOffset);
            // Only whole waves count, so the fractions are cut off first: a range of -0.5 to 0.9
            // becomes 0 to 0 and the entry is left out, while 0 to 1 is kept.
            if (std::trunc(entry.range[0]) == 0.0f && std::trunc(entry.range[1]) == 0.0f)
                return false;
            readNumber(node, "start_time", entry.nextSpawnTime, -kMaxTime, kMaxTime);
            entry.initialStartTime = entry.nextSpawnTime;
            // The remaining fields keep their defaults. With a remaining count of 0, cWave::update
            // passes over the entry and it does not hold the wave open.
            return true;
        }
        // Without the units' side no name can be resolved, so every named entry is left out.
        entry.unitId = units ? units->findUnitId(name) : -1;
        if (entry.unitId < 0)
        {
            Engine::debugLog("(WW) cWave: unknown unit \"%s\" left out", name.c_str());
            return false;
        }
        // Any order sorts, and only its remainder by 32 names the prize box's bit.
        readNumber(node, "order", entry.order, 0u, UINT_MAX);
        // White is the colour of an entry whose attribute is absent.
        DXColor colour(0xFFFFFFFF);
        wstringToColor(colour, node->getAttribute("color"));
        entry.colour = colour.toArgb();
        // An id compared only for equality with a path's.
        readNumber(node, "path_id", entry.pathId, 0u, UINT_MAX);
        // A sound number compared only for equality (any number above 0 marks a boss).
        readNumber(node, "boss", entry.bossSound, 0u, UINT_MAX);
        entry.boss = entry.bossSound > 0;
        // A negative start is already due when the clock reads 0. update() sends one unit per
        // call, so overdue units of an entry come out over successive calls.
        readNumber(node, "start_time", entry.nextSpawnTime, -kMaxTime, kMaxTime);
        entry.initialStartTime = entry.nextSpawnTime;
        readNumber(node, "count", entry.remainingCount, 0u, kMaxCount);
        entry.initialCount = entry.remainingCount;
        readNumber(node, "delta_time", entry.interval, 0.0f, kMaxTime);
        // The struct's default is 0 and an absent attribute keeps the value, so the neutral factor
        // 1 has to be set before reading. The other factors below need the same.
        entry.factorMoney = 1.0f;
        readNumber(node, "factor_money", entry.factorMoney, 0.0f, kMaxFactor);
        readNumber(node, "money", entry.money, 0.0f, kMaxMoney);
        entry.factorSpeedMove = entry.factorSpeedAttack = entry.factorHitPower = entry.factorHealth = entry.factorPerk = 1.0f;
        readNumber(node, "factor_speed_move", entry.factorSpeedMove, kMinFactor, kMaxFactor);
        readNumber(node, "factor_speed_attack", entry.factorSpeedAttack, kMinFactor, kMaxFactor);
        readNumber(node, "factor_hit_power", entry.factorHitPower, 0.0f, kMaxFactor);
        readNumber(node, "factor_health", entry.factorHealth, kMinFactor, kMaxFactor);
        readNumber(node, "factor_perk", entry.factorPerk, 0.0f, kMaxFactor);
        wstringToString(entry.moveTemplate, node->getAttribute("move_template"));

        const sComplexity& complexity = state.getComplexity();
        // The complexity is applied after the file's values were held within bounds, so a product
        // may go past kMaxFactor. Health is multiplied twice: 2 from the file, with m_factorHealth
        // 1.5 and m_autoHealth 1.2, becomes 3.6.
        entry.factorHealth *= complexity.m_factorHealth;
        entry.factorHitPower *= complexity.m_factorHitPower;
        entry.factorSpeedAttack *= complexity.m_factorSpeedAttack;
        entry.factorSpeedMove *= complexity.m_factorSpeedMove;
        entry.factorHealth *= complexity.m_autoHealth;

        // The remainder keeps the shift within the 32 bits of the word: order 35 gives bit 3, mask
        // 8. A box whose bit is set is left out of the wave.
        if (entry.unitId == kPrizeBoxUnit && (*state.getPrizeBoxWord(0) & (1u << (entry.order % 32))))
            return false;
        if (entry.unitId == kRetiredUnitA || entry.unitId == kRetiredUnitB)
        {
            iNotices* notices = getNotices();
            // A progress of 100 or more removes both units; below that they stay in the wave.
            if (notices && notices->getAchievementProgress(kRetiringAchievement) >= 100)
                return false;
        }
        return true;
    }

    void playBossSound(unsigned bossSound)
    {
        // Other numbers still mark the entry as a boss in readEntry, but play nothing.
        const char* name = bossSound == 1 ? "wave_boss_notification" : bossSound == 2 ? "christmas_track_start" : nullptr;
        if (!name)
            return;
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(name);
    }
}

iWaveUnits* getWaveUnits()
{
    return g_waveUnits;
}

void setWaveUnits(iWaveUnits* units)
{
    // Only the pointer is stored and nothing here deletes the object, so it has to be replaced or
    // cleared before the object is destroyed.
    g_waveUnits = units;
}

void cWave::load(Engine::iXML* waveElement)
{
    cGameState* state = getGameState();
    // These are checked before any entry is read, because the filters in readEntry depend on the
    // game state and the notices. On a failed check the wave keeps the entries it had.
    if (!waveElement || !getRunningMission() || !state || !getNotices())
        return;
    Engine::iXML* enemies = nullptr;
    if (!waveElement->getChild("enemies", enemies) || !enemies)
        return;
    iWaveUnits* units = getWaveUnits();
    Engine::iXML* node = nullptr;
    for (unsigned i = 0; enemies->getChildAt(i, node, nullptr); ++i)
    {
        // A fresh entry for each child matters, since absent attributes keep the old value and
        // would otherwise inherit the previous child's numbers.
        sWaveEntry entry;
        if (node && readEntry(node, *state, units, entry))
            m_entries.push_back(std::move(entry));
    }
}

void cWave::prepare()
{
    std::fill(std::begin(m_unitKinds), std::end(m_unitKinds), false);
    iWaveUnits* units = getWaveUnits();
    for (sWaveEntry& entry : m_entries)
    {
        // Random entries have the id -2 and so set no flag, nor does any entry when the units'
        // side is absent.
        if (units && entry.unitId >= 0)
        {
            int kind = units->getUnitKind(entry.unitId);
            if (kind >= 0 && kind < kUnitKinds)
                m_unitKinds[kind] = true;
        }
        // Only the count and the time go back to what was read. Factors and colours changed by
        // scaleUnits or scaleUnitsAndColour stay changed.
        entry.remainingCount = entry.initialCount;
        entry.nextSpawnTime = entry.initialStartTime;
    }
}

bool cWave::update(float t)
{
    iWaveUnits* units = getWaveUnits();
    cGame* mission = getRunningMission();
    const cSmartMoveGenerator* moves = mission ? mission->getSmartMoveGenerator() : nullptr;
    // False here means "not finished", so a wave that cannot spawn yet is not taken for a
    // completed one.
    if (!units || !moves || !units->canSpawn())
        return false;
    bool finished = true;
    for (sWaveEntry& entry : m_entries)
    {
        if (entry.remainingCount == 0)
            continue;
        // Set before this call spawns anything: the call that sends the last unit still answers
        // false, and the next one answers true. A wave without entries answers true at once.
        finished = false;
        if (t < entry.nextSpawnTime)
            continue;
        // Units with these ids spawn even while the entrance of their path is blocked.
        const bool mayPass = entry.unitId == 6 || entry.unitId == 7 || entry.unitId == 12;
        if (!mayPass && units->isEntranceBlocked(entry.pathId))
        {
            // A blocked spawn is only postponed: the count and the boss sound are left alone, so
            // the unit and its sound come with a later attempt.
            entry.nextSpawnTime += moves->getDelay(entry.moveTemplate, t, entry.interval);
            continue;
        }
        playBossSound(entry.bossSound);
        // Cleared after the first spawn's sound so that the entry's later units are silent; the
        // entry's boss flag remains set.
        entry.bossSound = 0;
        units->spawn(entry);
        // The delay is added to the planned time, not to t, so late calls do not stretch the
        // schedule. A unit due at 10 and sent at 10.3 with a delay of 2 puts the next at 12, not
        // 12.3.
        entry.nextSpawnTime += moves->getDelay(entry.moveTemplate, t, entry.interval);
        --entry.remainingCount;
        // The marker hears of an entry once, with its last unit; by then the entry's count is 0
        // and its next spawn time has already moved on.
        if (entry.remainingCount == 0 && mission->getMainWaveMarker())
            mission->getMainWaveMarker()->onUnitSpawned(static_cast<int>(entry.pathId), entry, entry.initialStartTime);
    }
    return finished;
}

void cWave::collectUpcomingSpawns(tUpcomingSpawns& table, float now) const
{
    std::vector<const sWaveEntry*> upcoming;
    std::vector<unsigned> paths;
    for (const sWaveEntry& entry : m_entries)
    {
        // A spawn due exactly at now no longer counts as upcoming.
        if (!(entry.nextSpawnTime > now))
            continue;
        upcoming.push_back(&entry);
        if (std::find(paths.begin(), paths.end(), entry.pathId) == paths.end())
            paths.push_back(entry.pathId);
    }
    iWaveUnits* units = getWaveUnits();
    for (unsigned path : paths)
    {
        std::vector<const sWaveEntry*> onPath;
        for (const sWaveEntry* entry : upcoming)
            if (entry->pathId == path)
                onPath.push_back(entry);
        // Spawn times 12, 8 and 12 with health factors 1, 1 and 2 come out as 8, then 12 with
        // factor 2, then 12 with factor 1. The stable sort keeps entries equal in both values in
        // their wave order.
        std::stable_sort(onPath.begin(), onPath.end(), [](const sWaveEntry* a, const sWaveEntry* b) {
            if (a->nextSpawnTime != b->nextSpawnTime)
                return a->nextSpawnTime < b->nextSpawnTime;
            return a->factorHealth > b->factorHealth;
        });
        std::vector<sUpcomingSpawn>& list = table[path];
        // Only paths with an upcoming entry have their list rebuilt. Lists the table already holds
        // for other paths are left as they are, so a caller that wants only current spawns passes
        // an empty table.
        list.clear();
        for (const sWaveEntry* entry : onPath)
        {
            // Kind 0 stands in for a random entry, or for every entry when the units' side is
            // absent.
            int kind = units && entry->unitId >= 0 ? units->getUnitKind(entry->unitId) : 0;
            list.push_back({entry->nextSpawnTime, entry->initialStartTime, entry->factorHealth, kind});
        }
    }
}

std::vector<unsigned> cWave::getPathIds() const
{
    std::vector<unsigned> paths;
    // The linear search keeps the order of first use: entries on paths 3, 1, 3 give 3, 1.
    for (const sWaveEntry& entry : m_entries)
        if (std::find(paths.begin(), paths.end(), entry.pathId) == paths.end())
            paths.push_back(entry.pathId);
    return paths;
}

void cWave::startTrails() const
{
    const cGame* mission = getRunningMission();
    cWaveTrails* trails = mission ? mission->getWaveTrails() : nullptr;
    const cWorld* world = mission ? mission->getWorld() : nullptr;
    if (!trails || !world)
        return;
    // The world's forward paths in their own order, those the entries use.
    const std::vector<unsigned> used = getPathIds();
    // These pointers are borrowed from the world, which keeps owning the paths; they are valid
    // only as long as it holds them.
    std::vector<const cPath*> paths;
    for (const auto& path : world->getPaths())
        if (path && std::find(used.begin(), used.end(), static_cast<unsigned>(path->getId())) != used.end())
            paths.push_back(path.get());
    trails->start(paths);
}

void cWave::scaleUnits(float factorHealth, float factorSpeedMove)
{
    for (sWaveEntry& entry : m_entries)
    {
        // The factors multiply what is already there, so calls add up: scaling health by 1.5 twice
        // gives 2.25 times the value. prepare() does not undo it.
        entry.factorHealth *= factorHealth;
        entry.factorSpeedMove *= factorSpeedMove;
    }
}

void cWave::scaleUnitsAndColour(float factorHealth, float factorSpeedMove, uint32_t colour)
{
    scaleUnits(factorHealth, factorSpeedMove);
    // The colour replaces the one read from the file for every entry, with no blending.
    for (sWaveEntry& entry : m_entries)
        entry.colour = colour;
}

std::vector<std::unique_ptr<cWave>> readWaves(Engine::iXML* wavesElement)
{
    std::vector<std::unique_ptr<cWave>> waves;
    if (!wavesElement)
        return waves;
    Engine::iXML* node = nullptr;
    for (unsigned i = 0; wavesElement->getChildAt(i, node, nullptr); ++i)
    {
        if (!node)
            continue;
        auto wave = std::make_unique<cWave>();
        wave->load(node);
        // A wave can end up empty because all its entries were filtered out. Dropping it shifts
        // the later ones: if the second of three is empty, the third child lands at index 1.
        if (!wave->getEntries().empty())
            waves.push_back(std::move(wave));
    }
    return waves;
}
