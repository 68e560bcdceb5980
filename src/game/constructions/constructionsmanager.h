// The engineering constructions of a running battle and the collision bookkeeping of its roads:
// the thrown constructions (barbed wire, hedgehogs) and the base constructions (the base
// upgrades' energy wire and dome), the registered collision objects (vehicles and walls), the
// goal points near the roads' ends, the creators that place a construction at a point, the
// searches the units use, the update and the four drawing layers.
#pragma once

#include "vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
    class cSound;
}
class iCollisionObject;
class cEngineeringConstruction;
class cHealthBar;
class cSplinePath;
class cCrossroad;
class cCollisionGroup;
class cWorld;

class cConstructionsManager
{
public:
    cConstructionsManager();
    virtual ~cConstructionsManager();

    cConstructionsManager(const cConstructionsManager&) = delete;
    cConstructionsManager& operator=(const cConstructionsManager&) = delete;

    // Appends the object to the registered list (null is ignored) and, unless a group holds it
    // already, starts a group of it.
    void registerCollisionObject(iCollisionObject* object);
    // Removes every entry of that object, releases its crossroad and splits its group behind it.
    void unregisterCollisionObject(iCollisionObject* object);
    bool isRegistered(const iCollisionObject* object) const;

    const std::vector<iCollisionObject*>& getCollisionObjects() const { return m_collisionObjects; }

    // A point near a road's end, where pushed hedgehogs stop (the world reader adds them).
    void addBaseApproachPoint(const Engine::cVector2& point) { m_goalPoints.push_back(point); }
    const std::vector<Engine::cVector2>& getGoalPoints() const { return m_goalPoints; }
    void clearGoalPoints() { m_goalPoints.clear(); }

    // Collision groups: chains of touching objects moving at one speed.
    void addGroup(std::unique_ptr<cCollisionGroup> group);
    cCollisionGroup* findGroupOf(const iCollisionObject* object) const;
    void recomputeGroupOf(const iCollisionObject* object);
    // Called each frame by a moving object with the unit vector of its travel: a front member
    // crushes a plain wire under it (a pusher on the wire's level) and merges with the group
    // whose back member it touches ahead; true when it merged.
    bool checkCollisions(iCollisionObject* object, float directionX, float directionY);
    // The member directly behind the construction's collision object in its group.
    iCollisionObject* getPusherOf(cEngineeringConstruction* construction) const;
    const std::vector<std::unique_ptr<cCollisionGroup>>& getGroups() const { return m_groups; }

    // Replaces the crossroads and the goal points with the world's (over its roads).
    void loadFromWorld(const cWorld& world);

    // Crossroads of the world, numbered 1, 2, ... in the order they are added.
    void clearCrossroads();
    // A crossroad numbered one above the current count, over the roads in their order.
    void addCrossroad(float x, float y, float radius, const std::vector<cSplinePath*>& paths);
    // Asks every crossroad (all of them, even after a refusal); true when each allows.
    bool crossroadsAllow(iCollisionObject* object);
    // Releases the object from the crossroad it holds.
    void releaseCrossroads(iCollisionObject* object);
    const std::vector<std::unique_ptr<cCrossroad>>& getCrossroads() const { return m_crossroads; }

    // Takes ownership (null is ignored); hedgehogs join the obstacle model.
    void addThrownConstruction(cEngineeringConstruction* construction);
    // Takes ownership (null is ignored); energy wires and domes join the obstacle model.
    void addBaseConstruction(cEngineeringConstruction* construction);
    // Tells a live owner, takes it out of the thrown list and the obstacle model, deletes it.
    void removeConstruction(cEngineeringConstruction* construction);
    // Tells a live owner and takes it out of the obstacle model; with remove it also leaves the
    // base list and is deleted, otherwise it stays listed (destroyed) until clear.
    void removeBaseConstruction(cEngineeringConstruction* construction, bool remove);

