// The entry-point marker of the wave markers, and the frame edge on which the markers land.
#include "game/entrypointmarker.h"

#include "common/array.h"
#include "common/readranges.h"
#include "common/utils.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "mathutil.h"
#include "game/panzoom.h"
#include "game/typemarker.h"
#include "game/waveunits.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int kCurveExpo = 5;
    constexpr int kEaseOut = 1;

    float length(const Engine::cVector2& v)
    {
        return std::sqrt(v.x * v.x + v.y * v.y);
    }

    // The first of the frame's edges (top, bottom, left, right) that the segment crosses.
    bool crossEdges(const Engine::cVector2 corners[4], const Engine::cVector2& from, const Engine::cVector2& to, Engine::cVector2& out,
                    bool& alongX)
    {
        // A top-left, B top-right, C bottom-left, D bottom-right.
        const int edges[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
        // The top and bottom edges are tried first, so a segment through a corner counts as
        // crossing one of them and alongX comes out true. When no edge is crossed, out and alongX
        // keep the values the caller gave them.
        for (int e = 0; e < 4; ++e)
        {
            const Engine::cVector2& a = corners[edges[e][0]];
            const Engine::cVector2& b = corners[edges[e][1]];
            if (segmentsIntersect(from, to, a, b))
            {
                out = intersectLines(from, to, a, b);
                alongX = e < 2;
                return true;
            }
        }
        return false;
    }
}

bool findEntryEdge(const cWorld* world, const cPanZoom* camera, int pathId, const cArray<float, 4>& borders, Engine::cVector2& outPoint,
                   bool& alongX, Engine::cVector2* outStart, Engine::cVector2* outCentre)
{
    // A missing world or camera leaves path null, so the test below covers both. A zoom of 0 or
    // less is turned away there too, because the view size is divided by it.
    const cPath* path = world && camera ? world->findPath(pathId) : nullptr;
    Engine::cVector2 start;
    if (!path || !path->getPointAt(0.0f, start) || camera->getZoom() <= 0.0f)
    {
        Engine::debugLog("Path (id %d) inside level, but his start point should be outside.", pathId);
        return false;
    }
    const float zoom = camera->getZoom();
    const float w = static_cast<float>(gfxRenderer::getScreenWidth()) / zoom;
    const float h = static_cast<float>(gfxRenderer::getScreenHeight()) / zoom;
    const Engine::cVector2& o = camera->getOffset();
    // The part of the width beyond a 4:3 frame, per side.
    const float g = (w - h * 4.0f / 3.0f) * 0.5f;
    // The borders are insets in the order left, top, right, bottom, added in battlefield units
    // after the side strips are cut. For a 1280 by 720 view at zoom 1, g is (1280 - 960) / 2 =
    // 160, so with zero borders and offset the frame runs from x = 160 to x = 1120. A view
    // narrower than 4:3 makes g negative and the frame wider than the view.
    const Engine::cVector2 corners[4] = {
        Engine::cVector2(borders[0] + g + o.x, borders[1] + o.y),
        Engine::cVector2(w - borders[2] - g + o.x, borders[1] + o.y),
        Engine::cVector2(borders[0] + g + o.x, h - borders[3] + o.y),
        Engine::cVector2(w - borders[2] - g + o.x, h - borders[3] + o.y),
    };
    const Engine::cVector2 centre(w * 0.5f + o.x, h * 0.5f + o.y);
    if (outStart)
        *outStart = start;
    if (outCentre)
        *outCentre = centre;
    if (crossEdges(corners, start, centre, outPoint, alongX))
        return true;
    // The start lies inside the frame: push it outward along the same line.
    Engine::cVector2 d = start - centre;
    const float len = length(d);
    // A start exactly on the centre gives no direction to push in and would divide by zero, so it
    // falls through to the failure below.
    if (len > 0.0f)
    {
        d = Engine::cVector2(d.x / len, d.y / len);
        // The pushed point lies as far from the view's centre as that centre lies from the
        // battlefield's origin. With a 1280 by 720 view and no offset the centre is (640, 360), so
        // the push is about 734 units.
        const float reach = length(centre);
        const Engine::cVector2 pushed(d.x * reach + centre.x, d.y * reach + centre.y);
        if (crossEdges(corners, pushed, centre, outPoint, alongX))
            return true;
    }
    Engine::debugLog("Path (id %d) inside level, but his start point should be outside.", pathId);
    return false;
}

