// The maps from world shop number to the world's towers hierarchy and base-upgrades hierarchy,
// built from "game/towers_hierarchy.xml" and "game/base_upgrades_hierarchy.xml".
#pragma once

namespace Engine
{
    class iXML;
}

class cTowersHierarchy;
class cBaseUpgradesHierarchy;

// Builds the map when it is empty or when forced: one hierarchy per child of the file's "worlds"
// element, under its "world_number", its max sub-levels read from the profile. A missing file
// leaves the map empty and traces an error.
void loadTowersHierarchies(bool force);
// The same for the base upgrades ("world_%d_baseupgrade_%d_level_%d_max_sublevel").
void loadBaseUpgradesHierarchies(bool force);
// The open profile's levels (and base-upgrade reloads) read again into every hierarchy of both
// maps, each built first when its map is empty. The hierarchies and their nodes stay where they
// are: a battle or a shop page pointing at them goes on with the new levels.
void reloadHierarchyLevels();
// Deletes every hierarchy of both maps.
void clearHierarchies();

// The map's entry, or null.
cTowersHierarchy* getTowersHierarchy(unsigned int worldNumber);
cBaseUpgradesHierarchy* getBaseUpgradesHierarchy(unsigned int worldNumber);
// The entry under the shop number of the game state's current world; null without a game state.
cTowersHierarchy* getCurrentTowersHierarchy();
cBaseUpgradesHierarchy* getCurrentBaseUpgradesHierarchy();

// The child of the node's "worlds" element whose "world_number" is the number; null when absent,
// without a node or without a game state.
Engine::iXML* findWorldNode(Engine::iXML* node, unsigned int worldNumber);
// findWorldNode with the shop number of the game state's current world.
Engine::iXML* findNodeForCurrentWorld(Engine::iXML* node);
