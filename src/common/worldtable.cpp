// The process-wide world table and its lookups.
#include "common/worldtable.h"

#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <algorithm>
#include <vector>

namespace
{
    // One row of the table. Its place in the vector is the world index, while number is the key
    // that finds the world's element in a document. The defaults remain where the element is
    // missing.
    struct sWorldEntry
    {
        int number = 0;
        int holidayKind = 0;
        std::string weatherName;
        int shopNumber = 0;
    };

    // Filled by loadWorldTable and emptied by clearWorldTable; until it is loaded, the lookups
    // below give their out-of-range answers.
    std::vector<sWorldEntry> s_worlds;

    bool inRange(int index)
    {
        return index >= 0 && index < static_cast<int>(s_worlds.size());
    }
}

Engine::iXML* findWorldElement(Engine::iXML* document, unsigned int worldNumber)
{
    Engine::iXML* worlds = nullptr;
    if (!document || !document->getChild("worlds", worlds) || !worlds)
        return nullptr;
    Engine::iXML* world = nullptr;
    // The first element with the number wins. The number starts at 0 again for each child, so one
    // child's value cannot carry over to the next.
    for (unsigned i = 0; worlds->getChildAt(i, world, nullptr); ++i)
    {
        unsigned int number = 0;
        wstringToUIntWithin(number, world->getAttribute("world_number"), 0, readRanges::kMostWorldNumber);
        if (number == worldNumber)
            return world;
    }
    return nullptr;
}

void loadWorldTable(cGameState* state)
{
    s_worlds.clear();
    Engine::iXML* document = openDataXml("game/worlds.xml");
    Engine::iXML* worlds = nullptr;
    const cGameConfig* config = cGameConfig::getInstance();
    if (document && document->getChild("worlds", worlds) && worlds && config)
    {
        // The game state's count goes before the configuration's when there is a state. With 5
        // elements in the file and a count of 4, the table gets 4 rows.
        const int count = std::min(worlds->getChildCount(), state ? state->getWorldsCount() : config->getWorldsCount());
        for (int index = 0; index < count; ++index)
        {
            sWorldEntry entry;
            entry.number = static_cast<int>(config->getWorldNumber(static_cast<unsigned>(index)));
            // Each index keeps its own weather name, so a world without an element leaves its own
            // entry empty rather than shifting the later names.
            if (Engine::iXML* world = findWorldElement(document, static_cast<unsigned>(entry.number)))
            {
                unsigned int value = 0;
                // A holiday kind: a handful, named by small numbers.
                wstringToUIntWithin(value, world->getAttribute("holiday_world"), 0, 100);
                entry.holidayKind = static_cast<int>(value);
                wstringToString(entry.weatherName, world->getAttribute("weather_name"));
                // Cleared so that a shop number that is not read cannot take over the holiday kind
                // left in value.
                value = 0;
                wstringToUIntWithin(value, world->getAttribute("shop_number"), 0, readRanges::kMostWorldNumber);
                entry.shopNumber = static_cast<int>(value);
            }
            s_worlds.push_back(entry);
        }
    }
    // The rows hold copies of what was read, so the document can be deleted here. It may also be
    // null, which releaseXml accepts.
    releaseXml(document);
}

void clearWorldTable()
{
    s_worlds.clear();
}

int getWorldTableSize()
{
    return static_cast<int>(s_worlds.size());
}

// An unknown number gives the same answer as the first world, so a caller that must tell them
// apart has to compare getWorldNumber of the result.
int getWorldIndex(int worldNumber)
{
    for (size_t i = 0; i < s_worlds.size(); ++i)
        if (s_worlds[i].number == worldNumber)
            return static_cast<int>(i);
    return 0;
}

int getWorldNumber(int index)
{
    return inRange(index) ? s_worlds[index].number : 0;
}

int getWorldHolidayKind(int index)
{
    if (s_worlds.empty())
        return 0;
    // A negative index also gives the last world. The check for an empty table must come first,
    // since back() needs an element.
    return inRange(index) ? s_worlds[index].holidayKind : s_worlds.back().holidayKind;
}

int getWorldShopNumber(int index)
{
    return inRange(index) ? s_worlds[index].shopNumber : 0;
}

std::string getWorldWeatherName(int index)
{
    return inRange(index) ? s_worlds[index].weatherName : std::string();
}

// The index is turned into a number first, so the document may list its worlds in another order
// than the table.
Engine::iXML* findWorldNodeByIndex(Engine::iXML* document, int index)
{
    if (!inRange(index))
        return nullptr;
    return findWorldElement(document, static_cast<unsigned>(s_worlds[index].number));
}
