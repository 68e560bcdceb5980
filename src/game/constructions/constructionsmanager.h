// The engineering constructions of a running battle and the collision bookkeeping of its roads.
// So far it keeps the list of collision objects that take part in the obstacle model: the
// vehicles the enemy manager registers when it spawns them.
#pragma once

#include <vector>

class iCollisionObject;

class cConstructionsManager
{
public:
    cConstructionsManager() = default;
    virtual ~cConstructionsManager() = default;

    cConstructionsManager(const cConstructionsManager&) = delete;
    cConstructionsManager& operator=(const cConstructionsManager&) = delete;

    // Appends the object to the registered list (null is ignored).
    void registerCollisionObject(iCollisionObject* object);
    // Removes every entry of that object; one no longer listed is left alone.
    void unregisterCollisionObject(iCollisionObject* object);
    bool isRegistered(const iCollisionObject* object) const;

    const std::vector<iCollisionObject*>& getCollisionObjects() const { return m_collisionObjects; }

private:
    // Not owned; in registration order.
    std::vector<iCollisionObject*> m_collisionObjects;
};
