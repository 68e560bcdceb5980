// The remembered tower's check against the running battle's towers manager.
#include "game/towers/towerref.h"

#include "game/game.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"

cTowerRef::cTowerRef(cTowerBase* tower)
    : m_tower(tower)
    , m_serial(tower ? tower->getSerial() : 0)
{
}

cTowerBase* cTowerRef::getLive() const
{
    cTowersManager* towers = m_tower ? getTowersManager() : nullptr;
    // The address is read only once the manager holds a tower there; the serial then tells
    // whether it is the one remembered.
    if (!towers || !towers->isManagedTower(m_tower) || m_tower->getSerial() != m_serial)
        return nullptr;
    return m_tower;
}
