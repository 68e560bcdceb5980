// Fuzzes the battlefield's readers: the bytes are a world's map document, the mission's mask
// file and the mission layout with the base's burns (and, in a second pass, the world description
// itself); every mission of it is loaded (the first one again under each further cells skin),
// asked the battlefield's questions, hit at the base and given the bytes as its saved record, and
// its selector icon is read. Nothing may crash or hang.
#include "bytefile.h"
#include "fuzzfolders.h"
#include "sharedfiles.h"

#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/worldtable.h"
#include "game/box.h"
#include "game/missionmanager.h"
#include "game/world.h"
#include "resource/resourcemanager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    const char* const kWorlds = "<d world_size=\"1024 768\"><worlds><w world_number=\"0\" path=\"game/w.xml\"/></worlds>"
                                "<cell cell_size=\"50\" rect=\"0,0,52,52\"/><cells><c cell_size=\"0\"/></cells></d>";
    const char* const kConfigs = "<c><worlds><w world_number=\"0\"><r first_mission=\"0\" last_mission=\"4\"/></w></worlds></c>";

    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = [] {
            const auto root = fuzzfolders::makeGameFolders("fuzz-world", "app_directory=\"fuzz-world\"");
            // No pass writes over the configurations.
            fuzzfolders::writeBytes(root / "app/data/game/game_configs.xml", kConfigs, std::string(kConfigs).size());
            return root;
        }();
        return s_root;
    }

    // Each pass has resources of its own, so that the second reads the files again.
    void play(float& sink, const uint8_t* data, size_t size)
    {
        Engine::cResourceManager resources;
        cGameConfig config;
        loadWorldTable(nullptr);
        resetWorldSize();
        {
            cWorld world;
            for (int skin : {-1, 0, 3})
            {
                world.selectCellsSkin(skin);
                // Every mission under the first skin; the others change only the cells, which the
                // first mission shows.
                const int missions = skin == -1 ? 6 : 1;
                if (world.selectWorld(0))
                    for (int mission = 0; mission < world.getMissionNodeCount() && mission < missions; ++mission)
                    {
                        if (!world.loadMission(mission))
                            continue;
                        for (float x : {-20.0f, 0.0f, 333.0f, 1023.0f, 5000.0f})
                        {
                            Engine::cVector2 p(x, x * 0.5f);
                            world.snapToTowerPlace(p);
                            unsigned index = 0;
                            sink += p.x + p.y + world.getCellValue(p) + (world.findNearestPath(p, index, 1e6f) ? 1.0f : 0.0f);
                        }
                        std::vector<Engine::cVector2> centres;
                        for (uint8_t value = 0; value < 3; ++value)
                            world.collectCellCentres(value, centres);
                        sink += static_cast<float>(centres.size() + world.getPaths().size()) + world.getBaseHitPosition(nullptr).x;
                        sink += getMissionIconConfig(0, mission)->showIndex ? 1.0f : 0.0f;
                        int parts[3] = {};
                        world.splitFinishMoney(parts, 45);
                        sink += static_cast<float>(parts[0] + world.getFinishMoneyForLevel(mission));
                        world.onBaseHit(world.getPaths().empty() ? nullptr : world.getPaths().front().get());
                        fuzztest::cByteFile record(data, size);
                        world.load(&record);
                        world.update(0.5f);
                        world.setGameOverTint(true);
                        if (cMissionManager* manager = world.getMissionManager())
                            sink += manager->getBox()->getLevel() + static_cast<float>(manager->getObjects().size());
                    }
            }
        }
        clearWorldTable();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto dataFolder = rootFolder() / "app/data";
    float sink = 0;
    // The bytes as the map document and as every mask it might name.
    fuzzfolders::writeBytes(dataFolder / "game/worlds.xml", kWorlds, std::string(kWorlds).size());
    fuzzfolders::writeBytes(dataFolder / "game/w.xml", data, size);
    fuzzfolders::writeBytes(dataFolder / "game/m.mask", data, size);
    fuzzfolders::writeBytes(dataFolder / "game/game.xml", data, size);
    // One file manager for both passes (and for the inputs between its rebuilds): it lists the
    // names, and no pass writes a new one.
    fuzzfolders::sharedFiles((rootFolder() / "app").string() + "/");
    play(sink, data, size);
    // The bytes as the world description, naming the same map document.
    fuzzfolders::writeBytes(dataFolder / "game/worlds.xml", data, size);
    play(sink, data, size);
    volatile float kept = sink;
    (void)kept;
    return 0;
}
