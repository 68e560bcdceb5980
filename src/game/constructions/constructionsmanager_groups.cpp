// The constructions manager's collision groups: merging on contact, the pusher of a
// construction, and the wires a vehicle crushes on its way.
#include "game/constructions/constructionsmanager.h"

#include "game/collisionobject.h"
#include "game/constructions/collisiongroup.h"
#include "game/constructions/engineeringconstruction.h"
#include "motion/path.h"

namespace
{
    // Near a bridge's end on its road (a unit stepping on or off the bridge).
    bool nearBridgeEnd(iCollisionObject* object)
    {
        // The cast gives null for an object without a road as well as for a road that is not a
        // cPath; both count as not near a bridge.
        const cPath* path = dynamic_cast<const cPath*>(object->getPath());
        return path && path->isNearBridgeEnd(object->getPathOffset());
    }
}

void cConstructionsManager::addGroup(std::unique_ptr<cCollisionGroup> group)
{
    if (group)
        m_groups.push_back(std::move(group));
}

cCollisionGroup* cConstructionsManager::findGroupOf(const iCollisionObject* object) const
{
    for (const auto& group : m_groups)
        if (group->contains(object))
            return group.get();
    return nullptr;
}

void cConstructionsManager::recomputeGroupOf(const iCollisionObject* object)
{
    if (cCollisionGroup* group = findGroupOf(object))
        group->recompute();
}

iCollisionObject* cConstructionsManager::getPusherOf(cEngineeringConstruction* construction) const
{
    if (!construction)
        return nullptr;
    const iCollisionObject* object = construction->getCollisionObject();
    const cCollisionGroup* group = findGroupOf(object);
    return group ? group->getBehind(object) : nullptr;
}

bool cConstructionsManager::checkCollisions(iCollisionObject* object, float directionX, float directionY)
{
    cCollisionGroup* own = findGroupOf(object);
    // Only the front member looks for contact ahead. front() is valid here because a group found
    // through contains(object) has at least one member.
    if (!own || own->getMembers().front() != object)
        return false;

    const Engine::cVector2 position = object->getPosition();
    const float radius = object->getRadius();
    if (object->getCollisionKind() == kCollisionPusher)
    {
        // The exclusion flags leave out constructions that carry the barbed wire flag together
        // with an energy wire, dome or hedgehog flag.
        cEngineeringConstruction* wire =
            findConstruction(position.x, position.y, radius, kConstructionBarbWire,
                             kConstructionHedgehog | kConstructionEnergyWire | kConstructionDome);
        if (wire && wire->isAlive() == object->isOnPath())
        {
            // The order matters: the wire deals its damage to the object and is marked destroyed
            // while it still exists, since removeConstruction deletes it and the pointer is dead
            // afterwards.
            wire->damageOnDeath(object);
            wire->destroy();
            removeConstruction(wire);
        }
    }

    const bool onPath = object->isOnPath();
    for (auto& group : m_groups)
    {
        // Emptied groups stay in the list until the next update, and back() on an empty member
        // list would be undefined.
        if (group.get() == own || group->empty())
            continue;
        iCollisionObject* back = group->getMembers().back();
        // Objects on different levels pass over each other, except where both stand near a bridge
        // end and so can really meet.
        if (back->isOnPath() != onPath && !(nearBridgeEnd(object) && nearBridgeEnd(back)))
            continue;
        const Engine::cVector2 gap = back->getPosition() - position;
        const float reach = radius + back->getRadius();
        // Overlap is compared in squares, and the dot product keeps only groups ahead. With radii
        // 10 and 12 the reach is 22: a gap of (20, 0) gives 484 > 400, so travel along (1, 0)
        // merges, while travel along (-1, 0) gives -20 and does not.
        if (reach * reach > gap.x * gap.x + gap.y * gap.y && directionX * gap.x + directionY * gap.y > 0.0f)
        {
            // addGroup may reallocate m_groups, which invalidates the loop's iterator and the
            // group reference, so the method has to return at once. A call therefore merges at
            // most one pair.
            addGroup(std::make_unique<cCollisionGroup>(*own, *group));
            return true;
        }
    }
    return false;
}