cEntryPointMarkerExt::cEntryPointMarkerExt(const std::vector<sUpcomingSpawn>& records, const tKindDescriptions& descriptions, int pathId,
                                           cWorld* world, cPanZoom* camera, const cArray<float, 4>& borders,
                                           const Engine::cVector2& flyingDelta, unsigned maxCount, Engine::iXML* worldNode)
    : m_pending(records),
      m_descriptions(descriptions),
      m_maxCount(maxCount),
      m_pathId(pathId),
      m_world(world),
      m_camera(camera),
      m_borders(borders),
      m_spacing(flyingDelta)
{
    // The queue is filled before the node is looked at, so a null node still gives markers, only
    // without an arrow and with a shift time of 0. The arrow gets its place and angle from
    // placePointer(), which the constructor does not call.
    fillMarkers();
    if (!worldNode)
        return;
    Engine::iXML* pointer = nullptr;
    if (worldNode->getChild("pointer", pointer))
    {
        m_arrow = std::make_unique<gfxSprite>(pointer, nullptr);
        m_arrowColour = m_arrow->getColor();
    }
    // Insets from the screen's edges (left, top, right, bottom).
    m_arrowBorders.load(worldNode->getAttribute("pointer_borders"), -readRanges::kMostScreenUnits,
                        readRanges::kMostScreenUnits);
    wstringToFloatWithin(m_shiftTime, worldNode->getAttribute("shift_time"), 0.0f, 3600.0f);
    wstringToFloatWithin(m_blinkSpeed, worldNode->getAttribute("speed"), 0.0f, 1000.0f);
}

cEntryPointMarkerExt::~cEntryPointMarkerExt()
{
    m_slide.clear();
}

// Adds the marker sizes along the edge up to the middle of slot i, then shifts the sum back by
// half the centred width. With a max count of 4 and four markers 40 wide, the centred width is 120
// and the slots fall at -40, 0, 40 and 80 from the entry point. A max count of 0 centres nothing,
// so the queue starts at the entry point and runs one way.
Engine::cVector2 cEntryPointMarkerExt::getSlotPosition(size_t i) const
{
    Engine::cVector2 point;
    bool alongX = true;
    if (!findEntryEdge(m_world, m_camera, m_pathId, m_borders, point, alongX))
        return Engine::cVector2(0.0f, 0.0f);
    auto sizeOf = [alongX](const cTypeMarker& marker) { return alongX ? marker.getCurrentSize().x : marker.getCurrentSize().y; };
    // The queue is centred on its first max count - 1 markers.
    const size_t centred = m_maxCount == 0 ? 0 : std::min<size_t>(m_maxCount - 1, m_markers.size());
    float width = 0.0f;
    for (size_t k = 0; k < centred; ++k)
        width += sizeOf(*m_markers[k]);
    float before = 0.0f;
    for (size_t k = 0; k < i && k < m_markers.size(); ++k)
        before += sizeOf(*m_markers[k]);
    if (i < m_markers.size())
        before += sizeOf(*m_markers[i]) * 0.5f;
    const float offset = -0.5f * width + before;
    return alongX ? point + Engine::cVector2(offset, 0.0f) : point + Engine::cVector2(0.0f, offset);
}

// Turns records from the front of m_pending into markers until the queue is full or a record's
// kind has no description. It stops there instead of skipping, because the second loop erases one
// record from the front for each new marker and relies on both being in the same order.
void cEntryPointMarkerExt::fillMarkers()
{
    if (!m_world)
        return;
    const size_t first = m_markers.size();
    const float now = m_world->getWaveTime();
    for (const sUpcomingSpawn& record : m_pending)
    {
        auto description = m_descriptions.find(record.unitKind);
        if (record.unitKind < 0 || static_cast<size_t>(record.unitKind) >= m_descriptions.size() || description == m_descriptions.end())
            break;
        if (m_maxCount != 0 && m_markers.size() >= m_maxCount)
            break;
        m_markers.push_back(std::make_shared<cTypeMarker>(description->second, record, now));
    }
    // Positions are set only after all the new markers are in the queue, since a slot depends on
    // the sizes and number of the markers in it.
    for (size_t i = first; i < m_markers.size(); ++i)
    {
        m_markers[i]->setPosition(getSlotPosition(i));
        m_pending.erase(m_pending.begin());
    }
}

// Each slide starts from where the marker is now, so one interrupted halfway goes on without a
// jump. The old tweens are dropped first, so that two never move the same marker.
void cEntryPointMarkerExt::relayout()
{
    m_slide.clear();
    const size_t count = m_maxCount == 0 ? m_markers.size() : std::min<size_t>(m_maxCount, m_markers.size());
    for (size_t i = 0; i < count; ++i)
    {
        cTypeMarker* marker = m_markers[i].get();
        m_slide.add(new TweenPosition(marker, marker->getPosition(), getSlotPosition(i), m_shiftTime, kCurveExpo, kEaseOut, 0.0f, false));
    }
}

