// The developer overlay: accepts the debugging reports of game code; while a developer tool shows
// them, its markers (lines, circles, boxes) are drawn at once as untextured quads.
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"

#include <cmath>

#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace
{
    // Turns debugging markers into thin quads and keeps the overlay's log scroll, channel switches
    // and tower range sprite. Circles and boxes are broken into straight edges that go through
    // queueLine, which hands each one to the renderer. Markers depend on their own shown flag,
    // which setEnabled leaves alone.
    bool s_developerEnabled = false;

    // A line as a quad of that width centred on it; nothing for a zero length.
    void queueLine(const Engine::cVector2& from, const Engine::cVector2& to, uint32_t color, float width)
    {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        gfxRenderer* renderer = gfxRenderer::findInstance();
        // Written as a negated comparison so that a NaN length is refused as well as zero; this
        // also guards the divisions by length below.
        if (!renderer || !(length > 0.0f))
            return;
        const float half = (width > 1.0f ? width : 1.0f) * 0.5f;
        // The line's normal scaled to half the width, with widths under 1 raised to 1. From (0,0)
        // to (10,0) at width 4 it is (0,2), so the corners lie at y 2 and y -2.
        const float nx = -dy / length * half;
        const float ny = dx / length * half;
        sSpriteDrawState quad;
        // Both ends on one side, then both on the other: the sprite corner order, not a walk round
        // the quad.
        const float corners[4][2] = {{from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {from.x - nx, from.y - ny}, {to.x - nx, to.y - ny}};
        for (int i = 0; i < 4; ++i)
        {
            quad.m_vertices[i].m_x = corners[i][0];
            quad.m_vertices[i].m_y = corners[i][1];
            quad.m_vertices[i].m_color = color;
        }
        renderer->addQuad(quad);
    }
}

gfxDeveloperMode::gfxDeveloperMode() : m_empty(std::make_unique<gfxSprite>()) {}

gfxDeveloperMode::~gfxDeveloperMode()
{
    m_enabled = false;
    s_developerEnabled = false;
    m_log.clear();
}

void gfxDeveloperMode::log(int, const char*, ...) {}
void gfxDeveloperMode::drawCircle(int, const Engine::cVector2& centre, float radius, uint32_t color)
{
    if (!m_markersShown)
        return;
    constexpr int kSegments = 32;
    Engine::cVector2 previous(centre.x + radius, centre.y);
    for (int i = 1; i <= kSegments; ++i)
    {
        // Steps of 11.25 degrees; the last one reaches the full turn and so closes the ring at the
        // starting point. A zero radius draws nothing, as its segments have no length.
        const float angle = 6.2831853f * static_cast<float>(i) / kSegments;
        const Engine::cVector2 next(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        queueLine(previous, next, color, 1.0f);
        previous = next;
    }
}

void gfxDeveloperMode::drawLine(int, const Engine::cVector2& from, const Engine::cVector2& to, uint32_t color, float width)
{
    if (!m_markersShown)
        return;
    queueLine(from, to, color, width);
}

void gfxDeveloperMode::drawRect(int, const Engine::cVector2& position, float width, float height, uint32_t color, float angle, bool)
{
    if (!m_markersShown)
        return;
    // The outline of a box centred on the position, turned by the angle (radians).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float hx = width * 0.5f;
    const float hy = height * 0.5f;
    Engine::cVector2 corners[4];
    // The corners go round the box, so joining each to the next, with the modulo taking the last
    // back to the first, gives the four sides. At a quarter turn, a 4 by 2 box's corner (-2,-1)
    // lands at (1,-2) from the centre.
    const float local[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int i = 0; i < 4; ++i)
        corners[i] = Engine::cVector2(position.x + local[i][0] * c - local[i][1] * s, position.y + local[i][0] * s + local[i][1] * c);
    for (int i = 0; i < 4; ++i)
        queueLine(corners[i], corners[(i + 1) % 4], color, 1.0f);
}
void gfxDeveloperMode::draw() {}
void gfxDeveloperMode::update() {}

void gfxDeveloperMode::setEnabled(bool enabled)
{
    m_enabled = enabled;
    s_developerEnabled = enabled;
}

void gfxDeveloperMode::scrollUp()
{
    // The lower limit falls as the log grows: 20 entries let the scroll go down to -15. The cast
    // keeps the subtraction signed; unsigned, it would wrap round once the log held more than 5
    // entries.
    if (m_scroll > 5 - static_cast<int>(m_log.size()))
        --m_scroll;
}

void gfxDeveloperMode::scrollDown()
{
    if (m_scroll < 5)
        ++m_scroll;
}

void gfxDeveloperMode::toggleChannel(uint32_t index)
{
    // An index of 5 or more is ignored, which keeps the access inside the channels.
    if (index < 5)
        m_channels[index] = !m_channels[index];
}

void gfxDeveloperMode::clearLog()
{
    m_log.clear();
    // The old scroll may lie below the limit an empty log allows, so it goes back to 0 with the
    // entries.
    m_scroll = 0;
}

void gfxDeveloperMode::loadTowerRange()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources)
        return;
    Engine::iXML* document = resources->getXML("game/towerinfo.xml");
    Engine::iXML* range = nullptr;
    // The sprite is replaced only when the document and its "range" child are both found;
    // otherwise the earlier one stays.
    if (document && document->getChild("range", range) && range)
        m_towerRange = std::make_unique<gfxSprite>(range, nullptr);
}
