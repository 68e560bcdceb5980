// The blink's tween and its sprite.
#include "events/blinkingtween.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "motion/easing.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Blinks a sprite by driving its alpha from a two-phase tween. load reads the bounds and calls
    // start, which remembers the camera and creates the tween; update then passes each step's
    // value to the sprite, and draw renders it under the remembered camera. Without a renderer
    // start creates no tween, and update does nothing until there is one.
    const tween::Bounce s_bounce;
    const tween::Expo s_expo;
}

float bounceEaseIn(float t, float b, float c, float d)
{
    return s_bounce.easeIn(t, b, c, d);
}

float bounceEaseOut(float t, float b, float c, float d)
{
    return s_bounce.easeOut(t, b, c, d);
}

float bounceEaseInOut(float t, float b, float c, float d)
{
    return s_bounce.easeInOut(t, b, c, d);
}

float expoEaseOut(float t, float b, float c, float d)
{
    return s_expo.easeOut(t, b, c, d);
}

// ---- cBlinkingTween ----

cBlinkingTween::cBlinkingTween(float from, float to, float bounceEnd, float fallEnd)
    : m_from(from), m_to(to), m_bounceEnd(bounceEnd), m_fallEnd(fallEnd)
{
}

float cBlinkingTween::step(float dt)
{
    if (m_elapsed < m_bounceEnd)
    {
        // Clamped so that the bounce lands exactly on its end. Time beyond it is dropped, not
        // carried into the fall: with an end of 1, 0.95 plus 0.1 gives 1.
        m_elapsed = std::min(m_elapsed + dt, m_bounceEnd);
        const float v = bounceEaseInOut(m_elapsed, m_from, m_to - m_from, m_bounceEnd);
        // The bounce is over: the fall runs from the high bound back to the low one.
        if (m_elapsed >= m_bounceEnd)
            std::swap(m_from, m_to);
        return v;
    }
    if (m_elapsed < m_fallEnd)
    {
        m_elapsed = std::min(m_elapsed + dt, m_fallEnd);
        // The curve gets time and duration relative to the bounce's end. With ends 1 and 3 and
        // alphas 0.2 and 0.9, the swapped bounds give a start of 0.9, a change of -0.7 and a
        // duration of 2.
        return expoEaseOut(m_elapsed - m_bounceEnd, m_from, m_to - m_from, m_fallEnd - m_bounceEnd);
    }
    // Also reached right after the bounce when fallEnd is not later than bounceEnd.
    return 0.0f;
}

// ---- cBlinkingSprite ----

cBlinkingSprite::cBlinkingSprite() = default;

cBlinkingSprite::~cBlinkingSprite() = default;

void cBlinkingSprite::load(Engine::iXML* element)
{
    if (!element)
        return;
    wstringToFloatWithin(m_bounceEnd, element->getAttribute("time"), 0.0f, readRanges::kMostAnimationSeconds);
    wstringToFloatWithin(m_fallEnd, element->getAttribute("time2"), 0.0f, readRanges::kMostAnimationSeconds);
    wstringToFloatWithin(m_alphaHighBound, element->getAttribute("alpha_high_bound"), 0.0f, 1.0f);
    wstringToFloatWithin(m_alphaLowBound, element->getAttribute("alpha_low_bound"), 0.0f, 1.0f);
    Engine::iXML* sprite = nullptr;
    if (element->getChild("s", sprite) && sprite)
        m_sprite = std::make_unique<gfxSprite>(sprite, nullptr);
    // Comes last because the tween copies the bounds and times when it is created.
    start();
}

void cBlinkingSprite::start()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (!renderer)
        return;
    if (m_sprite)
        m_sprite->setAlpha(0.0f);
    m_startZoom = renderer->getZoom();
    renderer->getCameraOffset(m_startCameraOffset.x, m_startCameraOffset.y);
    // A restart needs a new tween, since step moves the elapsed time on and swaps the bounds.
    m_tween = std::make_unique<cBlinkingTween>(m_alphaLowBound, m_alphaHighBound, m_bounceEnd, m_fallEnd);
}

void cBlinkingSprite::update(float dt)
{
    if (!m_tween)
        return;
    const float v = m_tween->step(dt);
    if (m_sprite)
        m_sprite->setAlpha(v);
}

void cBlinkingSprite::draw()
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (!renderer || !m_sprite)
        return;
    // Sprites queued so far must go out under the current camera before it is replaced; the second
    // flush does the same for this sprite before the camera is put back.
    renderer->flush();
    const float zoom = renderer->getZoom();
    float x = 0.0f;
    float y = 0.0f;
    renderer->getCameraOffset(x, y);
    renderer->setZoom(m_startZoom);
    renderer->setCameraOffset(m_startCameraOffset.x, m_startCameraOffset.y);
    renderer->updateProjection();
    m_sprite->render();
    renderer->flush();
    renderer->setZoom(zoom);
    renderer->setCameraOffset(x, y);
    renderer->updateProjection();
}
