// The sliding and growing appear effect over the renderer's camera offset and zoom.
#include "ui/appeareffect.h"

#include "common/anchors.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gfx/gfxrenderer.h"
#include "xml/xml.h"

namespace
{
    // The zoom a zooming run starts from: a dot, never 0 (the projection divides by it).
    constexpr float kDotZoom = 0.0000001f;
}

void cAppearEffect::load(Engine::iXML* node, const char* childName)
{
    if (node)
    {
        Engine::iXML* element = node;
        Engine::iXML* child = nullptr;
        // A missing child is no error: the keys are then read from the node itself.
        if (childName && node->getChild(childName, child) && child)
            element = child;
        wstringToFloatWithin(m_delay, element->getAttribute("delay"), 0.0f, kMaxLayoutSeconds);
        // Seeded with the present position, so an absent attribute writes the old values back.
        float pair[2] = {m_appearPos.x, m_appearPos.y};
        wstringToFloat2Within(pair, element->getAttribute("appear_pos"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        m_appearPos = Engine::cVector2(pair[0], pair[1]);
        wstringToIntWithin(m_appearAnchor, element->getAttribute("appear_anchor"), 0, kMaxAnchor);
        wstringToFloatWithin(m_appearTime, element->getAttribute("appear_time"), 0.0f, kMaxLayoutSeconds);
        bool useZoom = false;
        wstringToBool(useZoom, element->getAttribute("appear_use_zoom"));
        m_startZoom = useZoom ? kDotZoom : 1.0f;
    }
    // Elapsed equal to the full time means finished, even without a node, so nothing moves until
    // start().
    m_elapsed = m_appearTime;
}

void cAppearEffect::start(bool appearing)
{
    m_elapsed = 0.0f;
    m_appearing = appearing;
    float x = m_appearPos.x;
    float y = m_appearPos.y;
    anchorToScreen(m_appearAnchor, x, y);
    // Measured from the screen centre: a point at x 100 on a screen 800 wide gives -300.
    m_startOffset = Engine::cVector2(x - static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f,
                                     y - static_cast<float>(gfxRenderer::getScreenHeight()) * 0.5f);
    if (appearing)
        m_onAppearStarted.emit();
    else
        m_onDisappearStarted.emit();
}

void cAppearEffect::update(float dt)
{
    if (m_delay > 0.0f)
    {
        // What is left of dt is dropped: a delay of 0.05 met by 0.1 becomes -0.05, and the run
        // advances from the next call.
        m_delay -= dt;
        return;
    }
    m_elapsed += dt;
    if (!isFinished())
        return;
    if (m_appearing)
        m_onAppeared.emit();
    else
        m_onDisappeared.emit();
}

void cAppearEffect::apply(bool on)
{
    // Also keeps the division by m_appearTime below from meeting 0, since a run of no length is
    // finished at once.
    if (isFinished())
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // What was queued so far has to be drawn under the old transform before it changes.
    renderer->flush();
    const float t = m_appearing ? m_elapsed : m_appearTime - m_elapsed;
    // The share of the way still away from the resting place: at 0.1 of 0.5 seconds it is 0.8 when
    // appearing and 0.2 when disappearing.
    const float k = 1.0f - t / m_appearTime;
    if (on)
    {
        const float width = static_cast<float>(gfxRenderer::getScreenWidth());
        const float height = static_cast<float>(gfxRenderer::getScreenHeight());
        const float z = 1.0f - (1.0f - m_startZoom) * k;
        // The first term keeps the zoom centred, the second slides. With width 800, z 0.5 and no
        // start offset, x is -400; with z 1 only the slide remains.
        const float x = (-(1.0f - z) * width * 0.5f - m_startOffset.x * k) / z;
        const float y = (-(1.0f - z) * height * 0.5f - m_startOffset.y * k) / z;
        // Only one state is saved, so each apply(true) needs its apply(false) before the next one.
        m_savedZoom = renderer->getZoom();
        renderer->getCameraOffset(m_savedOffset[0], m_savedOffset[1]);
        renderer->setZoom(z);
        renderer->setCameraOffset(x, y);
    }
    else
    {
        renderer->setZoom(m_savedZoom);
        renderer->setCameraOffset(m_savedOffset[0], m_savedOffset[1]);
    }
    renderer->updateProjection();
}
