// The constructions that act as wires on a road: the barbed wire (thrown by engineers or left by
// dead units), and the base upgrades' energy wire and dome, which have health and charges and
// stand as walls in the obstacle model.
#pragma once

#include "game/collisionobject.h"
#include "game/constructions/engineeringconstruction.h"

#include <memory>

class cHealthBar;

// The wire parameters shared by the barbed wire, the energy wire, the dome and the barbed
// hedgehog: per-level "damage_sec", "slow_coof" and "slow_time".
struct cBaseBarbWire
{
    cBaseBarbWire(Engine::iXML* node, int level);

    float m_damagePerSecond = 1.0f;
    // The factor applied to a unit's speed while it is in the wire.
    float m_slowCoefficient = 1.0f;
    // Seconds the slowing lasts.
    float m_slowTime = 3.0f;
};

// True when the road's spline point nearest to the position is not on a bridge (false without
// a road).
bool isOnGround(cSplinePath* path, const Engine::cVector2& position);

class cBarbWire : public cEngineeringConstruction, public cBaseBarbWire
{
public:
    cBarbWire(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path);

    float getTargetRadius() override { return m_radius; }
    bool isAlive() override { return m_onGround; }
    int getKindFlags() override { return kConstructionBarbWire; }
    bool intersectsCircle(float x, float y, float radius) override;

private:
    bool m_onGround = false;
    float m_radius = 0.0f;
};

// The circle overlaps the footprint rectangle of the size centred on the position, turned by
// the angle (radians); reach is the footprint's bounding radius.
bool footprintIntersects(const Engine::cVector2& position, const Engine::cVector2& size, float angle, float reach,
                         float x, float y, float r);

// The collision face of a wall or a hedgehog: its radius comes from the owner's collisionRadius, apart from
// the construction's hit radius.
class cWallCollisionFace : public iCollisionObject
{
public:
    float getRadius() final { return collisionRadius(); }

protected:
    virtual float collisionRadius() = 0;
};

class cBU_EnergoWire : public cEngineeringConstruction, public cBaseBarbWire, public cWallCollisionFace
{
public:
    cBU_EnergoWire(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path,
                   int level);
    ~cBU_EnergoWire() override;

    // iTarget
    int getHealthPercent() override;
    float getTargetRadius() override { return m_radius; }
    const Engine::cVector2& getPosition() override { return m_position; }
    // Health first; a hit at full health leaves at least 1; each depletion takes a charge, the
    // last destroys it and takes it out of the obstacle model.
    void takeDamage(float damage, const Engine::cVector2& hitPosition, int damageKind, cTowerBase* source) override;

    // cEngineeringConstruction
    void draw() override;
    bool isAlive() override { return m_onGround; }
    int getKindFlags() override { return kConstructionEnergyWire; }
    bool intersectsCircle(float x, float y, float radius) override;
    float getSelfRadius() override { return m_radius; }
    iCollisionObject* getCollisionObject() override { return this; }

    // iCollisionObject (a wall: it never moves)
    float getPathOffset() override { return m_pathOffset; }
    cSplinePath* getPath() override { return m_path; }
    void attachToPath(cSplinePath* path) override;
    bool canMove() override { return false; }
    void setSpeed(float speed) override { m_speed = speed; }
    float getSpeed() override { return m_speed; }
    float getOwnSpeed() override { return 0.0f; }
    bool isOnPath() override { return isAlive(); }
    int getCollisionKind() override { return kCollisionEnergyWire; }
    int getCrossroadId() override { return m_crossroadId; }
    void setCrossroadId(int id) override { m_crossroadId = id; }

    float getHealth() const { return m_health; }
    void setHealth(float health) { m_health = health; }
    float getMaxHealth() const { return m_maxHealth; }
    // Where its health bar hangs, relative to its position.
    const Engine::cVector2& getHealthBarOffset() const { return m_healthBarOffset; }

protected:
    // The footprint's width for the wire.
    float collisionRadius() override { return m_size.x; }

    bool m_onGround = false;
    float m_health = 50.0f;
    float m_maxHealth = 50.0f;
    Engine::cVector2 m_healthBarOffset{0.0f, -15.0f};
    std::unique_ptr<cHealthBar> m_healthBar;
    Engine::cVector2 m_lateralOffset;
    float m_speed = 0.0f;
    float m_radius = 0.0f;
    cSplinePath* m_path = nullptr;
    float m_pathOffset = 0.0f;
    int m_crossroadId = 0;
};

class cBU_Dome : public cBU_EnergoWire
{
public:
    // The radius comes from "self_radius" (half the footprint's diagonal without it).
    cBU_Dome(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path, int level);

    int getKindFlags() override { return kConstructionDome; }
    bool intersectsCircle(float x, float y, float radius) override;
    float getSelfRadius() override { return m_radius - m_radius / 100.0f * 10.0f; }
    int getCollisionKind() override { return kCollisionDome; }

protected:
    float collisionRadius() override { return m_radius; }
};