// Uses the arrow's own borders, not the queue's. Without an entry edge the arrow keeps its last
// place and angle. The angle is in radians from the view's centre to the path's start: 0 for a
// start straight to the right.
void cEntryPointMarkerExt::placePointer()
{
    if (!m_arrow)
        return;
    Engine::cVector2 point;
    Engine::cVector2 start;
    Engine::cVector2 centre;
    bool alongX = true;
    if (!findEntryEdge(m_world, m_camera, m_pathId, m_arrowBorders, point, alongX, &start, &centre))
        return;
    m_arrowAngle = std::atan2(start.y - centre.y, start.x - centre.x);
    m_arrow->setPosition(Engine::cVector2(std::ceil(point.x), std::ceil(point.y)));
}

bool cEntryPointMarkerExt::onUnitSpawned(int enemyId, float initialStartTime)
{
    iWaveUnits* units = getWaveUnits();
    const int kind = units && enemyId >= 0 ? units->getUnitKind(enemyId) : -1;
    // The start times are compared exactly, so the caller must pass the very value the marker
    // holds, not a recomputed one. Only the first match leaves; an identical group keeps its
    // marker until the next call.
    auto it = std::find_if(m_markers.begin(), m_markers.end(), [&](const std::shared_ptr<cTypeMarker>& marker) {
        return marker->getKind() == kind && marker->getInitialStartTime() == initialStartTime;
    });
    const bool found = it != m_markers.end();
    if (found)
    {
        // The slide tweens move the markers: stopped before one of them goes.
        m_slide.clear();
        m_markers.erase(it);
        fillMarkers();
        relayout();
    }
    if (m_markers.empty())
        m_arrow.reset();
    return found;
}

void cEntryPointMarkerExt::update(float dt)
{
    bool changed = false;
    // The marker's update stands left of the ||, so it runs even when an earlier marker has
    // already reported a change.
    for (auto& marker : m_markers)
        changed = marker->update(dt) || changed;
    if (changed)
        relayout();
    m_slide.step(dt);
    if (!m_arrow)
        return;
    // The alpha swings between 0 and 1, turning at each end: a speed of 2 takes half a second each
    // way. It starts at 0 and falling, so the first update only turns it round.
    const float delta = m_blinkSpeed * dt;
    if (m_alphaRising)
    {
        m_arrowAlpha += delta;
        if (m_arrowAlpha >= 1.0f)
        {
            m_arrowAlpha = 1.0f;
            m_alphaRising = false;
        }
    }
    else
    {
        m_arrowAlpha -= delta;
        if (m_arrowAlpha <= 0.0f)
        {
            m_arrowAlpha = 0.0f;
            m_alphaRising = true;
        }
    }
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(Engine::roundToInt(m_arrowAlpha * 255.0f), 0, 255));
    // The blink replaces the sprite's own alpha byte and keeps its colour: an alpha of 0.2 becomes
    // 51, which turns 0xFFFFFFFF into 0x33FFFFFF.
    m_arrow->setColor((alpha << 24) | (m_arrowColour & 0x00FFFFFFu));
}

void cEntryPointMarkerExt::draw()
{
    if (!m_camera)
        return;
    for (auto& marker : m_markers)
    {
        Engine::cVector2 p = marker->getPosition();
        marker->drawAt(m_camera->worldToScreen(p));
    }
    if (m_arrow)
    {
        Engine::cVector2 p = m_arrow->getPosition();
        m_camera->worldToScreen(p);
        m_arrow->renderTransformed(p.x, p.y, m_arrowAngle, 1.0f, 1.0f);
    }
}

void cEntryPointMarkerExt::drawChained(float& cursor)
{
    if (!m_camera)
        return;
    for (auto& marker : m_markers)
    {
        // worldToScreen() changes the point it is given, so it works on a copy and the marker
        // keeps its battlefield position for the slides.
        Engine::cVector2 p = marker->getPosition();
        m_camera->worldToScreen(p);
        // A cursor of 100 puts three markers at x = 140, 180 and 220 and is left at 220 for the
        // next queue to go on from. At 0 or below, the markers keep their own places and the
        // cursor stays as it was.
        if (cursor > 0.0f)
        {
            p.x = cursor + 40.0f;
            cursor = p.x;
        }
        marker->drawAt(p);
    }
    if (m_arrow)
    {
        Engine::cVector2 p = m_arrow->getPosition();
        m_camera->worldToScreen(p);
        m_arrow->renderTransformed(p.x, p.y, m_arrowAngle, 1.0f, 1.0f);
    }
}
