// cAirManeuvers: the flight figures every aircraft flies (the enemy aircraft and the player's
// interceptors): take-off along two ramps, straight flight at a point, turning toward a point at
// a limited rate, circling a fixed or sliding centre, and an optional spline route. The aircraft
// supplies its position, heading and angular speed. findAimPoint chooses where a falling object
// comes down.
#pragma once

#include "common/array.h"
#include "vector2.h"

#include <memory>
#include <vector>

class cSplinePath;
class cSerializableTween;
class cLinearTween;
class cExpoTween;

// Where a falling object comes down and what happens there.
struct sAimPoint
{
    Engine::cVector2 position;
    cSplinePath* path = nullptr;
    bool explode = false;
    bool antitank = false;
    // Damage coefficients by enemy type.
    cArray<float, 11> coefficients;
    // The chosen enemy's maximum health (0 when none was chosen), scaled by the user into damage.
    float power = 0.0f;
};

class cAirManeuvers
{
public:
    cAirManeuvers();
    virtual ~cAirManeuvers();
    cAirManeuvers(const cAirManeuvers&) = delete;
    cAirManeuvers& operator=(const cAirManeuvers&) = delete;

    virtual const Engine::cVector2& getPosition() = 0;
    virtual void setPosition(const Engine::cVector2& point) = 0;
    // The heading, radians.
    virtual float& getAngle() = 0;
    virtual void setAngle(float angle) = 0;
    // Advances the aircraft's speed ramp by dt and answers the angular speed (dt 0 only reads).
    virtual float getSpeed(float dt) = 0;
    // The centre of the patrol circle.
    virtual Engine::cVector2 getHomePoint() { return Engine::cVector2(0.0f, 0.0f); }

    // One take-off step along the two ramps; both are dropped when the first has run out.
    void flyTakeOff(float dt);
    // Straight at the target at the angular speed over the radius vector's length.
    void flyToward(float dt, const Engine::cVector2& target, const Engine::cVector2& radius);
    // The turn still to make to face the point.
    void aimTurnAt(const Engine::cVector2& point);
    // Turns by the pending turn at the current speed while moving forward over radius length;
    // with no turn pending nothing happens.
    void turnAndFly(float dt, float length);
    // One step around the centre in the sense the aircraft heads; answers the new offset.
    Engine::cVector2 orbit(float dt, const Engine::cVector2& centre, float speed, const Engine::cVector2& offset);
    void flyPatrolCircle(float dt);
    // Around the sliding battle centre (a missing ramp gives 0 for its coordinate).
    void flyBattleCircle(float dt);
    void flyTowardStoredPoint(float dt);
    // A route through the points (replacing any earlier one); the build's answer.
    bool setSplinePath(const std::vector<Engine::cVector2>& points);
    // Moves along the route; true once past its end (the position then stays).
    bool followSplinePath(float step, float factor);

    // Where an object falling at position comes down: with explode, on the non-aircraft enemy
    // nearest its goal within radius; with antitank, on a vehicle (ahead of it); with either and
    // no enemy, on the nearest road point; with neither, the position itself.
    static sAimPoint findAimPoint(const Engine::cVector2& position, float radius, bool antitank, bool explode,
                                  const cArray<float, 11>& coefficients);

    float getPendingTurn() const { return m_pendingTurn; }
    void setPendingTurn(float turn) { m_pendingTurn = turn; }
    const Engine::cVector2& getBattleOffset() const { return m_battleOffset; }
    void setBattleOffset(const Engine::cVector2& offset) { m_battleOffset = offset; }
    const Engine::cVector2& getPatrolOffset() const { return m_patrolOffset; }
    void setPatrolOffset(const Engine::cVector2& offset) { m_patrolOffset = offset; }
    void setStoredTarget(const Engine::cVector2& target) { m_storedTarget = target; }
    void setCentreTweens(std::shared_ptr<cLinearTween> x, std::shared_ptr<cLinearTween> y);
    void setTakeOffTweens(std::shared_ptr<cLinearTween> x, std::shared_ptr<cExpoTween> y);
    bool isTakingOff() const { return m_takeOffXTween && m_takeOffYTween; }
    const std::shared_ptr<cLinearTween>& getCentreXTween() const { return m_centreXTween; }
    const std::shared_ptr<cLinearTween>& getCentreYTween() const { return m_centreYTween; }

protected:
    std::shared_ptr<cSerializableTween> m_scaleTween;
    std::shared_ptr<cLinearTween> m_centreXTween;
    std::shared_ptr<cLinearTween> m_centreYTween;
    float m_pendingTurn = 0.0f;
    Engine::cVector2 m_battleOffset;
    Engine::cVector2 m_patrolOffset;
    Engine::cVector2 m_storedTarget;
    cArray<float, 3> m_crashPushDistance;
    std::shared_ptr<cLinearTween> m_takeOffXTween;
    std::shared_ptr<cExpoTween> m_takeOffYTween;
    float m_pathDistance = 0.0f;
    std::unique_ptr<cSplinePath> m_path;
};
