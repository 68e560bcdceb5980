// What takes part in the path-obstacle model of the constructions manager: ground vehicles that
// push, hedgehogs that block and are pushed along the road, the energy wire and the dome.
#pragma once

#include "vector2.h"

class cSplinePath;

// Kinds of collision object (iCollisionObject::getCollisionKind).
enum eCollisionKind
{
    // Blocks the road and can be pushed along it.
    kCollisionObstacle = 0,
    // A ground vehicle that drives into obstacles.
    kCollisionPusher = 1,
    kCollisionEnergyWire = 2,
    kCollisionDome = 3,
};

class iCollisionObject
{
public:
    virtual ~iCollisionObject() = default;

    // Collision radius.
    virtual float getRadius() = 0;
    virtual const Engine::cVector2& getPosition() = 0;
    // Fractional point index on its path.
    virtual float getPathOffset() = 0;
    // The path it is on, or null.
    virtual cSplinePath* getPath() = 0;
    // Puts the object on the path at the point nearest to its current position.
    virtual void attachToPath(cSplinePath* path) = 0;
    virtual bool canMove() = 0;
    // The current (possibly pushed or braked) speed in path points per second.
    virtual void setSpeed(float speed) = 0;
    virtual float getSpeed() = 0;
    // The speed of its own drive (0 for obstacles).
    virtual float getOwnSpeed() = 0;
    // On its path and able to touch obstacles (units on bridges never do).
    virtual bool isOnPath() = 0;
    virtual int getCollisionKind() = 0;
    // The crossroad the object holds, 0 when none.
    virtual int getCrossroadId() = 0;
    virtual void setCrossroadId(int id) = 0;
    // Pushing strength; asked of pushers only.
    virtual float getPressure() { return 0.0f; }
};
