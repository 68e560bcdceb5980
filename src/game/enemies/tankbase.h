// cTankBase: an enemy ground vehicle, driving on the road line and taking part in the
// constructions manager's obstacle model as a pusher; cMotorcycle is its light variant. The
// pushing and braking rules come with the obstacle model.
#pragma once

#include "game/collisionobject.h"
#include "game/enemies/enemybase.h"

class cTankBase : public iCollisionObject, public cEnemyBase
{
public:
    // Reads "pressure" beside the base's keys.
    cTankBase(Engine::iXML* description, int type);
    ~cTankBase() override;

    // --- both faces ---
    float getRadius() override { return cEnemyBase::getRadius(); }
    const Engine::cVector2& getPosition() override { return cEnemyBase::getPosition(); }
    cSplinePath* getPath() override { return cEnemyBase::getPath(); }
    bool isOnPath() override { return cEnemyBase::isOnPath(); }
    bool canMove() override { return !m_halted && m_free; }

    // --- collision object ---
    float getPathOffset() override { return m_pathOffset; }
    void attachToPath(cSplinePath* path) override;
    void setSpeed(float speed) override { m_speed = speed; }
    float getSpeed() override { return m_speed; }
    float getOwnSpeed() override { return m_ownSpeed; }
    int getCollisionKind() override { return kCollisionPusher; }
    int getCrossroadId() override { return m_crossroadId; }
    void setCrossroadId(int id) override { m_crossroadId = id; }
    float getPressure() override { return m_pressure; }

    // --- unit ---
    int getUnitClass() override { return kUnitHeavyVehicle; }
    // Vehicles drive on the road line.
    void initDeviation() override { m_deviation = Engine::cVector2(0, 0); }
    // The base's update, then the crossroads, the energy wire or dome under it (checked about
    // once a second) and the pushing of what lies ahead.
    int update(float dt) override;
    // Braked by the wire under it; leaves the obstacle model at the end of the road.
    int move(float dt) override;

protected:
    // 0 while a cannon has an allied unit in range.
    float m_stopFactor = 1.0f;
    // Braking of the electrified construction under the vehicle.
    float m_obstacleFactor = 1.0f;
    bool m_free = true;
    float m_pressure = 1.0f;
    int m_crossroadId = 0;
    // Seconds since the last construction check, and the contact damage per second found then.
    float m_obstacleTimer = 0.0f;
    float m_obstacleDamage = 0.0f;
};

class cMotorcycle : public cTankBase
{
public:
    using cTankBase::cTankBase;
    int getUnitClass() override { return kUnitLightVehicle; }
};
