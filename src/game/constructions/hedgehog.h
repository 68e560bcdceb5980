// Hedgehogs: anti-vehicle obstacles lying on a road. A vehicle that reaches one pushes it along
// the road (the constructions manager's collision groups), slowed by its resistance, and wears it
// out over its living distance; when it breaks under a vehicle it hurts that vehicle and may
// explode. The barbed hedgehog also hurts foot units like a wire; the holiday item is thrown
// along an arc and flies away to the corner when it breaks.
#pragma once

#include "game/collisionobject.h"
#include "game/constructions/collisiongroup.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/wires.h"

#include <memory>

class cHedgehog : public cEngineeringConstruction, public cWallCollisionFace, public iPushedObstacle
{
public:
    // Per-level values follow the owner's level (0 without an owner).
    cHedgehog(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path);
    ~cHedgehog() override;

    // --- target ---
    int getHealthPercent() override;
    const Engine::cVector2& getPosition() override { return m_position; }

    // --- construction ---
    void draw() override;
    // Worn by its death speed, moved along its road at its group's speed, stopped by a refusing
    // crossroad or a goal point near the base.
    void update(float dt) override;
    // Under a vehicle: the vehicle takes the crushing damage and the hedgehog may explode.
    void destroy() override;
    bool isAlive() override;
    int getKindFlags() override { return kConstructionHedgehog; }
    bool intersectsCircle(float x, float y, float radius) override;
    iCollisionObject* getCollisionObject() override { return this; }

    // --- collision object (an obstacle) ---
    float getPathOffset() override { return m_pathOffset; }
    cSplinePath* getPath() override { return m_path; }
    void attachToPath(cSplinePath* path) override;
    bool canMove() override { return m_moving && m_path; }
    void setSpeed(float speed) override { m_speed = speed; }
    float getSpeed() override { return m_speed; }
    float getOwnSpeed() override { return 0.0f; }
    bool isOnPath() override { return isAlive(); }
    int getCollisionKind() override { return kCollisionObstacle; }
    int getCrossroadId() override { return m_crossroadId; }
    void setCrossroadId(int id) override { m_crossroadId = id; }

    // --- pushed obstacle ---
    float getMaxHealth() override { return m_maxHealth; }
    float getResistance() override { return m_resistance; }
    int getLivingDistance() override { return m_livingDistance; }
    float getLivingTime() override { return m_livingTime; }
    // Counts the start and the end of its pushing with the manager and plays or holds the
    // interaction effect.
    void setDeathSpeed(float speed) override;

    // Its circle covers one of the manager's goal points.
    bool isNearGoalPoint();

    float getHealth() const { return m_health; }
    void setHealth(float health) { m_health = health; }
    float getDeathSpeed() const { return m_deathSpeed; }
    float getCollisionRadius() const { return m_collisionRadius; }
    float getExplodeChance() const { return m_explodeChance; }
    bool isMoving() const { return m_moving; }
    const Engine::cVector2& getHealthBarOffset() const { return m_healthBarOffset; }
    cEmitter* getInteractionEffect() const { return m_interaction.get(); }

protected:
    float collisionRadius() override { return m_collisionRadius; }
    // The hedgehog's own frame after the flight: wear, movement along the road, crossroads.
    void updateOnRoad(float dt);

    float m_explodeDamage = 0.0f;
    Engine::cVector2 m_lateralOffset;
    float m_health = 500.0f;
    float m_maxHealth = 500.0f;
    float m_resistance = 1.0f;
    int m_livingDistance = 50;
    float m_livingTime = 7.0f;
    float m_speed = 0.0f;
    float m_collisionRadius = 0.0f;
    float m_deathSpeed = 0.0f;
    bool m_moving = true;
    cSplinePath* m_path = nullptr;
    float m_pathOffset = 0.0f;
    int m_crossroadId = 0;
    float m_explodeChance = 0.0f;
    std::unique_ptr<cEmitter> m_interaction;
    cArray<float, 11> m_explosionCoefficients;
    Engine::cVector2 m_healthBarOffset{0.0f, -30.0f};
};

class cBarbHedgehog : public cHedgehog, public cBaseBarbWire
{
public:
    cBarbHedgehog(Engine::iXML* node, const Engine::cVector2& position, cTowerBase* owner, cSplinePath* path);

    int getKindFlags() override { return kConstructionHedgehog | kConstructionBarbWire; }
    // The wire's footprint.
    bool intersectsCircle(float x, float y, float radius) override;

private:
    float m_wireRadius = 0.0f;
};

// The seasonal hedgehog thrown from the battle's holiday button: it flies from the start point to
// its spot along an arc over "deployment_time" seconds, lies there as a hedgehog, and when it
// breaks flies off to the origin, where it is removed.
class cHoliday4Item : public cHedgehog
{
public:
    cHoliday4Item(Engine::iXML* node, const Engine::cVector2& target, const Engine::cVector2& start, cSplinePath* path);

    void update(float dt) override;
    void destroy() override;

    float getDeploymentTime() const { return m_deploymentTime; }

private:
    Engine::cVector2 m_start;
    Engine::cVector2 m_target;
    float m_deploymentTime = 0.0f;
    float m_elapsed = 0.0f;
    Engine::cVector2 m_arc;
};
