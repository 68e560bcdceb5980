// cAircraftBase: an enemy aircraft. It flies its road as every unit moves (flight state 1);
// when an interceptor engages it, it circles with it around a sliding battle centre (2), flies a
// two-circle route back onto its road when the interceptor is gone (3), and when killed it falls
// toward a crash point, shrinking, where it may deal area damage, leave a hedgehog on the road
// and play its explosion sound (4). The flight figures are its second base, cAirManeuvers.
#pragma once

#include "game/aircraft/airmaneuvers.h"
#include "game/enemies/enemybase.h"

#include <memory>
#include <string>

class cLinearTween;
class cTowerBase;

// The fall's and the crash's sounds of aircraft and interceptors: a named battle sound when the
// battle's sounds have one, otherwise the sound file of that name through the engine; nothing
// for an empty name.
void playFlightSound(const std::string& name);

class cAircraftBase : public cEnemyBase, public cAirManeuvers
{
public:
    // Flight states.
    enum eFlightState
    {
        kStateNone = 0,
        kStatePath = 1,
        kStateBattle = 2,
        kStateReturn = 3,
        kStateFalling = 4,
    };

    // The unit and the aircraft keys of its element (see the .cpp).
    cAircraftBase(Engine::iXML* description, int type);
    ~cAircraftBase() override;

    int getTargetKind() override { return kTargetEnemyAircraft; }
    int getUnitClass() override { return kUnitAircraft; }
    // Aircraft are drawn in the upper pass and never touch obstacles.
    bool isOnPath() override { return false; }
    int update(float dt) override;
    void draw() override;
    int move(float dt) override;
    cCannon* createCannon(Engine::iXML* element) override;
    iTarget* findCannonTarget(const Engine::cVector2& point, float range, cCannon* cannon) override;

    // The unit's position and heading serve both faces.
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& point) override
    {
        m_position = point;
        notePlaceChanged();
    }
    float& getAngle() override { return m_angle; }
    void setAngle(float angle) override { m_angle = angle; }
    // Advances the speed ramp; its value times the freeze factor (0 without a ramp).
    float getSpeed(float dt) override;
    using cEnemyBase::getSpeed;

    // The control tower whose interceptor engages the aircraft (null: released). Without
    // noEffects a living tower shows its aiming effect and the plane effect starts.
    virtual void setInterceptingTower(cTowerBase* tower, bool noEffects);
    virtual bool isFree() { return m_interceptingTower == nullptr; }

    // Chooses the battle centre against an interceptor at that position, heading and battle
    // offset; the battle's entry calls it for the engaged interceptor.
    void beginBattleAround(const Engine::cVector2& interceptorPosition, float interceptorHeading,
                           const Engine::cVector2& interceptorOffset);

    // A killing strike: where the aircraft comes down, and the start of its shrinking fall.
    void setCrashPoint(const sAimPoint& point) { m_crashPoint = point; }
    void startFalling();

    int getState() const { return m_state; }
    void requestState(int state) { m_requestedState = state; }
    cTowerBase* getInterceptingTower() const { return m_interceptingTower; }
    float getBattleSpeed() const { return m_battleSpeed; }
    float getScale() const { return m_scale; }
    const sAimPoint& getCrashPoint() const { return m_crashPoint; }
    const Engine::cVector2& getReturnPoint() const { return m_returnPoint; }
    float getFirstTurn() const { return m_firstTurn; }
    float getSecondTurn() const { return m_secondTurn; }
    const Engine::cVector2& getFirstCentre() const { return m_firstCentre; }
    const Engine::cVector2& getSecondCentre() const { return m_secondCentre; }
    cEmitter* getAimEmitter() const { return m_aimEmitter.get(); }
    cEmitter* getPlaneEmitter() const { return m_planeEmitter.get(); }
    const std::shared_ptr<cLinearTween>& getSpeedTween() const { return m_speedTween; }

    // The longest a fall may take; an aircraft that has not arrived by then crashes where it is.
    static constexpr float kMaxFallSeconds = 30.0f;

protected:
    void requestFall() override { m_requestedState = kStateFalling; }
    // The entry action of the state just entered.
    void enterState(int state);
    void enterReturn();
    void enterFalling();
    // One frame of the return route.
    void flyReturn(float dt);
    // One frame of the fall; the crash answers kUnitKilled.
    int fall(float dt);
    int crash();
    // The cannons, parts and effects placed at the heading.
    void placeOnHeading(float dt);
    // The fall's speed ramp from the current angular speed.
    std::shared_ptr<cLinearTween> makeFallRamp();
    // Seconds the fall to the crash point would take, bounded by kMaxFallSeconds.
    float estimateFallTime();
    cEmitter* makeEffect(const std::string& name);

    cTowerBase* m_interceptingTower = nullptr;
    int m_state = kStateNone;
    int m_requestedState = kStatePath;
    float m_battleSpeed;
    float m_acceleration;
    float m_distBetween = 0.0f;
    std::shared_ptr<cLinearTween> m_speedTween;
    Engine::cVector2 m_returnPoint;
    float m_firstTurn = 0.0f;
    float m_secondTurn = 0.0f;
    Engine::cVector2 m_firstCentre;
    Engine::cVector2 m_secondCentre;
    Engine::cVector2 m_returnOffset;
    sAimPoint m_crashPoint;
    float m_aimSlowCoefficient = 1.0f;
    std::unique_ptr<cEmitter> m_aimEmitter;
    std::unique_ptr<cEmitter> m_planeEmitter;
    std::string m_aimEffectName;
    std::string m_planeEffectName;
    float m_fallingSpeed = 20.0f;
    float m_fallingAcceleration = 0.07f;
    Engine::cVector2 m_approachRadius;
    float m_scaleMin = 0.0f;
    float m_scaleMax = 0.0f;
    float m_scale = 1.0f;
    std::string m_fallingSound;
    std::string m_explosionSound;
    // The fall's scale ramp and the time fallen so far.
    std::shared_ptr<cLinearTween> m_scaleRamp;
    float m_fallTime = 0.0f;
};
