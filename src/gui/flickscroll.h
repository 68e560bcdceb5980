// Drag-and-coast scrolling along one axis from pointer 0: while a press that began inside an
// area is held, each frame's displacement is the pointer's movement reversed; after the release
// the last speed carries on and decays until it stops. Owned by a slider; reads the pointer itself.
#pragma once

#include "rect.h"
#include "vector2.h"

#include <cstdint>
#include <memory>

class cFlickScroll
{
public:
    // Below this speed (units per second) a release does not coast.
    static constexpr float kStopSpeed = 1.0f;
    // The coast loses this fraction of its speed per second.
    static constexpr float kDecayRate = 10.0f;

    // Axis 1 measures x, axis 0 measures y.
    explicit cFlickScroll(int axis);
    virtual ~cFlickScroll();

    cFlickScroll(const cFlickScroll&) = delete;
    cFlickScroll& operator=(const cFlickScroll&) = delete;

    // Keeps a copy of the area (relative to the origin) in which a press must begin.
    void setArea(const Engine::cRect& area);
    // True without an area, else whether the area holds the point minus the origin.
    bool isInArea(const Engine::cVector2& point) const;
    // Follows the pointer for one frame of dt seconds. True when a click may count as a click:
    // at a press inside the area, at the release of a tap (travel within the tap threshold)
    // or of a press that ended at rest, and while nothing is held or coasting.
    bool update(float dt);

    // The origin of the area in screen coordinates.
    void setOrigin(const Engine::cVector2& origin) { m_origin = origin; }
    const Engine::cVector2& getOrigin() const { return m_origin; }
    // This frame's displacement along the axis.
    float getAxisDelta() const { return m_axis == 1 ? m_delta.x : m_delta.y; }
    // Both components of the displacement; the owner may overwrite it until the next update.
    const Engine::cVector2& getDelta() const { return m_delta; }
    void setDelta(const Engine::cVector2& delta) { m_delta = delta; }
    float getSpeed() const { return m_speed; }
    // 0 forward, 1 backward, 2 none.
    int getDirection() const { return m_direction; }
    bool isTracking() const { return m_tracking; }
    // A followed press has travelled along the axis past the tap threshold: it is a drag, no tap.
    bool isDragging() const;
    int getAxis() const { return m_axis; }

private:
    float axisOf(const Engine::cVector2& v) const { return m_axis == 1 ? v.x : v.y; }

    int32_t m_axis;
    bool m_tracking = false;
    bool m_pressed = false;
    // The held press began outside the area.
    bool m_outsidePress = false;
    Engine::cVector2 m_last;
    Engine::cVector2 m_start;
    Engine::cVector2 m_origin;
    Engine::cVector2 m_delta;
    float m_speed = 0.0f;
    int32_t m_direction = 2;
    std::unique_ptr<Engine::cRect> m_area;
};
