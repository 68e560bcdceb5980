// The cannons of aircraft: the enemy aircraft's main cannon (aimed at the interceptor it
// fights) and second cannon (looking for ground targets), and the interceptors' cannons, which
// fire tower bullets for their control tower at the values of its level.
#pragma once

#include "game/enemies/cannon.h"

class cTowerBase;

// Roles of an aircraft's cannons (cAircraftBaseCannon::getRole).
enum eCannonRole
{
    kCannonRoleMain = 0,
    kCannonRoleSecond = 1,
};

class cAircraftBaseCannon : public cCannon
{
public:
    using cCannon::cCannon;
    int getCannonKind() override = 0;
    virtual int getRole() = 0;
};

class cAircraftMainCannon : public cAircraftBaseCannon
{
public:
    using cAircraftBaseCannon::cAircraftBaseCannon;
    int getCannonKind() override { return kCannonAircraftMain; }
    int getRole() override { return kCannonRoleMain; }
};

class cAircraftSecondCannon : public cAircraftBaseCannon
{
public:
    using cAircraftBaseCannon::cAircraftBaseCannon;
    int getCannonKind() override { return kCannonGround; }
    int getRole() override { return kCannonRoleSecond; }
};

// An interceptor's cannon: the per-level values are those of its control tower's level (with
// the tower's radius and attack-speed skills); it fires only when its aiming reports aimed.
class cInterceptorBaseCannon : public cAircraftMainCannon
{
public:
    cInterceptorBaseCannon(Engine::iXML* element, cTowerBase* ownerTower);

    float getAttackRadius() override;
    float getAttackPeriod() override;
    float getHalfAttackSector() override;
    unsigned getBulletsPerBurst() override;
    float getNextBulletDelay() override;
    int getCannonKind() override { return kCannonInterceptorMain; }

    cTowerBase* getOwnerTower() const { return m_ownerTower; }

protected:
    void fireAt(const Engine::cVector2& aimPoint) override;
    void holdFire() override {}
    bool goesOn(bool aimed) override { return aimed; }
    // The owner tower's level, 0 without a tower.
    int level() const;

    cTowerBase* m_ownerTower;
};

// The main cannon fires only while its interceptor fights the target.
class cInterceptorMainCannon : public cInterceptorBaseCannon
{
public:
    using cInterceptorBaseCannon::cInterceptorBaseCannon;
    bool aim(float dt) override;
};

class cInterceptorSecondCannon : public cInterceptorBaseCannon
{
public:
    using cInterceptorBaseCannon::cInterceptorBaseCannon;
    int getCannonKind() override { return kCannonInterceptorSecond; }
    int getRole() override { return kCannonRoleSecond; }
};

// An aircraft's cannon by the element's "type": 0 main, 1 second, any other none.
cCannon* createAircraftCannon(Engine::iXML* element);
// An interceptor's cannon by "type" (0 main, 1 second); null without an element or for any
// other type.
cCannon* createInterceptorCannon(Engine::iXML* element, cTowerBase* ownerTower);
