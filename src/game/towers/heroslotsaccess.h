// iHeroSlotsAccess: what the towers manager asks of the towers bar's hero slots while a hero
// tower is dragged between the map and the slots. The bar, above the units, registers its hero
// slots with the manager (cTowersManager::setHeroSlots).
#pragma once

#include "vector2.h"

class cTowerBase;

class iHeroSlotsAccess
{
public:
    virtual ~iHeroSlotsAccess() = default;
    // Marks the slot under the screen point with the dragged tower's kind (the others
    // unmarked); true when a slot lies there.
    virtual bool dropTower(cTowerBase* tower, const Engine::cVector2& screenPoint) = 0;
    // The drag ended: no slot is marked any more.
    virtual void clearDropPreview() = 0;
    // Swaps the hero tower picked up from the map with the hero of the slot under the screen
    // point (through cTowersManager::swapInHeroTower); false when no slot took it.
    virtual bool exchangeHeroTower(cTowerBase* tower, const Engine::cVector2& screenPoint) = 0;
    // Rebuilds the slots' views from the game state's hero slots.
    virtual void createSlotViews() = 0;
};
