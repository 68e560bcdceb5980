// The held tower: the live reference's check, then the towers manager's.
#include "game/towers/heldtower.h"

#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"

cTowerBase* getHeldTower(const cLiveRef<cTowerBase>& tower)
{
    cTowerBase* live = tower.getLive();
    const cTowersManager* towers = live ? getTowersManager() : nullptr;
    return towers && towers->isManagedTower(live) ? live : nullptr;
}
