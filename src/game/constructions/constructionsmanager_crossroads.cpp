// The constructions manager's crossroads: creation over the world's roads and admission.
#include "game/constructions/constructionsmanager.h"

#include "game/collisionobject.h"
#include "game/constructions/crossroad.h"
#include "game/world.h"
#include "motion/path.h"

void cConstructionsManager::clearCrossroads()
{
    m_crossroads.clear();
}

void cConstructionsManager::addCrossroad(float x, float y, float radius, const std::vector<cSplinePath*>& paths)
{
    // Counting from 1 keeps 0 free as the id of an object that holds no crossroad. Ids stay unique
    // because crossroads are only ever dropped all together, by clearCrossroads.
    const int id = static_cast<int>(m_crossroads.size()) + 1;
    m_crossroads.push_back(std::make_unique<cCrossroad>(id, x, y, radius, paths));
}

bool cConstructionsManager::crossroadsAllow(iCollisionObject* object)
{
    bool allowed = true;
    // The call stands left of && on purpose: allows() also releases an object that has left a
    // circle, so short-circuiting after a refusal would leave stale occupancy in the later
    // crossroads.
    for (auto& crossroad : m_crossroads)
        allowed = crossroad->allows(object) && allowed;
    return allowed;
}

void cConstructionsManager::releaseCrossroads(iCollisionObject* object)
{
    if (!object)
        return;
    const int held = object->getCrossroadId();
    if (held == 0)
        return;
    for (auto& crossroad : m_crossroads)
        if (crossroad->getId() == held)
            crossroad->release(object);
}

void cConstructionsManager::loadFromWorld(const cWorld& world)
{
    clearCrossroads();
    std::vector<cSplinePath*> paths;
    // Only raw pointers are collected, and each crossroad keeps them in its stretches, so the
    // world's roads must stay alive until the crossroads are cleared or loaded again.
    for (const auto& path : world.getPaths())
        paths.push_back(path.get());
    for (const cWorld::sCrossroadPlace& place : world.getCrossroadPlaces())
        addCrossroad(place.centre.x, place.centre.y, place.radius, paths);
    clearGoalPoints();
    for (const Engine::cVector2& point : world.getBaseApproachPoints())
        addBaseApproachPoint(point);
}
