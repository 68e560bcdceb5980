// Fuzzes the readers of the game's content files: the bytes are the campaign configuration, the
// world table, the towers hierarchy, the bot list, the tuning values and the commander tables
// (read by file name from a private data folder), and as a parsed document they feed the towers
// hierarchy, the world lookups by number and by index, and the complexity levels directly.
// Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/appsettings.h"
#include "common/botlist.h"
#include "common/commander.h"
#include "common/complexity.h"
#include "common/gameconfig.h"
#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-progressdata", "app_directory=\"fuzz-progressdata\"");
        return s_root;
    }

    // Walks a node and its children through the queries the game makes of them.
    void visit(const cNode* node, float& sink)
    {
        // A null child ends the recursion, and a null root node makes the whole visit do nothing.
        if (!node)
            return;
        for (int level = 0; level < 3; ++level)
        {
            // The three values start at zero for each level, so the sum below reads initialised
            // floats even if a getter leaves them untouched. Both getters share them, the second
            // running over the first's results.
            float slow = 0, time = 0, probability = 0;
            node->getSlowParameters(level, level, slow, time, probability);
            node->getDefenseParameters(0, level, slow, time, probability);
            sink += slow + time + probability + node->getExperience(level) + node->getHitCoefficient(level, 10);
            sink += static_cast<float>(node->getTotalPrice(level));
        }
        visit(node->getChild(0), sink);
        visit(node->getChild(1), sink);
    }

    void visitHierarchy(const cTowersHierarchy& hierarchy, float& sink)
    {
        for (int tower = 0; tower < hierarchy.getRootCount(); ++tower)
        {
            sink += static_cast<float>(hierarchy.getHeroTowerPrice(tower));
            visit(hierarchy.getRootNode(tower), sink);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // All six files get identical bytes, so one input reaches every reader, each looking for its
    // own elements in the same document.
    const auto dataFolder = rootFolder() / "app/data";
    for (const char* name : {"game/game_configs.xml", "game/worlds.xml", "game/towers_hierarchy.xml", "common/bots.xml",
                             "common/app_settings.xml", "game/commanders.xml"})
        fuzzfolders::writeBytes(dataFolder / name, data, size);

    Engine::cXML root;
    std::string error;
    // A failed parse does not stop the run; the direct readers further down then work on whatever
    // the root holds.
    root.parseText(data, size, error);
    float sink = 0;
    {
        // The file manager and resource manager live only inside this block. The readers after it
        // are handed the parsed root or null instead.
        Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                                   Engine::readApplicationDirectory);
        Engine::cResourceManager resources;
        cGameConfig config;
        // Three indexes are asked for whatever the configuration holds, so a short or empty one is
        // queried past its end.
        for (unsigned index = 0; index < 3; ++index)
        {
            sink += static_cast<float>(config.getWorldNumber(index) + config.getWorldLastMission(index));
            sink += static_cast<float>(config.getMissionRange(index, 1).last_mission);
        }
        loadWorldTable(nullptr);
        // Runs one step beyond both ends of the table: with two worlds the indexes are -1, 0, 1
        // and 2. The table has to be loaded first, because its size sets the limit.
        for (int index = -1; index <= getWorldTableSize(); ++index)
            sink += static_cast<float>(getWorldNumber(index) + getWorldHolidayKind(index) + getWorldShopNumber(index)) +
                    static_cast<float>(getWorldWeatherName(index).size());
        for (int index = -1; index <= getWorldTableSize(); ++index)
            visitHierarchy(cTowersHierarchy(findWorldNodeByIndex(&root, index)), sink);
        // A number without a hierarchy gives null in the loop below and is skipped.
        loadTowersHierarchies(true);
        for (unsigned number = 0; number < 4; ++number)
            if (const cTowersHierarchy* hierarchy = getTowersHierarchy(number))
                visitHierarchy(*hierarchy, sink);
        // The hierarchies and the world table are held outside this function, so they are cleared
        // to keep one input's data from reaching the next.
        clearHierarchies();
        clearWorldTable();
        cBotList bots;
        sink += static_cast<float>(bots.getBots().size());
        readAppSettings();
        resetAppSettings();
        // The commander tables, and the growth rules that read them.
        cCommander::loadConfig();
        // Built after the tables are loaded and last used before clearConfig, so its queries run
        // while the configuration is in place.
        cCommander commander(nullptr);
        const float experience = 1.0e6f;
        const bool post = false;
        commander.addExperience(&experience, &post);
        // The input steers this choice through the number of skills: five skills pass "1", six
        // pass "2".
        commander.applyBotStartValues(cCommander::getSkillsCount() % 2 ? "1" : "2");
        // Goes one skill past the last, so three skills give indexes 0 to 3. The limit of 64 keeps
        // a huge table from stretching the run.
        for (unsigned skill = 0; skill < cCommander::getSkillsCount() + 1 && skill < 64; ++skill)
            for (unsigned level = 0; level < 4; ++level)
            {
                // The type found here is passed on to the price lookup, so the two calls must stay
                // in this order.
                const int type = commander.getSkillLevelPriceType(&skill, &level);
                sink += cCommander::getSkillLevelPrice(&skill, &level, &type) + cCommander::getSkillValue(&skill, &level) +
                        commander.getUnlockPrice(&skill);
            }
        sink += commander.m_experience + static_cast<float>(cCommander::getSaleCost(0));
        cCommander::clearConfig();
    }

    for (unsigned number = 0; number < 4; ++number)
        visitHierarchy(cTowersHierarchy(findWorldElement(&root, number)), sink);
    Engine::iXML* child = nullptr;
    // The child is fetched before the limit is tested, so a 17th child may be looked up but is
    // never read.
    for (unsigned i = 0; root.getChildAt(i, child, nullptr) && i < 16; ++i)
    {
        // A new object for each child keeps values read from one element from carrying over to the
        // next.
        sComplexity complexity;
        complexity.read(child);
        sink += complexity.m_autoHealth;
    }
    // Covers the reader being given no element at all.
    sComplexity fromNull;
    fromNull.read(nullptr);
    readAppSettingsFrom(&root);
    resetAppSettings();
    // A volatile write must be carried out, so the compiler cannot drop the sums above as unused.
    volatile float kept = sink;
    (void)kept;
    return 0;
}
