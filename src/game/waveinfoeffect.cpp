// Reading the digit sprites and drawing the wave number.
#include "game/waveinfoeffect.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <algorithm>

// Loads up to ten digit sprites from an XML file and draws a number with them in the middle of the
// screen. start() stores the number as text and restarts the animation, update() moves that
// animation on, and draw() takes state, scale and alpha from it without changing it. The screen
// size is cached by the constructor and refreshed in draw().
cWaveInfoEffect::cWaveInfoEffect(const char* fileName)
{
    if (Engine::iXML* document = getExistingXml(fileName))
    {
        m_animation.readPrefs(findXmlChild(document, "prefs"));
        if (Engine::iXML* digits = findXmlChild(document, "digits"))
        {
            // A negative child count becomes 0 before the cast, which would otherwise turn it into
            // a huge unsigned number.
            const unsigned count = std::min<unsigned>(static_cast<unsigned>(std::max(digits->getChildCount(), 0)), 10u);
            m_digits.resize(count);
            for (unsigned i = 0; i < count; ++i)
            {
                Engine::iXML* node = nullptr;
                if (!digits->getChildAt(i, node, nullptr) || !node)
                    continue;
                unsigned name = 0;
                // The loop body runs only with count at 1 or more, so count - 1 cannot wrap
                // around.
                wstringToUIntWithin(name, node->getAttribute("name"), 0u, count - 1);
                const unsigned digit = name % count;
                // The first sprite to claim a slot keeps it; a later duplicate is logged and
                // dropped.
                if (m_digits[digit])
                {
                    Engine::debugLog("(WW) Digit %u already defined", digit);
                    continue;
                }
                m_digits[digit] = std::make_unique<gfxSprite>(node, nullptr);
            }
        }
        releaseXml(document);
    }
    m_screenWidth = gfxRenderer::getScreenWidth();
    m_screenHeight = gfxRenderer::getScreenHeight();
}

cWaveInfoEffect::~cWaveInfoEffect() = default;

gfxSprite* cWaveInfoEffect::getDigit(int digit) const
{
    // Also catches the minus sign of a negative wave: '-' - '0' is -3, so it gets no sprite.
    if (digit < 0 || digit >= static_cast<int>(m_digits.size()))
        return nullptr;
    return m_digits[static_cast<size_t>(digit)].get();
}

void cWaveInfoEffect::start(int wave)
{
    m_text = std::to_string(wave).substr(0, 19);
    m_animation.start();
}

void cWaveInfoEffect::update(float dt)
{
    m_animation.update(dt);
}

void cWaveInfoEffect::draw()
{
    // Done before the idle check, so the cached size is refreshed even while nothing is shown.
    if (gfxRenderer::isScreenSizeChanged())
    {
        m_screenWidth = gfxRenderer::getScreenWidth();
        m_screenHeight = gfxRenderer::getScreenHeight();
    }
    if (m_animation.state == 0)
        return;
    const float scale = m_animation.scale;
    float totalWidth = 0.0f;
    float height = 0.0f;
    // The row has to be measured before its left edge is known: three digits 40 wide at scale 2
    // make 240, so on a 1024 wide screen x starts at 392.
    for (char c : m_text)
        if (gfxSprite* sprite = getDigit(c - '0'))
        {
            totalWidth += static_cast<float>(sprite->getDrawnWidth()) * scale;
            height = std::max(height, static_cast<float>(sprite->getDrawnHeight()) * scale);
        }
    float x = (static_cast<float>(m_screenWidth) - totalWidth) * 0.5f;
    const float y = (static_cast<float>(m_screenHeight) - height) * 0.5f;
    for (char c : m_text)
        if (gfxSprite* sprite = getDigit(c - '0'))
        {
            sprite->setAlpha(m_animation.alpha);
            sprite->renderTransformed(x, y, 0.0f, scale, 0.0f);
            // Advances by the same scaled width as the measuring loop, which keeps the row
            // centred.
            x += static_cast<float>(sprite->getDrawnWidth()) * scale;
        }
}
