// Fuzzes the waves' readers: the bytes are a mission's "waves" element, the smart wave
// generator's file and the move templates' file. The waves are read, resolved, prepared and run
// over a minute of wave clock with every unit's path blocked now and then; a further wave is
// generated. Nothing may crash or hang, and no entry may spawn more than its count.
#include "fuzzfolders.h"

#include "common/gamestate.h"
#include "common/notices.h"
#include "common/shellaccess.h"
#include "config/constants.h"
#include "file/filemanagerimpl.h"
#include "game/game.h"
#include "game/smartmovegenerator.h"
#include "game/smartwavegenerator.h"
#include "game/wave.h"
#include "game/waveunits.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    // Answers the waves' questions about units without a battlefield. The answers depend only on
    // the arguments and m_frame, so an input that fails replays the same way.
    class cUnits : public iWaveUnits
    {
    public:
        // An empty name gives -1. Otherwise the first byte picks the id, so 'a' (97) gives 97 % 14
        // = 13, and names that share a first byte share an id.
        int findUnitId(const std::string& name) override { return name.empty() ? -1 : static_cast<int>(name[0] % 14); }
        int getUnitKind(int unitId) override { return unitId % 4; }
        bool canSpawn() override { return true; }
        // A path is blocked one frame in three, neighbouring paths on different frames: at m_frame
        // 1 that is paths 2, 5, 8.
        bool isEntranceBlocked(unsigned pathId) override { return (pathId + m_frame) % 3 == 0; }
        void spawn(const sWaveEntry&) override { ++m_spawns; }

        unsigned m_frame = 0;
        size_t m_spawns = 0;
    };

    class cNotices : public iNotices
    {
    public:
        int getAchievementProgress(int) const override { return 0; }
        bool isAchievementComplete(int) const override { return false; }
        void setAchievementProgress(int, float) override {}
        void notifyKind(int) override {}
        void notifyAmount(int, int) override {}
    };

    const fuzzfolders::fs::path& rootFolder()
    {
        // Made once per process, since makeGameFolders empties the root it is given; later inputs
        // only rewrite the files inside it.
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-waves", "app_directory=\"fuzz-waves\"");
        return s_root;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto dataFolder = rootFolder() / "app/data";
    for (const char* name : {"game/smart_wave_generator.xml", "game/smart_move_generator.xml"})
        fuzzfolders::writeBytes(dataFolder / name, data, size);
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cConstants constants("sys/constants.xml");
    cGameState state;
    // The state, notices and units are registered as pointers to locals, so each is set back to
    // null before the function returns.
    setGameState(&state);
    cNotices notices;
    setNotificationObjects(nullptr, &notices);
    cUnits units;
    setWaveUnits(&units);
    {
        // The game, waves and generator live in this inner block, so they are destroyed while the
        // objects registered above still exist.
        cGame game;
        setRunningMission(&game);
        game.setSmartMoveGenerator(std::make_unique<cSmartMoveGenerator>());

        Engine::cXML document(data, size);
        auto waves = readWaves(&document);
        std::vector<cWave*> list;
        size_t total = 0;
        for (auto& wave : waves)
            list.push_back(wave.get());
        cSmartWaveGenerator generator;
        generator.resolveWaves(list);
        for (cWave* wave : list)
        {
            wave->prepare();
            // Summed after prepare and before the first update, so it holds the counts before any
            // spawning: entries of 3 and 5 add 8.
            for (const sWaveEntry& entry : wave->getEntries())
                total += entry.remainingCount;
            tUpcomingSpawns table;
            // Steps from 0 to 59.5, 120 updates for each wave; m_frame runs on from one wave to
            // the next.
            for (float t = 0.0f; t < 60.0f; t += 0.5f)
            {
                ++units.m_frame;
                wave->update(t);
                wave->collectUpcomingSpawns(table, t);
            }
        }
        // Compares the sums over all waves. Fewer spawns are accepted, as a blocked path or the
        // end of the minute may leave units waiting.
        if (units.m_spawns > total)
            std::abort();
        // The second argument stays within 0 to 19 (45 bytes give 5).
        if (!list.empty())
            (void)generator.generateWave(*list[0], static_cast<int>(size % 20));
        setRunningMission(nullptr);
    }
    setWaveUnits(nullptr);
    setNotificationObjects(nullptr, nullptr);
    setGameState(nullptr);
    return 0;
}