    // Construction at a point of a road, from the content's construction nodes; null without a
    // road, without the node, or where something stands already (a vehicle there takes the
    // construction's crushing damage).
    cEngineeringConstruction* createBarbWire(const Engine::cVector2& position, cSplinePath* path);
    cEngineeringConstruction* createBarbWireLevel1(const Engine::cVector2& position, cSplinePath* path);
    cEngineeringConstruction* createEnergoWire(const Engine::cVector2& position, cSplinePath* path, int level);
    cEngineeringConstruction* createDome(const Engine::cVector2& position, cSplinePath* path, int level);
    // A base mine of that level (refused where an energy wire lies).
    cEngineeringConstruction* createBaseMine(const Engine::cVector2& position, cSplinePath* path, int level);
    // A hedgehog without owner (left by a killed unit; its twin serves a crashing aircraft).
    cEngineeringConstruction* createHedgehog(const Engine::cVector2& position, cSplinePath* path);
    cEngineeringConstruction* createHedgehogAgain(const Engine::cVector2& position, cSplinePath* path);

    // The first construction with a flag of mask and none of exclusion touching the circle: base
    // constructions first (destroyed ones skipped), then thrown ones.
    cEngineeringConstruction* findConstruction(float x, float y, float radius, int mask, int exclusion) const;
    // Registered objects other than excluded whose circle overlaps this one, in registration
    // order; at most one with stopAtFirst.
    std::vector<iCollisionObject*> getTargetsInRadius(float x, float y, float radius, const iCollisionObject* excluded,
                                                      bool stopAtFirst) const;
    // The nearest live energy wire or dome within range in the sector of the direction
    // (radians) and half-width (degrees) seen from origin.
    cEngineeringConstruction* findBarrierInSector(const Engine::cVector2& origin, float range, float direction,
                                                  float halfWidth) const;
    bool isActiveBaseConstruction(const cEngineeringConstruction* construction) const;
    bool holdsBaseConstruction(const cEngineeringConstruction* construction) const;

    // The base upgrades' mine first (its trigger), then the flights; destroyed thrown
    // constructions leave at once, destroyed base ones stay.
    void update(float dt);
    // The trigger and blast of the base upgrades' current mine: armed after its reload, set off
    // by the first ground unit (not kinds 6, 7 or above 10) in its trigger circle, it damages
    // every such unit in its damage radius and is destroyed with its last charge.
    void updateBaseMine(float dt);
    // Layer 0 the landed constructions, 1 the developer overlay, 2 the flying ones, 3 the domes.
    void draw(int layer);
    // Every construction and registration goes; the goal points stay with the world.
    void clear();

    // A hedgehog starts (true) or stops (false) being pushed; the count never goes below 0.
    // While any is pushed the "hedgehogs_pushed" loop plays (released once none is).
    void countPushedHedgehog(bool started);
    int getPushedHedgehogCount() const { return m_pushedHedgehogs; }
    // Holds the loop while the game is paused or a window blocks the battle, resumes it after.
    void updatePauseSound();
    bool hasLoopSound() const { return m_loopSound != nullptr; }
    bool isLoopSoundPaused() const { return m_loopPaused; }

    const std::vector<cEngineeringConstruction*>& getThrownConstructions() const { return m_thrown; }
    const std::vector<cEngineeringConstruction*>& getBaseConstructions() const { return m_base; }

private:
    // The common steps of the creators; mask is what refuses a second one on the spot.
    cEngineeringConstruction* place(cEngineeringConstruction* construction, cSplinePath* path, float testRadius,
                                    int mask, bool toBase);
    void registerWalls(cEngineeringConstruction* construction);
    void unregisterWalls(cEngineeringConstruction* construction);
    void drawLayer(cEngineeringConstruction* construction, int layer);
    void releaseLoopSound();

    std::unique_ptr<cHealthBar> m_healthBar;
    std::vector<Engine::cVector2> m_goalPoints;
    // Owned; insertion order.
    std::vector<cEngineeringConstruction*> m_thrown;
    std::vector<cEngineeringConstruction*> m_base;
    // Not owned; in registration order.
    std::vector<iCollisionObject*> m_collisionObjects;
    std::vector<std::unique_ptr<cCrossroad>> m_crossroads;
    // Empty groups stay until the next update.
    std::vector<std::unique_ptr<cCollisionGroup>> m_groups;
    int m_pushedHedgehogs = 0;
    // Owned through the game's sound manager (released there).
    Engine::cSound* m_loopSound = nullptr;
    bool m_loopPaused = false;
};
