// Page dots, centred once at construction.
#include "controls/pagemarker.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxanimation.h"
#include "graphics/graphics.h"
#include "xml/xml.h"

cPageMarker::cPageMarker(Engine::iXML* node)
{
    Engine::iXML* marker = nullptr;
    if (!node || !node->getChild("page_marker", marker))
        return;
    wstringToFloatWithin(m_positionY, marker->getAttribute("position_y"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    wstringToFloatWithin(m_delta, marker->getAttribute("delta"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    Engine::iXML* dot = nullptr;
    if (marker->getChild("marker", dot))
        m_animation = std::make_unique<gfxAnimation2>(dot);
    if (!m_animation)
        return;
    if (m_positionY > 0.0f && m_animation->getPosition().y == 0.0f)
    {
        // The page count is still 0 here, so the row is centred as for none: half a delta right
        // of the screen's middle, whatever the owner sets later.
        const Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
        const float width = graphics ? static_cast<float>(static_cast<uint32_t>(graphics->getWidth())) : 0.0f;
        m_animation->setPosition(Engine::cVector2((width - static_cast<float>(m_pageCount - 1) * m_delta) * 0.5f, m_positionY));
    }
    m_center = m_animation->getPosition();
}

cPageMarker::~cPageMarker() = default;

void cPageMarker::render()
{
    // Two or more pages without a dot animation (a layout without "page_marker") show nothing.
    if (m_pageCount < 2 || !m_animation)
        return;
    float x = m_center.x - static_cast<float>(m_pageCount - 1) * m_delta * 0.5f;
    for (int i = 0; i < m_pageCount; ++i)
    {
        m_animation->setFrame(i == m_currentPage ? 0 : 1);
        m_animation->renderAt(x, m_center.y);
        x += m_delta;
    }
}
