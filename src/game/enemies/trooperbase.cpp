// cTrooperBase: enemy infantry on its home road.
#include "game/enemies/trooperbase.h"

void cTrooperBase::setPath(cSplinePath* path, float offset)
{
    // Set first: the placing update of the base already asks for the home road.
    m_homePath = path;
    cEnemyBase::setPath(path, offset);
}
