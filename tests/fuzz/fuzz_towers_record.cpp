// Fuzzes the towers manager's save record: read over a towers hierarchy of four kinds (the first
// with two branches), then written again and read back, with the manager's queries over whatever
// was loaded. Nothing may crash or hang; a refused record adds no tower.
#include "bytefile.h"
#include "fuzzfolders.h"

#include "common/hierarchies.h"
#include "file/filemanagerimpl.h"
#include "file/ifile.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    const char kHierarchy[] =
        "<h><worlds><world world_number=\"0\"><towers>"
        "<node tower_name=\"root\" health=\"100,100,100\" price=\"10,20,30\" sub_levels=\"3\">"
        "<node tower_name=\"left\" health=\"300,300\" sub_levels=\"2\"/>"
        "<node tower_name=\"right\" health=\"300,300\" sub_levels=\"2\"><node tower_name=\"deep\" sub_levels=\"1\"/></node>"
        "</node>"
        "<node tower_name=\"root\" health=\"80\" sub_levels=\"3\"/><node tower_name=\"root\" sub_levels=\"2\"/>"
        "<node tower_name=\"root\" sub_levels=\"1\"/>"
        "</towers></world></worlds></h>";

    class cGrowingFile : public Engine::iFile
    {
    public:
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void*, uint32_t) override { return 0; }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            m_bytes.insert(m_bytes.end(), bytes, bytes + count);
            return count;
        }
        void close() override {}
        std::vector<uint8_t> m_bytes;
    };

    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = [] {
            auto root = fuzzfolders::makeGameFolders("fuzz-towers-record", "app_directory=\"fuzz-towers-record\"");
            fuzzfolders::writeBytes(root / "app/data/game/towers_hierarchy.xml", kHierarchy, sizeof(kHierarchy) - 1);
            return root;
        }();
        return s_root;
    }

    // The loaded record's towers and their queries, written again and read back.
    void exercise(const uint8_t* data, size_t size)
    {
        cTowersManager towers(nullptr, nullptr);
        fuzztest::cByteFile record(data, size);
        const bool loaded = towers.loadRecord(&record);
        if (!loaded && (!towers.getTowers().empty() || !towers.getDestroyedTowers().empty()))
            std::abort();

        (void)towers.getRepairTargetPositions();
        (void)towers.getTowerPositions();
        (void)towers.findTowerInSector(Engine::cVector2(0.0f, 0.0f), 500.0f, 1.0f, 45.0f);
        (void)towers.isPlaceFree(Engine::cVector2(10.0f, 10.0f), nullptr);
        for (cTowerBase* tower : towers.getTowers())
            (void)towers.isAtFinalLevel(tower);
        towers.refreshTowerConfigs();

        // What was loaded writes a record that reads back to the same counts.
        cGrowingFile again;
        towers.save(&again);
        cTowersManager copy(nullptr, nullptr);
        fuzztest::cByteFile written(again.m_bytes.data(), again.m_bytes.size());
        if (!copy.loadRecord(&written) || copy.getTowers().size() != towers.getTowers().size())
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    loadTowersHierarchies(true);
    exercise(data, size);
    clearHierarchies();
    return 0;
}
