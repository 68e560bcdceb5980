// Perks: reading "common/perks.xml" (the first perk of a name and the first world of a number
// win) and the lookups by perk name and world number. The numbers are read with the file; a
// perk's icons (and the textures they load) only when one of them is first looked up, by the
// screen that shows it, so the menu does not hold the shop's and the battle's pictures.
#include "common/perks.h"

#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxanimation.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    cPerks* s_perks = nullptr;

    // A perk's chance is a percent, its value a percent of a tower's value or a count, its price
    // in stars or coins.
    constexpr unsigned int kMostPercent = 100;
    constexpr unsigned int kMostValue = 10000;

    uint32_t readNumber(Engine::iXML* node, const char* key, unsigned int most)
    {
        unsigned int value = 0;
        wstringToUIntWithin(value, node->getAttribute(key), 0, most);
        return value;
    }

    void buildIcons(sPerk& perk, Engine::iXML* node)
    {
        perk.m_iconGame = new gfxAnimation2(node, "icon_game");
        perk.m_iconHero = new gfxAnimation2(node, "icon_hero");
        perk.m_iconShop = new gfxAnimation2(node, "icon_shop");
        perk.m_iconRank = new gfxAnimation2(node, "icon_rank");
        perk.m_iconRankMedium = new gfxAnimation2(node, "icon_rank_medium");
        perk.m_iconRankBig = new gfxAnimation2(node, "icon_rank_big");
    }

    void deleteIcons(sPerk& perk)
    {
        for (gfxAnimation2** icon : {&perk.m_iconGame, &perk.m_iconHero, &perk.m_iconShop, &perk.m_iconRank,
                                     &perk.m_iconRankMedium, &perk.m_iconRankBig})
        {
            delete *icon;
            *icon = nullptr;
        }
    }
}

cPerks* getPerks()
{
    return s_perks;
}

void setPerks(cPerks* perks)
{
    s_perks = perks;
}

cPerks::cPerks()
{
    Engine::iXML* document = openDataXml("common/perks.xml");
    if (!document)
    {
        Engine::debugLog("(WW) common/perks.xml is missing: no perks");
        return;
    }
    Engine::iXML* worlds = nullptr;
    if (document->getChild("worlds", worlds) && worlds)
    {
        Engine::iXML* world = nullptr;
        for (unsigned i = 0; worlds->getChildAt(i, world, nullptr); ++i)
        {
            if (!world)
                continue;
            unsigned int number = 0;
            wstringToUIntWithin(number, world->getAttribute("world_number"), 0, readRanges::kMostWorldNumber);
            // A later world of the same number is dropped before any of its icons is built.
            if (m_worlds.count(number))
                continue;
            PerkMap perks;
            loadWorld(world, perks);
            m_worlds.emplace(number, std::move(perks));
        }
    }
    releaseXml(document);
}

void cPerks::loadWorld(Engine::iXML* world, PerkMap& perks)
{
    Engine::iXML* node = nullptr;
    for (unsigned i = 0; world->getChildAt(i, node, nullptr); ++i)
    {
        if (!node)
            continue;
        const std::string name = Engine::wideToUtf8(node->getAttribute("name"));
        if (perks.count(name))
            continue;
        sPerk& perk = perks[name];
        // The element is kept for the icons' first lookup; a node of another kind (never from
        // the resource manager's documents) has its icons built now.
        if (auto* element = dynamic_cast<Engine::cXML*>(node))
        {
            perk.m_description = std::make_unique<Engine::cXML>();
            perk.m_description->copyFrom(*element);
        }
        else
            buildIcons(perk, node);
        perk.m_chance = readNumber(node, "chanse", kMostPercent);
        perk.m_value = readNumber(node, "value", kMostValue);
        perk.m_price = readNumber(node, "price", readRanges::kMostAmount);
    }
}

cPerks::~cPerks()
{
    for (auto& [number, perks] : m_worlds)
        for (auto& [name, perk] : perks)
            deleteIcons(perk);
    if (s_perks == this)
        s_perks = nullptr;
}

sPerk* cPerks::find(const std::string& name, unsigned int world) const
{
    auto perks = m_worlds.find(world);
    if (perks == m_worlds.end())
        return nullptr;
    auto perk = perks->second.find(name);
    return perk != perks->second.end() ? &perk->second : nullptr;
}

const sPerk* cPerks::findWithIcons(const std::string& name, unsigned int world) const
{
    sPerk* perk = find(name, world);
    if (perk && perk->m_description)
    {
        buildIcons(*perk, perk->m_description.get());
        perk->m_description.reset();
    }
    return perk;
}

int perkIconFrame(int framesCount, int rank, bool locked)
{
    const int pairs = framesCount / 2;
    if (pairs <= 0)
        return 0;
    return 2 * std::clamp(rank, 0, pairs - 1) + (locked ? 1 : 0);
}

gfxAnimation2* cPerks::getGameIcon(const std::string& name, unsigned int world) const
{
    const sPerk* perk = findWithIcons(name, world);
    return perk ? perk->m_iconGame : nullptr;
}

gfxAnimation2* cPerks::getHeroIcon(const std::string& name, unsigned int world) const
{
    const sPerk* perk = findWithIcons(name, world);
    return perk ? perk->m_iconHero : nullptr;
}

gfxAnimation2* cPerks::getShopIcon(const std::string& name, unsigned int world) const
{
    const sPerk* perk = findWithIcons(name, world);
    return perk ? perk->m_iconShop : nullptr;
}

gfxAnimation2* cPerks::getRankIcon(const std::string& name, unsigned int world, int size) const
{
    const sPerk* perk = findWithIcons(name, world);
    if (!perk)
        return nullptr;
    switch (size)
    {
    case 0:
        return perk->m_iconRank;
    case 1:
        return perk->m_iconRankMedium;
    case 2:
        return perk->m_iconRankBig;
    default:
        return nullptr;
    }
}

uint32_t cPerks::getChance(const std::string& name, unsigned int world) const
{
    const sPerk* perk = find(name, world);
    return perk ? perk->m_chance : 0;
}

uint32_t cPerks::getValue(const std::string& name, unsigned int world) const
{
    const sPerk* perk = find(name, world);
    return perk ? perk->m_value : 0;
}

uint32_t cPerks::getPrice(const std::string& name, unsigned int world) const
{
    const sPerk* perk = find(name, world);
    return perk ? perk->m_price : 0;
}
