// The constructions manager's list of collision objects.
#include "game/constructions/constructionsmanager.h"

#include <algorithm>

void cConstructionsManager::registerCollisionObject(iCollisionObject* object)
{
    if (object)
        m_collisionObjects.push_back(object);
}

void cConstructionsManager::unregisterCollisionObject(iCollisionObject* object)
{
    m_collisionObjects.erase(std::remove(m_collisionObjects.begin(), m_collisionObjects.end(), object), m_collisionObjects.end());
}

bool cConstructionsManager::isRegistered(const iCollisionObject* object) const
{
    return std::find(m_collisionObjects.begin(), m_collisionObjects.end(), object) != m_collisionObjects.end();
}
