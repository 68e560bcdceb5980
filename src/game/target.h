// What the battle's units aim at, hit and damage: enemies, allied units, towers, base upgrades,
// interceptors and engineering constructions all answer through iTarget; guns, cannons, bullets,
// the god hand and burning deliver their damage through it.
#pragma once

#include "game/liveref.h"
#include "vector2.h"

class cTowerBase;

// Kinds of target (iTarget::getTargetKind).
enum eTargetKind
{
    kTargetGroundEnemy = 0,
    kTargetEnemyAircraft = 1,
    kTargetTower = 2,
    kTargetInterceptor = 3,
    kTargetConstruction = 4,
    // The base upgrades' allied units: no freeze, no reward text, no collision registration and
    // no life lost at the end of their path.
    kTargetAlliedUnit = 5,
};

// Kinds of damage (iTarget::takeDamage).
enum eDamageKind
{
    kDamageDirect = 0,
    // A wire or dome touched by a ground unit, applied by the unit to itself.
    kDamageContact = 1,
    // Burning over time, and the base mine's blast.
    kDamageBurning = 2,
};

// Every target is a live object: whoever keeps one past the frame keeps a cLiveRef to it.
class iTarget : public cLiveObject
{
public:
    // Health as a whole percentage of the maximum.
    virtual int getHealthPercent() = 0;
    // Hit radius in world units, added to attack and blast radii by every range test.
    virtual float getRadius() = 0;
    // The current position; valid until the object next moves (callers copy it).
    virtual const Engine::cVector2& getPosition() = 0;
    // Takes a hit of that size and kind at the point (towers show it there; callers without a
    // meaningful point pass (0, 0)), credited to the source tower or to nobody.
    virtual void takeDamage(float damage, const Engine::cVector2& hitPosition, int damageKind, cTowerBase* source) = 0;
    virtual int getTargetKind() = 0;

protected:
    // Never deleted through this face: each target is deleted through its own class.
    ~iTarget() = default;
};
