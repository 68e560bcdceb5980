// The flying effect's course and its effect's lifetime.
#include "effects/flyingeffect.h"

#include "common/shellaccess.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "gfx/gfxobject.h"
#include "gfx/gfxrenderer.h"
#include "mathutil.h"
#include "xml/xml.h"

namespace
{
    // An "anchor" and "position" pair of a child of the element; missing ones keep theirs.
    void readPlace(Engine::iXML* element, const char* name, int32_t& anchor, Engine::cVector2& position)
    {
        Engine::iXML* child = nullptr;
        if (!element->getChild(name, child))
            return;
        int value = anchor;
        wstringToIntWithin(value, child->getAttribute("anchor"), 0, kMaxAnchor);
        anchor = value;
        float xy[2] = {position.x, position.y};
        wstringToFloat2Within(xy, child->getAttribute("position"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        position = Engine::cVector2(xy[0], xy[1]);
    }
}

cFlyingEffect::cFlyingEffect(Engine::iXML* node, const char* elementName)
{
    Engine::iXML* element = nullptr;
    // Leaving here keeps the flying time at 0 and the effect null, so update and draw do nothing
    // even after a start.
    if (!node || !elementName || !node->getChild(elementName, element))
        return;
    std::string name;
    wstringToString(name, element->getAttribute("name"));
    wstringToBool(m_notStraight, element->getAttribute("not_straight_line"));
    readPlace(element, "start_position", m_startAnchor, m_startPosition);
    readPlace(element, "middle_position", m_middleAnchor, m_middlePosition);
    readPlace(element, "finish_position", m_finishAnchor, m_finishPosition);
    wstringToFloatWithin(m_flyingTime, element->getAttribute("flying_time"), 0.0f, kMaxLayoutSeconds);
    // Elapsed equal to the flying time marks the flight as over, so update stays idle until start
    // sets it back to 0.
    m_elapsed = m_flyingTime;
    computeCourse();
    cExplodingManager* manager = getExplodingManager();
    if (manager && !name.empty())
        m_effect.reset(manager->createEmitter(name.c_str(), &m_current, true));
}

cFlyingEffect::~cFlyingEffect()
{
    // This body runs before the members are destroyed, so the emitter leaves the manager's list
    // while it still exists; m_effect deletes it afterwards.
    if (m_effect)
        unregisterEmitter(m_effect.get());
}

void cFlyingEffect::start()
{
    // The offsets are added only here, so a changed offset counts from the next start. For the
    // same reason points given to setEffectiveStart or setEffectiveFinish must be set after start,
    // which overwrites them.
    m_effectiveStart = m_startPosition + m_startOffset;
    m_effectiveFinish = m_finishPosition + m_finishOffset;
    m_current = placeByAnchor(m_effectiveStart, m_startAnchor);
    computeCourse();
    m_elapsed = 0.0f;
    if (m_effect)
        m_effect->restart();
}

void cFlyingEffect::update(float dt)
{
    // A flying time of 0 also ends here, which keeps the division below from a zero divisor.
    if (!(m_elapsed < m_flyingTime))
        return;
    // The remaining share runs from 1 down towards 0. The sine is 0 at both ends and 1 halfway, so
    // the bulge fades in and out. With a flying time of 2 and 0.5 elapsed, remaining is 0.75 and
    // done 0.25: a quarter of the line plus about 0.71 of the bulge, some -148 in x.
    const float remaining = (m_flyingTime - m_elapsed) / m_flyingTime;
    const float done = 1.0f - remaining;
    m_current = m_effectiveStart + (m_effectiveFinish - m_effectiveStart) * done + m_sideBulge * Engine::floatSin(Engine::kPi * remaining);
    if (m_effect)
        m_effect->setPosition(&m_current);
    // Counted after the placing, so the first step after a start shows the start point.
    m_elapsed += dt;
}

void cFlyingEffect::draw()
{
    if (m_effect)
        m_effect->draw(-1);
}

Engine::cVector2 cFlyingEffect::placeByAnchor(const Engine::cVector2& point, int anchor)
{
    Engine::cVector2 placed = point;
    // Changes the copy's coordinates in place; the caller's point stays as it was. Without a
    // renderer the camera offset is simply left out.
    gfxObject::anchorToScreenSize(static_cast<uint32_t>(anchor), placed.x, placed.y);
    if (const gfxRenderer* renderer = gfxRenderer::findInstance())
    {
        float cx = 0.0f;
        float cy = 0.0f;
        renderer->getCameraOffset(cx, cy);
        placed.x += cx;
        placed.y += cy;
    }
    return placed;
}

void cFlyingEffect::computeCourse()
{
    const Engine::cVector2 s = placeByAnchor(m_effectiveStart, m_startAnchor);
    const Engine::cVector2 m = placeByAnchor(m_middlePosition, m_middleAnchor);
    const Engine::cVector2 f = placeByAnchor(m_effectiveFinish, m_finishAnchor);
    const Engine::cVector2 d1 = m - s;
    const Engine::cVector2 d2 = f - s;
    // With the start as origin, A and B are the coefficients of y = A x² + B x through the middle
    // (d1) and the finish (d2). For d1 = (1, 1) and d2 = (2, 4), A = (4 - 2) / (1 * 2) = 1 and B =
    // 1 - 1 = 0, which is y = x².
    m_curveA = (d2.y - d1.y * d2.x / d1.x) / ((d2.x - d1.x) * d2.x);
    m_curveB = d1.y / d1.x - m_curveA * d1.x;
    if (m_flyingTime != 0.0f)
        m_screenVelocity = (f - s) * (1.0f / m_flyingTime);
}
