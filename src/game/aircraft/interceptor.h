// cInterceptor: the player's fighter plane. A control tower owns a few; each flies in from off
// the screen, circles its tower on patrol, turns toward an enemy aircraft its tower hands it,
// circles with it in battle while its cannons fire, and returns to its patrol circle. At zero
// health it falls, shrinking, toward a crash point where it may hurt ground enemies or leave a
// hedgehog on a road; its manager then replaces it. Its record is part of the mission save.
#pragma once

#include "common/array.h"
#include "common/serializable.h"
#include "game/aircraft/airmaneuvers.h"
#include "game/target.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cAircraftShadow;
class cCannon;
class cEmitter;
class cEnemyBase;
class cLinearTween;
class cMatrix;
class cTowerBase;
class gfxSprite;

class cInterceptor : public iTarget, public cAirManeuvers, public iSerializable
{
public:
    enum eState
    {
        kStateNone = 0,
        kStateTakeOff = 1,
        kStatePatrol = 2,
        kStateToTarget = 3,
        kStateBattle = 4,
        kStateReturn = 5,
        kStateFalling = 7,
    };

    // Where a plane waits before its take-off, outside the screen's top-left corner.
    static constexpr float kStartCoordinate = -50.0f;
    // The longest a fall may take; a plane that has not arrived by then crashes where it is.
    static constexpr float kMaxFallSeconds = 30.0f;

    // A plane of the tower-type element of game/interceptors.xml (its child "interceptor" holds
    // the sprite, shadow, flight keys and cannons) for the tower; a waiting plane is a
    // replacement that first waits its reload time on the ground.
    cInterceptor(Engine::iXML* element, cTowerBase* tower, bool waiting);
    ~cInterceptor() override;

    // One frame; true once the plane has crashed (the manager then deletes it).
    virtual bool update(float dt);
    void draw();
    // Takes over the flight of a plane of the tower this plane's tower replaces.
    void copyFrom(cInterceptor* old);

    // --- iTarget ---
    int getHealthPercent() override;
    float getRadius() override { return m_selfRadius; }
    const Engine::cVector2& getPosition() override { return m_position; }
    void takeDamage(float damage, const Engine::cVector2& hitPosition, int damageKind, cTowerBase* source) override;
    int getTargetKind() override { return kTargetInterceptor; }

    // --- cAirManeuvers ---
    void setPosition(const Engine::cVector2& point) override { m_position = point; }
    float& getAngle() override { return m_angle; }
    void setAngle(float angle) override { m_angle = angle; }
    float getSpeed(float dt) override;
    Engine::cVector2 getHomePoint() override;

    // --- iSerializable ---
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override { loadRecord(file); }
    // Reads a record; a short or impossible one (unknown state, a number that is not finite, a
    // ramp out of its range) answers false and leaves the plane as it was where it stopped.
    bool loadRecord(Engine::iFile* file);
    // Reads past one plane's record without a plane (one that cannot be made); false when the
    // record is short.
    static bool skipRecord(Engine::iFile* file);
    // The fewest bytes a plane's record takes.
    static constexpr unsigned kMinRecordBytes = 4 + 4 + 1 + 8 + 8 + 4 + 4 + 1 + 4 + 8 + 1 + 8 + 1 + 4;

    // --- what the manager reads and writes ---
    int getState() const { return m_state; }
    int getRequestedState() const { return m_requestedState; }
    void requestState(int state) { m_requestedState = state; }
    // Falling, or a fall requested and not yet begun.
    bool isDown() const { return m_state == kStateFalling || m_requestedState == kStateFalling; }
    cTowerBase* getTower() const { return m_tower; }
    cEnemyBase* getTarget() const { return m_target; }
    void setTarget(cEnemyBase* target) { m_target = target; }
    bool isWaiting() const { return m_waiting; }
    bool isFinished() const { return m_finished; }
    // The level's remaining wait before a replacement takes off.
    float getReloadTime() const;
    float getHealth() const;
    void setHealth(float health);
    float getMaxHealth() const;

