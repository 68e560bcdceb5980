// The barrel's recoil and its drawing.
#include "game/towers/gunanimated.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxanimation.h"
#include "vector2.h"
#include "xml/xml.h"

#include <cmath>

// Moves a gun's barrel picture through one recoil cycle per start(): update() changes the state
// and offset, and draw() applies them.
cGunAnimated::cGunAnimated(Engine::iXML* element)
{
    if (element)
    {
        // The recoil's speed and length on the screen.
        wstringToFloatWithin(m_speed, element->getAttribute("animation_speed"), 0.0f, 1.0e6f);
        wstringToFloatWithin(m_delta, element->getAttribute("animation_delta"), 0.0f, 1.0e6f);
        m_animation = std::make_unique<gfxAnimation2>(element);
        m_animation->setPlaying(true);
    }
}

cGunAnimated::~cGunAnimated() = default;

void cGunAnimated::start()
{
    if (m_state == kAtRest)
        m_state = kRecoiling;
}

void cGunAnimated::update(float dt)
{
    if (m_animation)
        m_animation->update(dt);
    const float step = m_speed * dt;
    if (m_state == kRecoiling)
    {
        // Both ends are clamped, so a long step cannot overshoot. At the default speed 25 and
        // length 2 each way takes 0.08 seconds; a step of 0.1 would add 2.5 and is cut to 2.
        m_offset += step;
        if (m_offset >= m_delta)
        {
            m_offset = m_delta;
            m_state = kReturning;
        }
    }
    else if (m_state == kReturning)
    {
        m_offset -= step;
        if (m_offset <= 0.0f)
        {
            m_offset = 0.0f;
            m_state = kAtRest;
        }
    }
}

void cGunAnimated::draw(const Engine::cVector2& point, float angle, float scale)
{
    if (!m_animation)
        return;
    Engine::cVector2 at = point;
    if (m_state != kAtRest)
    {
        // A positive offset moves the barrel along its angle; a negative length would reverse the
        // kick.
        at.x += m_offset * std::cos(angle);
        at.y += m_offset * std::sin(angle);
    }
    m_animation->renderTransformed(at.x, at.y, angle, scale, 0.0f);
}
