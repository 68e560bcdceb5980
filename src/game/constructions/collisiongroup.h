// A chain of touching collision objects on a road that moves at one common speed: pushers
// (vehicles) behind obstacles (hedgehogs) they push, stopped by walls (energy wires, domes).
#pragma once

#include <deque>

class iCollisionObject;
class cConstructionsManager;

// What the pressure model reads of an obstacle (collision kind 0).
class iPushedObstacle
{
public:
    virtual ~iPushedObstacle() = default;
    virtual float getMaxHealth() = 0;
    virtual float getResistance() = 0;
    // Path points of pushing that wear its whole health away.
    virtual int getLivingDistance() = 0;
    virtual float getLivingTime() = 0;
    // Health lost per second while pushed.
    virtual void setDeathSpeed(float speed) = 0;
};

class cCollisionGroup
{
public:
    // A group of that one object, recomputed at once.
    explicit cCollisionGroup(iCollisionObject* object);
    // B's members (front first) followed by A's, leaving both empty; recomputed at once.
    cCollisionGroup(cCollisionGroup& a, cCollisionGroup& b);

    bool contains(const iCollisionObject* object) const;
    // The member directly behind; null for the back member, the front one for a stranger.
    iCollisionObject* getBehind(const iCollisionObject* object) const;
    // Sets one common speed on the members (and the death speed of the pushed obstacle).
    void recompute();
    // Every member behind x becomes a group of its own (added to the manager); x and those
    // members leave this group, which is recomputed.
    void splitAt(const iCollisionObject* x, cConstructionsManager& manager);

    bool empty() const { return m_members.empty(); }
    const std::deque<iCollisionObject*>& getMembers() const { return m_members; }

private:
    // Front first.
    std::deque<iCollisionObject*> m_members;
};
