// cCannon: a gun fixed on an enemy unit or aircraft. Its owner places it every frame, hands it a
// target and updates it; the cannon turns its barrel by its aiming rule and fires bursts of
// bullets through the battle's bullets manager after a stop-before-shoot delay and a reload.
// The aiming rules (cAimingBase and its kinds) decide when the barrel is on target.
#pragma once

#include "game/enemies/unitmodifiers.h"

#include "common/array.h"
#include "common/countdown.h"
#include "vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
    class iXML;
}

class cAimingBase;
class cMatrix;
class gfxSprite;
class iTarget;

// Cannon kinds (cCannon::getCannonKind).
enum eCannonKind
{
    kCannonInterceptorMain = 0,
    kCannonInterceptorSecond = 1,
    kCannonGround = 2,
    kCannonAircraftMain = 3,
};

class cCannon
{
public:
    // Reads the cannon element's keys (null keeps every default and no aiming).
    explicit cCannon(Engine::iXML* element);
    virtual ~cCannon();
    cCannon(const cCannon&) = delete;
    cCannon& operator=(const cCannon&) = delete;

    // The owner's target of this frame (null for none); a new one restarts the stop-before-shoot.
    virtual void setTarget(iTarget* target);
    // One frame: true when a bullet left in this call.
    virtual bool update(float dt);
    virtual float getAttackRadius();
    // Seconds per shot (against constructions and allied units their own period).
    virtual float getAttackPeriod();
    // Degrees.
    virtual float getHalfAttackSector();
    // The aiming rule's answer (turning the barrel); false without an aiming rule.
    virtual bool aim(float dt);
    virtual int getCannonKind() { return kCannonGround; }
    virtual unsigned getBulletsPerBurst();
    virtual float getNextBulletDelay();

    // Places the cannon on its owner at the owner's position and heading (owner's rotation).
    void setPlacement(const Engine::cVector2& ownerPosition, float heading, const cMatrix& ownerMatrix);
    void draw(float scale);
    void setColor(uint32_t argb);
    void setStopBeforeShoot(float seconds);
    // Keeps the owner's modifiers (the bullets' power factor) and slows the reload by the
    // attack-speed factor.
    void applyModifiers(const sUnitModifiers& modifiers);
    // Whether the cannon may fire at its target (see the .cpp).
    bool canFire();
    bool ownerMayMove() const { return m_ownerMayMove; }
    // Lets the cannon fire at towers (the owner's shot thinning).
    void setShooter(bool shooter) { m_shooter = shooter; }
    bool isShooter() const { return m_shooter; }

    iTarget* getTarget() const { return m_target; }
    float getAngle() const { return m_angle; }
    float getBaseAngle() const { return m_baseAngle; }
    float getTargetAngle() const { return m_targetAngle; }
    float getRotationSpeed() const { return m_rotationSpeed; }
    const Engine::cVector2& getWorldPosition() const { return m_worldPosition; }
    const std::string& getBulletName() const { return m_bulletName; }
    const cCountDown& getReload() const { return m_reload; }
    const cCountDown& getStopBeforeShoot() const { return m_stopBeforeShoot; }
    unsigned getBurstLeft() const { return m_burstLeft; }
    bool hasAiming() const { return m_aiming != nullptr; }
    void setAngle(float angle) { m_angle = angle; }

protected:
    // Fires one bullet of the burst at a random point around the target.
    virtual void fireAt(const Engine::cVector2& aimPoint);
    // Step 1 when the cannon may not fire; enemy cannons let their owner move without a target.
    virtual void holdFire();
    // Whether a burst may start after aiming (enemy cannons go on with a target).
    virtual bool goesOn(bool aimed);
    // A random point within half the target's radius of its centre on each axis.
    Engine::cVector2 pickAimPoint();

    Engine::cVector2 m_offset;
    std::unique_ptr<gfxSprite> m_sprite;
    iTarget* m_target = nullptr;
    float m_targetAngle = 0.0f;
    float m_baseAngle = 0.0f;
    float m_rotationSpeed = 10.0f;
    cArray<float, 3> m_attackRadius;
    cArray<float, 3> m_attackPeriod;
    cArray<float, 3> m_constructionAttackPeriod;
    cArray<float, 3> m_halfAttackSector;
    bool m_shooter = true;
    bool m_ownerMayMove = true;
    cCountDown m_stopBeforeShoot;
    cCountDown m_reload;
    Engine::cVector2 m_worldPosition;
    float m_angle = 0.0f;
    std::string m_bulletName;
    sUnitModifiers m_modifiers;
    std::unique_ptr<cAimingBase> m_aiming;
    cArray<unsigned, 3> m_bulletsPerBurst;
    unsigned m_burstLeft = 0;
    cCountDown m_nextBullet;
    cArray<float, 3> m_nextBulletDelay;
};

// An aiming rule: whether the cannon's barrel is on its target.
class cAimingBase
{
public:
    explicit cAimingBase(cCannon* cannon) : m_cannon(cannon) {}
    virtual ~cAimingBase() = default;
    virtual bool aim(float dt) = 0;

protected:
    cCannon* m_cannon;
};

// Turns the barrel toward the target at the cannon's rotation speed.
class cRadiusAiming : public cAimingBase
{
public:
    using cAimingBase::cAimingBase;
    bool aim(float dt) override;
};

// The barrel is fixed along the owner and always ready.
class cSauAiming : public cAimingBase
{
public:
    using cAimingBase::cAimingBase;
    bool aim(float dt) override;
};

// The barrel is fixed along the owner; ready when the target is in the sector and range (a
// construction always).
class cSectorAiming : public cAimingBase
{
public:
    using cAimingBase::cAimingBase;
    bool aim(float dt) override;
};

// The aiming rule of an "aiming_type" text, or null for an unknown one.
std::unique_ptr<cAimingBase> createAiming(const std::wstring& type, cCannon* cannon);
