// A particle effect carried from a start point to a finish point in a given time along a
// straight line with a half-sine sideways bulge: the mission-over dialog's award effect.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <memory>
#include <string>

class cEmitter;

namespace Engine
{
    class iXML;
}

class cFlyingEffect
{
public:
    // Reads the named child of the node ("name", "not_straight_line", "start_position",
    // "middle_position", "finish_position", "flying_time") and creates the effect, forced, through
    // the exploding manager; nothing moves before the first start. A missing child leaves zeros.
    cFlyingEffect(Engine::iXML* node, const char* elementName);
    // Takes the effect off the manager's list and deletes it.
    ~cFlyingEffect();

    cFlyingEffect(const cFlyingEffect&) = delete;
    cFlyingEffect& operator=(const cFlyingEffect&) = delete;

    // A new flight from the start (plus its offset) to the finish (plus its offset); the effect
    // restarts at the anchored start.
    void start();
    // Moves the effect one step along the course, until the flying time is reached.
    void update(float dt);
    // Draws the whole effect.
    void draw();

    void setStartOffset(const Engine::cVector2& offset) { m_startOffset = offset; }
    void setFinishOffset(const Engine::cVector2& offset) { m_finishOffset = offset; }
    // Overwrite the points of the running flight.
    void setEffectiveStart(const Engine::cVector2& point) { m_effectiveStart = point; }
    void setEffectiveFinish(const Engine::cVector2& point) { m_effectiveFinish = point; }
    // The point placed by an anchor kind against the screen (halves are integer halves), plus
    // the renderer's camera offset.
    static Engine::cVector2 placeByAnchor(const Engine::cVector2& point, int anchor);

    // Where the effect stands.
    const Engine::cVector2& getCurrentPosition() const { return m_current; }
    float getFlyingTime() const { return m_flyingTime; }
    // The effect, or null when none was created.
    cEmitter* getEffect() const { return m_effect.get(); }

private:
    // The screen velocity and the curve through the anchored start, middle and finish.
    void computeCourse();

    std::unique_ptr<cEmitter> m_effect;
    Engine::cVector2 m_startPosition;
    Engine::cVector2 m_effectiveStart;
    int32_t m_startAnchor = 0;
    Engine::cVector2 m_startOffset;
    Engine::cVector2 m_middlePosition;
    int32_t m_middleAnchor = 0;
    Engine::cVector2 m_finishPosition;
    Engine::cVector2 m_effectiveFinish;
    int32_t m_finishAnchor = 0;
    Engine::cVector2 m_finishOffset;
    // Read and kept; the course is the bulged line either way.
    bool m_notStraight = false;
    Engine::cVector2 m_current;
    float m_flyingTime = 0.0f;
    float m_elapsed = 0.0f;
    Engine::cVector2 m_sideBulge{-210.0f, 0.0f};
    // Worked out at each start; nothing reads them back.
    Engine::cVector2 m_screenVelocity;
    float m_curveA = 0.0f;
    float m_curveB = 0.0f;
};
