// The arc flight's states: waiting at the start, flying, fading.
#include "effects/arcflight.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>
#include <cfloat>

namespace
{
    // The largest scale the heart may grow to or start at.
    constexpr float kMaxScale = 100.0f;

    void readPoint(Engine::iXML* element, const char* key, Engine::cVector2& point, float min, float max)
    {
        // Starts from the point's present value, so a coordinate the conversion leaves alone keeps
        // it.
        float xy[2] = {point.x, point.y};
        wstringToFloat2Within(xy, element->getAttribute(key), min, max);
        point = Engine::cVector2(xy[0], xy[1]);
    }

    constexpr float kDegreesToRadians = 0.017453292f;
}

cArcFlight::cArcFlight(Engine::iXML* node, const char* elementName)
{
    load(node, elementName);
}

cArcFlight::~cArcFlight() = default;

void cArcFlight::load(Engine::iXML* node, const char* elementName)
{
    Engine::iXML* element = nullptr;
    // Without the element nothing changes: the earlier settings and picture stay.
    if (!node || !elementName || !node->getChild(elementName, element))
        return;
    wstringToFloatWithin(m_movingTime, element->getAttribute("moving_time"), 0.0f, kMaxLayoutSeconds);
    readPoint(element, "max_arc", m_arc, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    readPoint(element, "start_pos", m_start, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    wstringToFloatWithin(m_maxScale, element->getAttribute("max_scale"), 0.0f, kMaxScale);
    // Radians a second.
    wstringToFloatWithin(m_angleStep, element->getAttribute("angle_step"), -kMaxLayoutDegrees, kMaxLayoutDegrees);
    readPoint(element, "medal_offset", m_medalOffset, -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    wstringToFloatWithin(m_scalingTime, element->getAttribute("scaling_time"), 0.0f, kMaxLayoutSeconds);
    wstringToFloatWithin(m_initialScale, element->getAttribute("heart_initial_scale"), 0.0f, kMaxScale);
    m_image = std::make_unique<guiImage>(0, element, "heart_image");
    // The size at load time is the reference draw() uses to shift the picture when its size
    // changes later.
    m_loadedWidth = static_cast<float>(m_image->getWidth());
    m_loadedHeight = static_cast<float>(m_image->getHeight());
    reset();
}

void cArcFlight::reset()
{
    // When already waiting this returns at once, so the call update() makes in each waiting frame
    // changes nothing.
    if (m_state == kWaiting)
        return;
    m_angle = 0.0f;
    m_current = m_start;
    m_fadeLeft = m_scalingTime;
    m_flightLeft = m_movingTime;
    m_state = kWaiting;
    if (m_image)
    {
        m_image->setPosition(m_current);
        // The fade lowers the sprite's alpha, so it has to be restored before the next flight.
        if (gfxSprite* sprite = m_image->getSprite())
            sprite->setAlpha(1.0f);
    }
}

void cArcFlight::flyTo(const Engine::cVector2& point)
{
    // The offset is taken off so that the spot at medal_offset from the image's position, not the
    // position itself, reaches the point. The timers are not touched: a call during a flight bends
    // it towards the new target without restarting it.
    m_target = point - m_medalOffset;
    m_state = kFlying;
}

void cArcFlight::update(float dt)
{
    switch (m_state)
    {
    case kWaiting:
        reset();
        break;
    case kFlying:
        // A moving_time of 0 ends the flight here, before the division below.
        if (m_flightLeft <= FLT_EPSILON)
        {
            m_state = kFading;
            break;
        }
        {
            // The share of the flight completed: with a moving time of 2 and 0.5 left it is 0.75.
            const float done = std::max(0.0f, (m_movingTime - m_flightLeft) / m_movingTime);
            // A straight line plus an arc that is zero at both ends and full halfway. From (0, 0)
            // to (200, 0) with an arc of (0, -80), the halfway position is (100, -80).
            m_current = m_start + (m_target - m_start) * done + m_arc * Engine::floatSin(Engine::kPi * done);
            if (m_image)
                m_image->setPosition(m_current);
            // The step counts as degrees a second, since draw() converts the sum to radians: 90
            // with a dt of 0.5 adds 45.
            m_angle += m_angleStep * dt;
            if (m_flightLeft > FLT_EPSILON)
                m_flightLeft -= dt;
        }
        break;
    case kFading:
        m_angle = 0.0f;
        // As in flight, a scaling_time of 0 leaves here before it could be a divisor.
        if (m_fadeLeft <= FLT_EPSILON)
        {
            reset();
            break;
        }
        // Alpha falls in step with the time left: with a scaling time of 0.5 and 0.2 left it is
        // 0.4.
        if (m_image && m_image->getSprite())
            m_image->getSprite()->setAlpha(1.0f - std::max(0.0f, (m_scalingTime - m_fadeLeft) / m_scalingTime));
        if (m_fadeLeft > FLT_EPSILON)
            m_fadeLeft -= dt;
        break;
    default:
        break;
    }
    if (m_image)
        m_image->update(dt);
}

float cArcFlight::getScale() const
{
    // After a reset the fade timer is full, so the scale stays at its initial value in flight and
    // grows only during the fade. From 1 to a maximum of 3 it is 2 halfway through. The test for
    // zero is needed because draw() also calls this in flight.
    const float grown = m_scalingTime > 0.0f ? std::max(0.0f, (m_scalingTime - m_fadeLeft) / m_scalingTime) : 0.0f;
    return m_initialScale + (m_maxScale - m_initialScale) * grown;
}

void cArcFlight::draw()
{
    if (!m_image || (m_state != kFlying && m_state != kFading))
        return;
    gfxSprite* sprite = m_image->getSprite();
    if (!sprite)
        return;
    // Half of the growth in width is taken off, which keeps the middle in place: a picture loaded
    // 40 wide and now 60 moves left by 10.
    const float x = m_current.x - (static_cast<float>(m_image->getWidth()) - m_loadedWidth) * 0.5f;
    const float y = m_current.y + (static_cast<float>(m_image->getHeight()) - m_loadedHeight) * 0.5f;
    // The angle is kept in degrees; the sprite turns by radians.
    sprite->renderTransformed(x, y, m_angle * kDegreesToRadians, getScale(), getScale());
}
