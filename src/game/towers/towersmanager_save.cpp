// The towers manager's save record: every living tower, then every wreck, each as its kind, hero
// record, node depth and own record. Reading checks the whole record before any tower is added.
#include "game/towers/towersmanager.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "debug.h"
#include "file/binaryvalues.h"
#include "game/aircraft/interceptor.h"
#include "game/towers/controltower.h"
#include "game/towers/towerbase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    using Engine::readValue;
    using Engine::writeValue;

    // A battlefield has a few dozen places; anything far above is a damaged count.
    constexpr uint32_t kMaxTowers = 1024;
    // Upgrade trees are a handful of nodes deep.
    constexpr int32_t kMaxDepth = 32;
    // The tower's own record: level, two flags, six floats, one flag.
    constexpr uint32_t kOwnRecordBytes = 4 + 1 + 1 + 6 * 4 + 1;
    constexpr uint32_t kOwnFloatsOffset = 6;

    // A tower's own record held in memory until the whole manager record has been checked.
    class cRecordFile : public Engine::iFile
    {
    public:
        explicit cRecordFile(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void* buffer, uint32_t count) override
        {
            count = std::min<uint32_t>(count, getSize() - m_position);
            if (count)
                std::memcpy(buffer, m_bytes.data() + m_position, count);
            m_position += count;
            return count;
        }
        uint32_t write(const void*, uint32_t) override { return 0; }
        void close() override {}

    private:
        const std::vector<uint8_t>& m_bytes;
        uint32_t m_position = 0;
    };

    // Reads through to another file and keeps every byte it delivered.
    class cCapturingFile : public Engine::iFile
    {
    public:
        cCapturingFile(Engine::iFile* file, std::vector<uint8_t>& bytes) : m_file(file), m_bytes(bytes) {}
        uint32_t getSize() override { return m_file->getSize(); }
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void* buffer, uint32_t count) override
        {
            const uint32_t got = m_file->read(buffer, count);
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            m_bytes.insert(m_bytes.end(), bytes, bytes + got);
            return got;
        }
        uint32_t write(const void*, uint32_t) override { return 0; }
        void close() override {}

    private:
        Engine::iFile* m_file;
        std::vector<uint8_t>& m_bytes;
    };

    // A control tower's planes after its own record: their count and records, kept with the
    // tower's bytes. A count the file cannot hold or a short plane record is damage.
    bool readPlanes(Engine::iFile* file, std::vector<uint8_t>& own)
    {
        uint32_t count = 0;
        if (!readValue(*file, count) || count > cControlTower::kMaxSavedPlanes ||
            static_cast<uint64_t>(count) * cInterceptor::kMinRecordBytes > file->getSize())
            return false;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&count);
        own.insert(own.end(), bytes, bytes + sizeof(count));
        cCapturingFile capture(file, own);
        for (uint32_t i = 0; i < count; ++i)
            if (!cInterceptor::skipRecord(&capture))
                return false;
        return true;
    }

    struct sTowerRecord
    {
        int32_t kind = 0;
        cHeroTowerProperties hero;
        cNode* node = nullptr;
        std::vector<uint8_t> own;
    };

    // The node the hero record's path leads to from the kind's root, or null. Each step takes
    // the branches as a placed tower does (any sub-level above 0 is the second), so that the
    // node a loaded tower settles on is found again from the depth it saves.
    cNode* walkToNode(int kind, const cHeroTowerProperties& hero, int depth)
    {
        cTowersHierarchy* hierarchy = getTowersHierarchy(hero.m_shopNumber);
        cNode* node = hierarchy ? hierarchy->getRootNode(kind) : nullptr;
        for (int i = 0; i < depth && node; ++i)
            node = node->getChild(hero.getSubLevel(i) > 0 ? 1 : 0);
        return node;
    }

    bool readTower(Engine::iFile* file, sTowerRecord& record)
    {
        if (!readValue(*file, record.kind))
            return false;
        const bool knownKind = (record.kind >= kTowerA && record.kind <= kTowerD) || record.kind == kTowerControl;
        if (!knownKind || !record.hero.readRecord(file) || !std::isfinite(record.hero.m_value) ||
            record.hero.m_kind != record.kind)
            return false;
        int32_t depth = 0;
        if (!readValue(*file, depth) || depth < 0 || depth > kMaxDepth)
            return false;
        record.own.resize(kOwnRecordBytes);
        if (file->read(record.own.data(), kOwnRecordBytes) != kOwnRecordBytes)
            return false;
        int32_t level = 0;
        std::memcpy(&level, record.own.data(), sizeof(level));
        for (uint32_t at = kOwnFloatsOffset; at < kOwnFloatsOffset + 6 * 4; at += 4)
        {
            float value = 0.0f;
            std::memcpy(&value, record.own.data() + at, sizeof(value));
            if (!std::isfinite(value))
                return false;
        }
        if (record.kind == kTowerControl && !readPlanes(file, record.own))
            return false;
        record.node = walkToNode(record.kind, record.hero, depth);
        // A level above its node's top (a save made before the tree lost levels) is read: the
        // tower's own load holds it at the top. No save holds a level below 0.
        return level >= 0;
    }

    bool readTowers(Engine::iFile* file, std::vector<std::unique_ptr<sTowerRecord>>& out)
    {
        uint32_t count = 0;
        if (!readValue(*file, count) || count > kMaxTowers)
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            auto record = std::make_unique<sTowerRecord>();
            if (!readTower(file, *record))
                return false;
            out.push_back(std::move(record));
        }
        return true;
    }

    void writeTowers(Engine::iFile* file, const std::vector<cTowerBase*>& towers)
    {
        writeValue<uint32_t>(*file, static_cast<uint32_t>(towers.size()));
        for (cTowerBase* tower : towers)
        {
            writeValue<int32_t>(*file, tower->getKind());
            tower->getHeroProperties().save(file);
            writeValue<int32_t>(*file, tower->getNode() ? tower->getNode()->getDepth() : 0);
            tower->save(file);
        }
    }
}

void cTowersManager::save(Engine::iFile* file)
{
    if (!file)
        return;
    writeTowers(file, m_towers);
    writeTowers(file, m_destroyedTowers);
}

bool cTowersManager::loadRecord(Engine::iFile* file)
{
    if (!file)
        return false;
    std::vector<std::unique_ptr<sTowerRecord>> living;
    std::vector<std::unique_ptr<sTowerRecord>> destroyed;
    if (!readTowers(file, living) || !readTowers(file, destroyed))
    {
        Engine::debugLog("towers: the saved towers record is damaged; no tower loaded");
        return false;
    }
    for (int list = 0; list < 2; ++list)
    {
        for (auto& record : list == 0 ? living : destroyed)
        {
            if (!record->node)
            {
                Engine::debugLog("towers: a saved tower's path leads to no node; skipped");
                continue;
            }
            cTowerBase* tower = createTower(record->kind, record->node, static_cast<int>(record->hero.m_shopNumber),
                                            nullptr, false);
            if (!tower)
                continue;
            tower->setHeroProperties(record->hero);
            cRecordFile own(record->own);
            tower->load(&own);
            if (list == 0)
                addTower(tower);
            else
                m_destroyedTowers.push_back(tower);
        }
    }
    return true;
}
