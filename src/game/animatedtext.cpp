// Counting a text widget's number toward its target.
#include "game/animatedtext.h"

#include "common/utils.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxfont.h"
#include "gui/glow.h"
#include "xml/xml.h"

#include <cmath>
#include <string>

// Runs a displayed whole number toward its target at a constant rate. setValue fixes the target
// and the rate, update moves the current value by that rate and rewrites the text, and the count
// ends when the target is reached or passed. The node's settings give the seconds a count takes
// and create the glow; without them there is no glow, so each use of it checks first.
cAnimatedText::cAnimatedText(int id, Engine::iXML* node) : guiText(id, node)
{
    loadSettings(node);
}

cAnimatedText::cAnimatedText(int id, Engine::iXML* node, const char* childName) : guiText(id, node, childName)
{
    if (Engine::iXML* child = findXmlChild(node, childName))
        loadSettings(child);
}

cAnimatedText::~cAnimatedText() = default;

void cAnimatedText::loadSettings(Engine::iXML* node)
{
    if (!node)
        return;
    // Seconds to the target; 0 and below show it at once.
    wstringToFloatWithin(m_speed, node->getAttribute("speed"), 0.0f, 3600.0f);
    m_glow = std::make_unique<cGlow>(0.5f, 0.9f, 0.5f);
}

void cAnimatedText::draw()
{
    if (m_glow)
        m_glow->beginRender();
    guiText::draw();
    if (m_glow)
        m_glow->endRender();
}

void cAnimatedText::setCountingSpeed(float factor)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!(factor > 0.0f) || !std::isfinite(factor))
    {
        Engine::debugLog("(WW) cAnimatedText::setCountingSpeed: %g is not a speed; counting at 1", factor);
        factor = 1.0f;
    }
    m_countingSpeed = factor;
}

int cAnimatedText::update(float dt)
{
    // Only the glow and the count run on the scaled time; the base widget below still gets the
    // plain dt.
    const float counted = dt * m_countingSpeed;
    if (m_glow)
        m_glow->update(counted);
    if (m_rate != 0.0f)
    {
        m_current += m_rate * counted;
        const float target = static_cast<float>(m_target);
        // A frame's step rarely lands exactly on the target, so passing it in either direction
        // snaps the value to it and stops the count.
        if ((m_rate > 0.0f && m_current >= target) || (m_rate <= 0.0f && m_current <= target))
        {
            m_rate = 0.0f;
            m_current = target;
        }
        refreshText();
    }
    return guiText::update(dt);
}

bool cAnimatedText::isFinished()
{
    // Truncates where refreshText rounds up: counting up to 10, a value of 9.2 already shows 10
    // but is not finished yet.
    return truncToIntRange(m_current) == m_target;
}

void cAnimatedText::setValue(int value, bool atOnce)
{
    // A speed that is not positive would count forever (or away from the target): such a
    // counter jumps.
    if (atOnce || !(m_speed > 0.0f))
    {
        m_target = value;
        m_current = static_cast<float>(value);
        m_rate = 0.0f;
        refreshText();
        return;
    }
    if (value == m_target)
        return;
    m_target = value;
    // Measured from the number on screen, not the exact value: at 10.4 the text shows 11, so a
    // target of 31 with a speed of 2 s gives (31 - 11) / 2 = 10 per second.
    m_rate = (static_cast<float>(m_target) - std::ceil(m_current)) / m_speed;
}

void cAnimatedText::getTextPosition(Engine::cVector2& out)
{
    out = m_font ? m_font->getPosition() : Engine::cVector2();
}

void cAnimatedText::glow(bool on)
{
    if (m_glow)
        m_glow->setEnabled(on);
}

void cAnimatedText::setGlowColor(float r, float g, float b)
{
    if (m_glow)
        m_glow->setColor(r, g, b);
}

void cAnimatedText::refreshText()
{
    const int shown = truncToIntRange(std::ceil(m_current));
    setText(std::to_wstring(shown));
}
