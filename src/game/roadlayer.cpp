// The battlefield's roads: straight pieces between bends every "step" units along the points
// the units follow, and a disc at each bend closing the corners.
#include "game/roadlayer.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <cmath>

// Turns the units' paths into drawable roads and paints them in two layers. load() reads the step,
// widths and sprites; each draw() first lets cut() reduce the paths to bends, which is skipped
// while the paths' base points stay the same, and then paints the edge layer of all roads before
// the surface layer. Both layers share the same bends, so they differ only in sprites and width.
cRoadLayer::cRoadLayer() = default;
cRoadLayer::~cRoadLayer() = default;

void cRoadLayer::load(Engine::iXML* element)
{
    m_edge = sLayer();
    m_surface = sLayer();
    m_bends.clear();
    // Forgetting what was cut makes the next draw cut again even for unchanged paths, because the
    // step may be about to change.
    m_cutFrom.clear();
    if (!element)
        return;
    // Parsed into a local so that a refused value leaves the current step in force.
    float step = m_step;
    // A step below 2 is refused; above the bound it would leave a road a single piece.
    if (wstringToFloatWithin(step, element->getAttribute("step"), 0.0f, 100000.0f) && step >= 2.0f)
        m_step = step;
    loadLayer(element, "edge", m_edge);
    loadLayer(element, "surface", m_surface);
}

void cRoadLayer::loadLayer(Engine::iXML* element, const char* name, sLayer& layer)
{
    Engine::iXML* node = findXmlChild(element, name);
    if (!node)
        return;
    wstringToFloatWithin(layer.width, node->getAttribute("width"), 0.0f, 100000.0f);
    Engine::iXML* strip = findXmlChild(node, "strip");
    Engine::iXML* joint = findXmlChild(node, "joint");
    // A layer gets both sprites or neither, which is why the other methods test only the strip
    // before using the joint as well. The negated comparison also refuses a width that is not a
    // number.
    if (!strip || !joint || !(layer.width > 0.0f))
        return;
    layer.strip = std::make_unique<gfxSprite>(strip, nullptr);
    layer.joint = std::make_unique<gfxSprite>(joint, nullptr);
    for (gfxSprite* sprite : {layer.strip.get(), layer.joint.get()})
        sprite->setUseFilter(true);
    // The strip turns round the middle of its left edge, the joint round its centre.
    layer.strip->setHotspot(0, layer.strip->getDrawnHeight() / 2);
    layer.joint->setHotspot(layer.joint->getDrawnWidth() / 2, layer.joint->getDrawnHeight() / 2);
}

void cRoadLayer::setColor(uint32_t argb)
{
    for (sLayer* layer : {&m_edge, &m_surface})
        if (layer->strip)
        {
            layer->strip->setColor(argb);
            layer->joint->setColor(argb);
        }
}

void cRoadLayer::cut(const std::vector<std::unique_ptr<cPath>>& paths)
{
    // A flat record of the input: each path's point count, then its base points. Comparing it with
    // the last one tells whether the bends are still valid.
    std::vector<float> from;
    for (const auto& path : paths)
    {
        from.push_back(static_cast<float>(path->getPointsCount()));
        for (const Engine::cVector2& point : path->getBasePoints())
        {
            from.push_back(point.x);
            from.push_back(point.y);
        }
    }
    if (from == m_cutFrom)
        return;
    m_cutFrom = std::move(from);
    m_bends.clear();
    for (const auto& path : paths)
    {
        std::vector<Engine::cVector2> bends;
        Engine::cVector2 point;
        for (unsigned i = 0; path->getPoint(i, point); ++i)
        {
            if (bends.empty())
            {
                bends.push_back(point);
                continue;
            }
            const float dx = point.x - bends.back().x;
            const float dy = point.y - bends.back().y;
            // Squared lengths spare the root. With a step of 16, points at 0, 10, 20 and 25 on a
            // line give bends at 0 and 20; 25 is too near, and is added below as the road's end.
            if (dx * dx + dy * dy >= m_step * m_step)
                bends.push_back(point);
        }
        // The road runs to its very end.
        if (path->getPointsCount() > 0 && path->getPoint(path->getPointsCount() - 1, point) &&
            (point.x != bends.back().x || point.y != bends.back().y))
            bends.push_back(point);
        // A road needs two bends to have a piece; a path with a single distinct point gives none
        // and is dropped.
        if (bends.size() >= 2)
            m_bends.push_back(std::move(bends));
    }
}

void cRoadLayer::draw(const std::vector<std::unique_ptr<cPath>>& paths)
{
    if (!m_edge.strip && !m_surface.strip)
        return;
    cut(paths);
    drawLayer(m_edge);
    drawLayer(m_surface);
}

void cRoadLayer::drawLayer(sLayer& layer)
{
    if (!layer.strip)
        return;
    const float stripWidth = static_cast<float>(layer.strip->getDrawnWidth());
    const float stripHeight = static_cast<float>(layer.strip->getDrawnHeight());
    const float jointSize = static_cast<float>(layer.joint->getDrawnWidth());
    if (stripWidth <= 0.0f || stripHeight <= 0.0f || jointSize <= 0.0f)
        return;
    // The strip's height is scaled to the road's width and its length to the distance between
    // bends: a 64 by 32 strip on a road 48 wide with bends 16 apart is scaled by 0.25 along and
    // 1.5 across.
    const float across = layer.width / stripHeight;
    const float jointScale = layer.width / jointSize;
    for (const auto& road : m_bends)
    {
        for (size_t i = 0; i + 1 < road.size(); ++i)
        {
            const float dx = road[i + 1].x - road[i].x;
            const float dy = road[i + 1].y - road[i].y;
            const float length = std::sqrt(dx * dx + dy * dy);
            layer.strip->renderTransformed(road[i].x, road[i].y, std::atan2(dy, dx), length / stripWidth, across);
        }
        // Laid after the road's strips so that the discs cover the seams between them.
        for (const Engine::cVector2& bend : road)
            layer.joint->renderTransformed(bend.x, bend.y, 0.0f, jointScale, jointScale);
    }
}