    // --- for the tests and the drawing ---
    float getScale() const { return m_scale; }
    const sAimPoint& getCrashPoint() const { return m_crashPoint; }
    cEmitter* getSmoke() const { return m_smoke.get(); }
    const std::shared_ptr<cLinearTween>& getSpeedTween() const { return m_speedTween; }
    const std::shared_ptr<cSerializableTween>& getScaleTween() const { return m_scaleTween; }
    const std::shared_ptr<cLinearTween>& getTakeOffXTween() const { return m_takeOffXTween; }
    const std::vector<std::unique_ptr<cCannon>>& getCannons() const { return m_cannons; }
    const Engine::cVector2& getReturnExit() const { return m_returnExit; }
    const Engine::cVector2& getReturnCentre() const { return m_returnCentre; }
    const Engine::cVector2& getReturnOffset() const { return m_returnOffset; }
    float getReturnArc() const { return m_returnArc; }
    float getBattleDistance() const { return m_battleDistance; }
    float getRotationSpeed() const { return m_rotationSpeed; }
    gfxSprite* getSprite() const { return m_sprite.get(); }
    // Seconds the fall to the crash point would take, bounded by kMaxFallSeconds.
    float estimateFallTime();

protected:
    void loadParameters(Engine::iXML* element);
    void enterState(float dt);
    void leaveState(float dt);
    void updateState(float dt);
    void updateCannons(float dt);
    cEnemyBase* aimCannonAtGround(cCannon* cannon);
    void startTakeOff(const Engine::cVector2& towerPosition);
    void setupBattleCircle();
    void setupReturn();
    void chooseCrashPoint();
    void crash();
    // The speed ramp from the current speed (or `from`) to the speed at the acceleration
    // (rad/s, rad/s^2).
    void rampSpeed(float to, float acceleration);
    void rampSpeedFrom(float from, float to, float acceleration);
    // The reload of a waiting plane counts down; true while it still waits.
    bool waitOnGround(float dt);
    int level() const;

    int m_state = kStateNone;
    int m_requestedState = kStateNone;
    cTowerBase* m_tower = nullptr;
    cEnemyBase* m_target = nullptr;
    std::shared_ptr<cLinearTween> m_speedTween;
    Engine::cVector2 m_position;
    Engine::cVector2 m_previousPosition;
    float m_angle = 0.0f;
    float m_rotationSpeed;
    float m_accelerationPatrolling;
    cArray<float, 3> m_rotationToTargetSpeedDeg;
    cArray<float, 3> m_accelerationToTargetSpeedDeg;
    cArray<float, 3> m_fallingSpeedDeg;
    cArray<float, 3> m_accelerationFallingSpeedDeg;
    float m_battleSpeed;
    float m_accelerationToBattleSpeed;
    float m_battleDistance = 50.0f;
    float m_distBetween = 0.0f;
    Engine::cVector2 m_approachRadius;
    cArray<float, 3> m_health;
    cArray<float, 3> m_maxHealth;
    float m_selfRadius = 1.0f;
    bool m_finished = false;
    bool m_waiting = false;
    cArray<float, 3> m_reloadTime;
    Engine::cVector2 m_returnExit;
    float m_returnArc = 0.0f;
    Engine::cVector2 m_returnCentre;
    Engine::cVector2 m_returnOffset;
    std::unique_ptr<gfxSprite> m_sprite;
    std::unique_ptr<cAircraftShadow> m_shadow;
    std::vector<std::unique_ptr<cEmitter>> m_effects;
    std::vector<std::unique_ptr<cCannon>> m_cannons;
    std::unique_ptr<cMatrix> m_matrix;
    sAimPoint m_crashPoint;
    cArray<float, 3> m_explodeDamage;
    cArray<float, 3> m_explodeOnDistance;
    cArray<float, 3> m_antitankChance;
    cArray<float, 3> m_explodeChance;
    cArray<float, 33> m_explosionCoefficients;
    float m_scaleMin = 0.0f;
    float m_scaleMax = 0.0f;
    float m_scale = 1.0f;
    std::unique_ptr<cEmitter> m_smoke;
    std::string m_smokeEffectName;
    std::string m_fallingSound;
    std::string m_explosionSound;
    // Seconds fallen so far (the fall's bound).
    float m_fallTime = 0.0f;
};
