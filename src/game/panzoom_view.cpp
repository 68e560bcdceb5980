// The battlefield camera's view: mapping points both ways, the fit zoom, resetting and clamping
// the view to the map, and handing it to the renderer.
#include "game/panzoom.h"

#include "game/world.h"
#include "gfx/gfxrenderer.h"

#include <algorithm>

namespace
{
    float screenWidth()
    {
        return static_cast<float>(gfxRenderer::getScreenWidth());
    }

    float screenHeight()
    {
        return static_cast<float>(gfxRenderer::getScreenHeight());
    }
}

cPanZoom::cPanZoom(const cWorld* world, float maxZoom, float initialZoom)
    : m_zoom(initialZoom), m_initialZoom(initialZoom), m_world(world), m_maxZoom(maxZoom), m_screenWidth(screenWidth()),
      m_screenHeight(screenHeight())
{
    // An initial zoom of 0 means the fit, which the first reset of the view works out: until
    // then the camera holds a zoom it can divide by.
    clampZoom();
}

float cPanZoom::mapWidth() const
{
    return m_world ? static_cast<float>(m_world->getMapWidth()) : 0.0f;
}

float cPanZoom::mapHeight() const
{
    return m_world ? static_cast<float>(m_world->getMapHeight()) : 0.0f;
}

Engine::cVector2& cPanZoom::worldToScreen(Engine::cVector2& point) const
{
    point.x = (point.x - m_offset.x) * m_zoom;
    point.y = (point.y - m_offset.y) * m_zoom;
    return point;
}

Engine::cVector2& cPanZoom::screenToWorld(Engine::cVector2& point) const
{
    const float r = 1.0f / m_zoom;
    point.x = point.x * r + m_offset.x;
    point.y = point.y * r + m_offset.y;
    return point;
}

float cPanZoom::computeFitZoom() const
{
    // Without a map (no world or no background) the fit stays at 1 instead of dividing by 0.
    const float width = mapWidth();
    const float height = mapHeight();
    if (width <= 0.0f || height <= 0.0f)
        return 1.0f;
    return std::max(screenWidth() / width, screenHeight() / height);
}

void cPanZoom::updateFitZoom()
{
    const float fit = computeFitZoom();
    if (fit != m_minZoom)
    {
        m_minZoom = fit;
        clampZoom();
        clampOffset();
    }
}

void cPanZoom::clampZoom()
{
    m_zoom = std::min(std::max(m_zoom, m_minZoom), m_maxZoom);
}

void cPanZoom::resetView()
{
    updateFitZoom();
    m_zoom = m_initialZoom;
    clampZoom();
    setZoomCentered(m_zoom);
    clampOffset();
}

void cPanZoom::setZoomCentered(float zoom)
{
    m_zoom = zoom;
    m_offset.x = (mapWidth() - screenWidth() / m_zoom) * 0.5f;
    m_offset.y = (mapHeight() - screenHeight() / m_zoom) * 0.5f;
}

void cPanZoom::clampOffset()
{
    m_offset.x = std::max(m_offset.x, 0.0f);
    m_offset.y = std::max(m_offset.y, 0.0f);
    const float r = 1.0f / m_zoom;
    m_offset.x = std::min(m_offset.x, mapWidth() - screenWidth() * r);
    m_offset.y = std::min(m_offset.y, mapHeight() - screenHeight() * r);
}

void cPanZoom::checkScreenSize(float)
{
    const int width = gfxRenderer::getScreenWidth();
    const int height = gfxRenderer::getScreenHeight();
    if (width != static_cast<int>(m_screenWidth) || height != static_cast<int>(m_screenHeight))
    {
        clampOffset();
        m_screenWidth = static_cast<float>(width);
        m_screenHeight = static_cast<float>(height);
    }
}

void cPanZoom::applyToRenderer() const
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    if (!renderer)
        return;
    renderer->setZoom(m_zoom);
    renderer->setCameraOffset(m_offset.x, m_offset.y);
    renderer->updateProjection();
}
