// The world -> hierarchy maps of the application.
#include "common/hierarchies.h"

#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"

#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <map>

namespace
{
    std::map<unsigned int, cTowersHierarchy*> s_towers;
    std::map<unsigned int, cBaseUpgradesHierarchy*> s_baseUpgrades;

    template <typename T>
    void clearMap(std::map<unsigned int, T*>& map)
    {
        for (auto& [number, hierarchy] : map)
            delete hierarchy;
        map.clear();
    }

    void clearTowers() { clearMap(s_towers); }

    unsigned int currentShopNumber(const cGameState& state)
    {
        return static_cast<unsigned int>(getWorldShopNumber(state.getCurrentWorld()));
    }
}

void loadTowersHierarchies(bool force)
{
    if (!s_towers.empty() && !force)
        return;
    clearTowers();
    Engine::iXML* document = openDataXml("game/towers_hierarchy.xml");
    if (!document)
    {
        Engine::debugLog("(EE) game/towers_hierarchy.xml is missing: no towers hierarchy");
        return;
    }
    Engine::iXML* worlds = nullptr;
    if (document->getChild("worlds", worlds) && worlds)
    {
        Engine::iXML* world = nullptr;
        for (unsigned i = 0; worlds->getChildAt(i, world, nullptr); ++i)
        {
            unsigned int number = 0;
            wstringToUInt(number, world->getAttribute("world_number"));
            auto* hierarchy = new cTowersHierarchy(world);
            hierarchy->loadMaxSubLevels(static_cast<int>(number));
            // A second world of the same number replaces the first.
            delete s_towers[number];
            s_towers[number] = hierarchy;
        }
    }
    releaseXml(document);
}

void loadBaseUpgradesHierarchies(bool force)
{
    if (!s_baseUpgrades.empty() && !force)
        return;
    clearMap(s_baseUpgrades);
    Engine::iXML* document = openDataXml("game/base_upgrades_hierarchy.xml");
    if (!document)
    {
        Engine::debugLog("(EE) game/base_upgrades_hierarchy.xml is missing: no base-upgrades hierarchy");
        return;
    }
    Engine::iXML* worlds = nullptr;
    if (document->getChild("worlds", worlds) && worlds)
    {
        Engine::iXML* world = nullptr;
        for (unsigned i = 0; worlds->getChildAt(i, world, nullptr); ++i)
        {
            unsigned int number = 0;
            wstringToUInt(number, world->getAttribute("world_number"));
            auto* hierarchy = new cBaseUpgradesHierarchy(world);
            hierarchy->loadLevels(static_cast<int>(number));
            // A second world of the same number replaces the first.
            delete s_baseUpgrades[number];
            s_baseUpgrades[number] = hierarchy;
        }
    }
    releaseXml(document);
}

void clearHierarchies()
{
    clearTowers();
    clearMap(s_baseUpgrades);
}

cTowersHierarchy* getTowersHierarchy(unsigned int worldNumber)
{
    auto found = s_towers.find(worldNumber);
    return found != s_towers.end() ? found->second : nullptr;
}

cBaseUpgradesHierarchy* getBaseUpgradesHierarchy(unsigned int worldNumber)
{
    auto found = s_baseUpgrades.find(worldNumber);
    return found != s_baseUpgrades.end() ? found->second : nullptr;
}

cTowersHierarchy* getCurrentTowersHierarchy()
{
    const cGameState* state = getGameState();
    return state ? getTowersHierarchy(currentShopNumber(*state)) : nullptr;
}

cBaseUpgradesHierarchy* getCurrentBaseUpgradesHierarchy()
{
    const cGameState* state = getGameState();
    return state ? getBaseUpgradesHierarchy(currentShopNumber(*state)) : nullptr;
}

Engine::iXML* findWorldNode(Engine::iXML* node, unsigned int worldNumber)
{
    if (!node || !getGameState())
        return nullptr;
    return findWorldElement(node, worldNumber);
}

Engine::iXML* findNodeForCurrentWorld(Engine::iXML* node)
{
    const cGameState* state = getGameState();
    return state ? findWorldNode(node, currentShopNumber(*state)) : nullptr;
}
