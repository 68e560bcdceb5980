// cTankBase: the vehicle's place in the obstacle model.
#include "game/enemies/tankbase.h"

#include "game/constructions/constructionsmanager.h"
#include "game/game.h"

#include "motion/splinepath.h"

#include "convert.h"
#include "xml/xml.h"

cTankBase::cTankBase(Engine::iXML* description, int type) : cEnemyBase(description, type)
{
    // The base drew a deviation before this class existed.
    initDeviation();
    if (description)
        wstringToFloat(m_pressure, description->getAttribute("pressure"));
}

cTankBase::~cTankBase()
{
    // Whatever removal came first, the obstacle model never keeps a deleted vehicle.
    if (cConstructionsManager* constructions = getConstructionsManager())
        constructions->unregisterCollisionObject(this);
}

void cTankBase::attachToPath(cSplinePath* path)
{
    const unsigned index = path ? path->findNearestPoint(m_position) : 0;
    cEnemyBase::setPath(path, static_cast<float>(index));
}

int cTankBase::move(float dt)
{
    const int result = cEnemyBase::move(dt);
    if (result != 0)
        if (cConstructionsManager* constructions = getConstructionsManager())
            constructions->unregisterCollisionObject(this);
    return result;
}
