// Reading and running the sign of the wave splash.
#include "game/wavesplash.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

// Shows one sprite centred on the screen, driven by the shared grow-and-fade animation after a
// delay. start() arms both the animation and the delay; update() uses up the delay before it lets
// the animation move, and draw() reads the result.
cWaveSplash::cWaveSplash(const char* fileName)
{
    if (Engine::iXML* document = getExistingXml(fileName))
    {
        wstringToFloatWithin(m_delay, document->getAttribute("delay"), 0.0f, 3600.0f);
        m_animation.readPrefs(findXmlChild(document, "prefs"));
        if (Engine::iXML* sign = findXmlChild(document, "sign"))
            m_sign = std::make_unique<gfxSprite>(sign, nullptr);
        releaseXml(document);
    }
    m_screenWidth = gfxRenderer::getScreenWidth();
    m_screenHeight = gfxRenderer::getScreenHeight();
}

cWaveSplash::~cWaveSplash() = default;

void cWaveSplash::start()
{
    m_animation.start();
    m_delayLeft = m_delay;
}

void cWaveSplash::update(float dt)
{
    if (m_animation.state == 0)
        return;
    if (m_delayLeft > 0.0f)
    {
        // The step that ends the delay is not passed on: with 0.5 left and steps of 0.3 the
        // animation first moves on the third update.
        m_delayLeft -= dt;
        return;
    }
    m_animation.update(dt);
}

void cWaveSplash::draw()
{
    if (gfxRenderer::isScreenSizeChanged())
    {
        m_screenWidth = gfxRenderer::getScreenWidth();
        m_screenHeight = gfxRenderer::getScreenHeight();
    }
    if (m_animation.state == 0 || !m_sign)
        return;
    const float scale = m_animation.scale;
    float w = static_cast<float>(m_sign->getDrawnWidth()) * scale;
    float h = static_cast<float>(m_sign->getDrawnHeight()) * scale;
    // Written as a negation so that a NaN width also becomes 0 and cannot reach the position.
    if (!(w > 0.0f))
        w = 0.0f;
    if (!(h > 0.0f))
        h = 0.0f;
    m_sign->setAlpha(m_animation.alpha);
    m_sign->renderTransformed((static_cast<float>(m_screenWidth) - w) * 0.5f, (static_cast<float>(m_screenHeight) - h) * 0.5f, 0.0f, scale, 0.0f);
}
