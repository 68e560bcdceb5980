// A medal picture with its particle effects.
#include "game/mission/medalobject.h"

#include "effects/particleeffect.h"
#include "gui/guiimage.h"
#include "xml/xml.h"

namespace
{
    // A medal is built once from its layout element and then shown through a short countdown:
    // show(true) arms it, update counts it down and makes the medal visible, and draw does nothing
    // until then. showNow skips the wait. A medal whose element is missing still goes through
    // these states but has nothing to draw.
    constexpr float kAppearDelay = 1.0f;
}

cMedalObject::cMedalObject(Engine::iXML* layout, const char* name)
{
    Engine::iXML* element = nullptr;
    if (!layout || !name || !layout->getChild(name, element) || !element)
        return;
    m_image = std::make_unique<guiImage>(0, element);
    m_position = m_image->getPosition();
    Engine::iXML* particles = nullptr;
    if (!element->getChild("particles", particles) || !particles)
        return;
    // There is no count to loop to; the first index without a child ends the list. The index also
    // becomes the effect's id.
    for (unsigned i = 0;; ++i)
    {
        Engine::iXML* effect = nullptr;
        if (!particles->getChildAt(i, effect, nullptr) || !effect)
            break;
        // Each effect is placed from the medal's corner, so "position" is within the medal.
        m_effects.push_back(std::make_unique<cParticleEffect>(static_cast<int>(i), effect, m_position, true));
    }
}

cMedalObject::~cMedalObject() = default;

void cMedalObject::draw()
{
    if (!m_visible)
        return;
    if (m_image)
        m_image->draw();
    for (auto& effect : m_effects)
        effect->draw();
}

void cMedalObject::show(bool on)
{
    // Asking again during the countdown does not restart it, and a medal already visible stays
    // visible.
    m_appearing = on;
    if (!on)
        m_visible = false;
}

void cMedalObject::showNow()
{
    m_appearing = false;
    m_visible = true;
    m_appearTimer = kAppearDelay;
}

void cMedalObject::update(float dt)
{
    if (!m_appearing)
        return;
    // With updates of 0.25 s the medal appears on the fourth one.
    m_appearTimer -= dt;
    if (m_appearTimer <= 0.0f)
    {
        m_visible = true;
        m_appearing = false;
        // Reloaded here so that the next show(true) waits the full delay again.
        m_appearTimer = kAppearDelay;
    }
}

void cMedalObject::setOffset(const Engine::cVector2& offset)
{
    if (m_image)
        m_image->setOffset(offset);
    // The effects get the same offset as the picture, or they would drift away from the medal when
    // the dialog is placed elsewhere.
    for (auto& effect : m_effects)
        effect->setOffset(offset);
}
