// The cut fill of the progress bars and its constant-rate approach to a new value.
#include "ui/progressbase.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <cmath>

cProgressBase::~cProgressBase()
{
    delete m_frameSprite;
    delete m_progressSprite;
}

void cProgressBase::load(Engine::iXML* node)
{
    if (!node)
        return;
    delete m_progressSprite;
    m_progressSprite = new gfxSprite(node, "progress");
    delete m_frameSprite;
    m_frameSprite = new gfxSprite(node, "frame");
    m_progressSprite->getRect(m_fullRect);
    cutFill();
}

void cProgressBase::draw()
{
    if (!m_shown)
        return;
    if (m_frameSprite)
        m_frameSprite->render();
    if (m_progressSprite)
        m_progressSprite->render();
}

void cProgressBase::setValue(float percent)
{
    if (!m_shown)
        return;
    if (percent == m_value && percent < 100.0f)
        return;
    m_value = percent > 100.0f ? 100.0f : percent;
    cutFill();
}

void cProgressBase::cutFill()
{
    if (!m_progressSprite)
        return;
    // Sprite rectangles hold x, y, width, height: only the width changes.
    Engine::cRect rect = m_fullRect;
    rect.right = m_fullRect.right * 0.01f * m_value;
    m_progressSprite->setRect(rect);
}

float cProgressBase::getFillWidth() const
{
    if (!m_progressSprite)
        return 0.0f;
    Engine::cRect rect;
    m_progressSprite->getRect(rect);
    return rect.right;
}

void cAnimatedProgress::load(Engine::iXML* node)
{
    cProgressBase::load(node);
    if (node)
        // Seconds to reach the target: 0 or below jumps there.
        wstringToFloatWithin(m_speed, node->getAttribute("speed"), 0.0f, kMaxLayoutSeconds);
}

void cAnimatedProgress::setTarget(float value, bool immediate)
{
    // An approach time of 0 or below has no finite rate in the right direction: jump instead.
    if (immediate || m_speed <= 0.0f)
    {
        m_target = m_current = value;
        m_velocity = 0.0f;
        setValue(value);
        return;
    }
    if (value == m_target)
        return;
    m_target = value;
    // Measured from the current value rounded up, whatever the distance.
    m_velocity = (m_target - std::ceil(m_current)) / m_speed;
    // Rounding up can leave no distance to cover while the value still differs: arrive now.
    if (m_velocity == 0.0f && m_current != m_target)
    {
        m_current = m_target;
        setValue(m_current);
    }
}

void cAnimatedProgress::update(float dt)
{
    if (m_velocity == 0.0f)
        return;
    m_current += m_velocity * dt;
    if ((m_velocity > 0.0f && m_current >= m_target) || (m_velocity < 0.0f && m_current <= m_target))
    {
        m_velocity = 0.0f;
        m_current = m_target;
    }
    setValue(m_current);
}
