// The world -> hierarchy maps of the application.
#include "common/hierarchies.h"

#include "common/baseupgradeshierarchy.h"
#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "xml/xml.h"

#include <map>

namespace
{
    // Both maps own their hierarchies through plain pointers, keyed by world number. The getters
    // below lend these pointers out, so a forced load or clearHierarchies leaves earlier results
    // dangling. An empty map also means "not loaded yet" to loadHierarchies.
    std::map<unsigned int, cTowersHierarchy*> s_towers;
    std::map<unsigned int, cBaseUpgradesHierarchy*> s_baseUpgrades;

    // Clearing the map alone would drop only the pointers, so the hierarchies are deleted first.
    template <typename T>
    void clearMap(std::map<unsigned int, T*>& map)
    {
        for (auto& [number, hierarchy] : map)
            delete hierarchy;
        map.clear();
    }

    void clearTowers() { clearMap(s_towers); }

    // Every world of the file as a hierarchy in the map (the earlier ones deleted), each with the
    // player's levels loaded; nothing when the map holds some and force is false.
    template <typename tHierarchy>
    void loadHierarchies(std::map<unsigned int, tHierarchy*>& map, bool force, const char* fileName, const char* what,
                         void (tHierarchy::*loadLevels)(int))
    {
        if (!map.empty() && !force)
            return;
        // The old hierarchies go before the file is opened, so a forced load with a missing file
        // ends with an empty map. The next unforced call then tries the file again.
        clearMap(map);
        Engine::iXML* document = openDataXml(fileName);
        if (!document)
        {
            Engine::debugLog("(EE) %s is missing: no %s hierarchy", fileName, what);
            return;
        }
        Engine::iXML* worlds = nullptr;
        if (document->getChild("worlds", worlds) && worlds)
        {
            Engine::iXML* world = nullptr;
            for (unsigned i = 0; worlds->getChildAt(i, world, nullptr); ++i)
            {
                unsigned int number = 0;
                wstringToUIntWithin(number, world->getAttribute("world_number"), 0, readRanges::kMostWorldNumber);
                auto* hierarchy = new tHierarchy(world);
                (hierarchy->*loadLevels)(static_cast<int>(number));
                // A second world of the same number replaces the first.
                delete map[number];
                // For a new number, the lookup in the delete has just inserted a null entry, and
                // deleting null does nothing. For a repeated number the entry points at a deleted
                // hierarchy until this assignment, so the two lines must stay together.
                map[number] = hierarchy;
            }
        }
        // The world elements belong to this document, so it is released only after the loop has
        // built every hierarchy from them.
        releaseXml(document);
    }

    // The maps are keyed by shop number, so the state's current world has to be translated before
    // a lookup.
    unsigned int currentShopNumber(const cGameState& state)
    {
        return static_cast<unsigned int>(getWorldShopNumber(state.getCurrentWorld()));
    }
}

void loadTowersHierarchies(bool force)
{
    loadHierarchies(s_towers, force, "game/towers_hierarchy.xml", "towers", &cTowersHierarchy::loadMaxSubLevels);
}

void loadBaseUpgradesHierarchies(bool force)
{
    loadHierarchies(s_baseUpgrades, force, "game/base_upgrades_hierarchy.xml", "base-upgrades", &cBaseUpgradesHierarchy::loadLevels);
}

void reloadHierarchyLevels()
{
    // A map built just now has read its levels already; reading them again changes nothing.
    loadTowersHierarchies(false);
    loadBaseUpgradesHierarchies(false);
    // The levels are read into the existing objects. A forced load would delete them and break the
    // pointers that others hold.
    for (auto& [number, hierarchy] : s_towers)
        hierarchy->loadMaxSubLevels(static_cast<int>(number));
    for (auto& [number, hierarchy] : s_baseUpgrades)
    {
        hierarchy->loadReloadStarts();
        hierarchy->loadLevels(static_cast<int>(number));
    }
}

// Leaves both maps empty, so the next load builds them again even without force.
void clearHierarchies()
{
    clearTowers();
    clearMap(s_baseUpgrades);
}

cTowersHierarchy* getTowersHierarchy(unsigned int worldNumber)
{
    // find is used because operator[] would insert a null entry for an unknown number. The map
    // would then no longer count as empty, and reloadHierarchyLevels would call through that null
    // pointer.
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
    // The state is tested first because currentShopNumber takes a reference.
    return state ? getTowersHierarchy(currentShopNumber(*state)) : nullptr;
}

cBaseUpgradesHierarchy* getCurrentBaseUpgradesHierarchy()
{
    const cGameState* state = getGameState();
    return state ? getBaseUpgradesHierarchy(currentShopNumber(*state)) : nullptr;
}

Engine::iXML* findWorldNode(Engine::iXML* node, unsigned int worldNumber)
{
    // The number is given by the caller, yet the search still needs a game state to exist.
    if (!node || !getGameState())
        return nullptr;
    return findWorldElement(node, worldNumber);
}

Engine::iXML* findNodeForCurrentWorld(Engine::iXML* node)
{
    const cGameState* state = getGameState();
    // Uses the same shop number as the current-hierarchy getters, so the element found and the
    // hierarchy they return belong to the same world number.
    return state ? findWorldNode(node, currentShopNumber(*state)) : nullptr;
}
