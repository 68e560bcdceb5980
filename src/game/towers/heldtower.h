// The tower a live reference names, answered only while the running battle's towers manager
// holds it (standing or as a wreck): a tower freed, one taken off the field and not yet placed
// again, or one made outside the battle is nobody's to credit.
#pragma once

#include "game/liveref.h"

class cTowerBase;

cTowerBase* getHeldTower(const cLiveRef<cTowerBase>& tower);
