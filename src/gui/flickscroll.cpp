// Flick scrolling: follows a held pointer, then coasts with an exponentially falling speed.
#include "gui/flickscroll.h"

#include "common/appsettings.h"
#include "common/pointer.h"

#include <cmath>

cFlickScroll::cFlickScroll(int axis) : m_axis(axis) {}

cFlickScroll::~cFlickScroll() = default;

void cFlickScroll::setArea(const Engine::cRect& area)
{
    m_area = std::make_unique<Engine::cRect>(area);
}

bool cFlickScroll::isInArea(const Engine::cVector2& point) const
{
    return !m_area || m_area->contains(point - m_origin);
}

bool cFlickScroll::isDragging() const
{
    const float along = axisOf(m_start - m_last);
    return m_tracking && along * along > getFlickScrollDistance();
}

bool cFlickScroll::update(float dt)
{
    Engine::cVector2 p;
    if (isPointerDownUnblocked(0, &p))
    {
        bool result = false;
        if (m_tracking)
        {
            m_delta = m_last - p;
            const float along = axisOf(m_delta);
            // A frame without time leaves the speed as it was instead of dividing by zero.
            if (dt > 0.0f)
                m_speed = std::fabs(along) / dt;
            m_direction = along <= 0.0f ? 1 : 0;
        }
        else
        {
            // No displacement while a press is not followed: a coast that was running when the
            // pointer went down must not go on being applied every frame the pointer is held.
            m_delta = Engine::cVector2();
            // A press that began outside the area stays ignored until it is released, even
            // when the held pointer moves into the area.
            if (!m_outsidePress && !isInArea(p))
                m_outsidePress = true;
            if (!m_outsidePress)
            {
                m_tracking = true;
                m_pressed = true;
                m_start = p;
                result = true;
            }
        }
        m_last = p;
        return result;
    }

    bool result = false;
    if (m_pressed)
    {
        m_pressed = false;
        const Engine::cVector2 travel = m_start - m_last;
        result = travel.x * travel.x + travel.y * travel.y <= getFlickScrollDistance();
    }
    m_tracking = false;
    m_outsidePress = false;
    if (m_speed > kStopSpeed)
    {
        const float sign = m_direction == 0 ? 1.0f : (m_direction == 1 ? -1.0f : 0.0f);
        const float step = m_speed * dt * sign;
        m_delta = Engine::cVector2(step, step);
        m_speed -= m_speed * kDecayRate * dt;
        return result;
    }
    m_speed = 0.0f;
    m_delta = Engine::cVector2();
    return true;
}
