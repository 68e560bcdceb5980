// Reading the campaign configuration and its lookups.
#include "common/gameconfig.h"

#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <algorithm>

// Reads the worlds and their mission ranges once, in document order, into plain structures, and
// answers lookups from them afterwards. The lookups go through findWorld, which turns an index
// into a world or null, and each supplies its own default for null. Nothing changes the list after
// construction, so pointers from findWorld stay good as long as the object lives.
cGameConfig::cGameConfig()
{
    Engine::iXML* document = openDataXml("game/game_configs.xml");
    Engine::iXML* worlds = nullptr;
    if (document && document->getChild("worlds", worlds) && worlds)
    {
        Engine::iXML* worldElement = nullptr;
        for (unsigned i = 0; worlds->getChildAt(i, worldElement, nullptr); ++i)
        {
            sWorldConfig world;
            wstringToBool(world.is_coming_soon, worldElement->getAttribute("is_coming_soon"));
            wstringToUIntWithin(world.world_number, worldElement->getAttribute("world_number"), 0, readRanges::kMostWorldNumber);
            Engine::iXML* rangeElement = nullptr;
            for (unsigned j = 0; worldElement->getChildAt(j, rangeElement, nullptr); ++j)
            {
                sMissionRange range;
                wstringToIntWithin(range.first_mission, rangeElement->getAttribute("first_mission"), 0, readRanges::kMostMissionIndex);
                wstringToIntWithin(range.last_mission, rangeElement->getAttribute("last_mission"), 0, readRanges::kMostMissionIndex);
                wstringToString(range.purchase_name, rangeElement->getAttribute("purchase_name"));
                world.ranges.push_back(range);
            }
            m_worlds.push_back(world);
        }
    }
    releaseXml(document);
}

const sWorldConfig* cGameConfig::findWorld(unsigned int index) const
{
    // Must come first: with no worlds, size() - 1 below would wrap round to a huge value.
    if (m_worlds.empty())
        return nullptr;
    // With 3 worlds, index 7 gives world 2, and so does -1, which arrives as a huge unsigned
    // number.
    return &m_worlds[std::min<size_t>(index, m_worlds.size() - 1)];
}

unsigned int cGameConfig::getWorldNumber(unsigned int index) const
{
    const sWorldConfig* world = findWorld(index);
    return world ? world->world_number : 0;
}

bool cGameConfig::isWorldComingSoon(unsigned int index) const
{
    const sWorldConfig* world = findWorld(index);
    return world && world->is_coming_soon;
}

int cGameConfig::getWorldLastMission(unsigned int index) const
{
    const sWorldConfig* world = findWorld(index);
    // The last range in file order, which need not hold the highest mission.
    return world && !world->ranges.empty() ? world->ranges.back().last_mission : 0;
}

sMissionRange cGameConfig::getMissionRange(unsigned int index, int mission) const
{
    // Where ranges overlap, the earlier one wins. With ranges 1 to 10 and 11 to 20, mission 11
    // gives the second and mission 21 the default.
    if (const sWorldConfig* world = findWorld(index))
        for (const sMissionRange& range : world->ranges)
            if (range.first_mission <= mission && mission <= range.last_mission)
                return range;
    return sMissionRange();
}
