// The shared pointer glide.
#include "help/pointerhint.h"

#include "gfx/gfxanimation.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "xml/xml.h"

#include <cmath>

bool glidePoint(Engine::cVector2& point, const Engine::cVector2& target, float speed)
{
    const float dx = target.x - point.x;
    const float dy = target.y - point.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a length that is not a number is turned away as well.
    if (!(length > 0.0f))
        return false;
    // The speed is a distance per call, independent of the frame time. From (0, 0) towards (30,
    // 40) at speed 20 the first call reaches (12, 16), the second (24, 32), and the third arrives.
    const float angle = std::atan2(dy, dx);
    point.x += std::cos(angle) * speed;
    point.y += std::sin(angle) * speed;
    // The length was measured before the step, so this asks whether the step covered all that was
    // left. A length of 50 at speed 50 counts as arrived, and an overshoot is replaced by the
    // exact target.
    if (length - speed > 0.0f)
        return false;
    point = target;
    return true;
}

float readGlideSpeed(Engine::iXML* node, float fallback)
{
    float speed = fallback;
    if (node)
        wstringToFloatWithin(speed, node->getAttribute("speed"), 0.0f, kMaxLayoutCoordinate);
    // A speed that never arrives (0, negative or not a number) would stall the demonstration.
    return speed > 0.0f ? speed : fallback;
}

cPointerHint::cPointerHint(int id, Engine::iXML* config, const char* nodeName) : cTutorial(id, config)
{
    if (config)
        config->getChild(nodeName, m_node);
    // Set before the early return, so a hint without its node still has a usable speed.
    m_speed = readGlideSpeed(m_node, kDefaultSpeed);
    if (!m_node)
        return;
    float timeout = 0.0f;
    wstringToFloatWithin(timeout, m_node->getAttribute("timeout"), 0.0f, kMaxLayoutSeconds);
    m_pause.setDuration(timeout);
    Engine::iXML* pointer = nullptr;
    // The animation is built from the parent node and the child's name; the child found here only
    // proves that it exists.
    if (m_node->getChild("pointer", pointer) && pointer)
        m_pointer = std::make_unique<gfxAnimation2>(m_node, "pointer");
}

cPointerHint::~cPointerHint() = default;

bool cPointerHint::isPointerPlaying() const
{
    // Without an animation this is false, which lets phases 0 and 2 pass on at the next update
    // instead of waiting forever.
    return m_pointer && m_pointer->isPlaying();
}

void cPointerHint::startPointer()
{
    if (!m_pointer)
        return;
    m_pointer->setMode(kGlideMode);
    m_pointer->setPlaying(true);
}

cPointerHint::eGlideEvent cPointerHint::runGlide(float dt, const Engine::cVector2& target, const Engine::cVector2& start)
{
    eGlideEvent event = kNoEvent;
    // Each call makes at most one phase change, so kArrived and kRestarted are each reported in a
    // single update per round.
    switch (m_phase)
    {
    case 0:
        if (!isPointerPlaying())
            m_phase = 1;
        break;
    case 1:
        if (glidePoint(m_pointerPos, target, m_speed))
        {
            if (m_pointer)
            {
                m_pointer->setMode(kTapMode);
                m_pointer->setPlaying(true);
            }
            event = kArrived;
            m_phase = 2;
        }
        break;
    case 2:
        if (!isPointerPlaying())
        {
            m_pause.restart();
            m_phase = 3;
        }
        break;
    case 3:
        if (m_pause.update(dt))
            m_phase = 4;
        break;
    // Phase 4 and any number without a case of its own restart the round. Setting m_visible here
    // undoes the hiding by holdForPress.
    default:
        m_pointerPos = start;
        startPointer();
        m_visible = true;
        event = kRestarted;
        m_phase = 0;
        break;
    }
    // Advanced after the phases, so a mode set in this update already moves by dt.
    if (m_pointer)
        m_pointer->update(dt);
    return event;
}

void cPointerHint::holdForPress(int phase)
{
    m_visible = false;
    // When called on each update of a press, this keeps the rest at its full length: a jump to
    // phase 3 rests the whole timeout after the release, while phase 4 goes back to the start at
    // once.
    m_pause.restart();
    m_phase = phase;
}

void cPointerHint::drawPointer()
{
    if (m_pointer)
        m_pointer->renderAt(m_pointerPos.x, m_pointerPos.y);
}
