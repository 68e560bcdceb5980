// The base upgrades' records in the mission save: the construction's five values and the units
// block (the units on the field and the queue).
#include "game/baseupgrades/baseupgradesmanager.h"

#include "game/baseupgrades/alliedunits.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/wires.h"
#include "common/baseupgradeshierarchy.h"
#include "game/game.h"

#include "debug.h"
#include "file/binaryvalues.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    using Engine::readValue;
    using Engine::writeValue;

    constexpr uint32_t kEntryBytes = 12;
    // The most charges a construction holds.
    constexpr int kMaxItems = 10000;

    void writeEntry(Engine::iFile& file, const sAlliedUnitEntry& entry)
    {
        writeValue(file, entry.kind);
        writeValue(file, entry.health);
        writeValue(file, entry.level);
    }

    // A count of 12-byte records and the records; false when the count cannot fit in the file
    // or a record is cut short.
    bool readEntries(Engine::iFile& file, std::vector<sAlliedUnitEntry>& out)
    {
        int32_t count = 0;
        if (!readValue(file, count) || count < 0 || static_cast<uint64_t>(count) * kEntryBytes > file.getSize())
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            sAlliedUnitEntry entry;
            if (!readValue(file, entry.kind) || !readValue(file, entry.health) || !readValue(file, entry.level))
                return false;
            if (entry.kind < 0 || entry.kind > 3 || entry.level < 1)
                continue;
            if (!std::isfinite(entry.health) || entry.health < 0.0f)
                entry.health = 0.0f;
            out.push_back(entry);
        }
        return true;
    }
}

void cBaseUpgradesManager::save(Engine::iFile* file)
{
    if (!file)
        return;
    float health = m_constructionHealth;
    int32_t items = m_items;
    const cConstructionsManager* constructions = getConstructionsManager();
    if (m_construction && constructions && constructions->holdsBaseConstruction(m_construction))
    {
        const bool destroyed = m_construction->isDestroyed();
        const auto* wire = dynamic_cast<const cBU_EnergoWire*>(m_construction);
        health = wire && (m_constructionKind == 1 || (m_constructionKind == 2 && !destroyed)) ? wire->getHealth() : 0.0f;
        items = destroyed ? 0 : m_construction->getCharges();
    }
    writeValue<int32_t>(*file, m_constructionKind);
    writeValue<float>(*file, health);
    writeValue<int32_t>(*file, m_itemsPerLevel);
    writeValue<int32_t>(*file, items);
    writeValue<int32_t>(*file, m_distance);
}

void cBaseUpgradesManager::load(Engine::iFile* file)
{
    loadRecord(file);
}

bool cBaseUpgradesManager::loadRecord(Engine::iFile* file)
{
    int32_t kind = 0, itemsPerLevel = 0, items = 0, distance = 0;
    float health = 0.0f;
    if (!file || !readValue(*file, kind) || !readValue(*file, health) || !readValue(*file, itemsPerLevel) ||
        !readValue(*file, items) || !readValue(*file, distance))
        return false;
    m_constructionKind = kind >= -1 && kind <= 2 ? kind : -1;
    // The health is held to the construction's own maximum where it is placed.
    m_constructionHealth = std::isfinite(health) && health > 0.0f ? health : 0.0f;
    // A damaged save holds no more charges than the level's count (when the upgrade is known) and
    // no more left than that.
    int most = kMaxItems;
    if (m_node && m_level >= 1 && m_level <= 3)
        most = static_cast<int>(std::min<unsigned>(m_node->m_itemsCount[m_level - 1], static_cast<unsigned>(kMaxItems)));
    m_itemsPerLevel = std::clamp(itemsPerLevel, 0, most);
    m_items = std::clamp(items, 0, m_itemsPerLevel);
    m_distance = distance >= 0 && distance <= 3000 ? distance : 300;
    return true;
}

void cBaseUpgradesManager::saveUnits(Engine::iFile* file)
{
    if (!file)
        return;
    writeValue<int32_t>(*file, static_cast<int32_t>(m_units.size()));
    for (cBU_Trooper* unit : m_units)
        writeEntry(*file, sAlliedUnitEntry{unit->getKind(), unit->getHealth(), unit->getLevel()});
    writeValue<int32_t>(*file, static_cast<int32_t>(m_queue.size()));
    for (const sAlliedUnitEntry& entry : m_queue)
        writeEntry(*file, entry);
}

bool cBaseUpgradesManager::loadUnits(Engine::iFile* file)
{
    std::vector<sAlliedUnitEntry> entries;
    if (!file || !readEntries(*file, entries) || !readEntries(*file, entries))
    {
        Engine::debugLog("(EE) Allied units block of the mission save refused (cut short or damaged)");
        return false;
    }
    m_queue.insert(m_queue.end(), entries.begin(), entries.end());
    return true;
}
