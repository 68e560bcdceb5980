// The radial progress bar: its element, the fan along the rim and its one draw call.
#include "controls/radialprogressbar.h"

#include "common/anchors.h"
#include "common/readranges.h"
#include "boundedconvert.h"
#include "convert.h"
#include "device/device.h"
#include "gfx/gfxlayouttexture.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr float kPi = 3.1415927f;
    // Position, diffuse colour and one texture coordinate set: the sprite vertex.
    constexpr uint32_t kSpriteVertexFormat = 322;
    constexpr uint32_t kMaxCorners = 1024;
}

cRadialProgressBar::cRadialProgressBar(int id, Engine::iXML* node) : guiObject(id), m_corners(8)
{
    if (node)
        load(node);
}

cRadialProgressBar::cRadialProgressBar(int id, Engine::iXML* node, const char* childName) : guiObject(id), m_corners(24)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        load(child);
}

cRadialProgressBar::~cRadialProgressBar()
{
    if (m_texture)
        m_texture->release();
}

void cRadialProgressBar::load(Engine::iXML* node)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources || !node)
        return;
    const std::string textureName = Engine::wideToUtf8(node->getAttribute("texture"));
    if (m_texture)
        m_texture->release();
    m_texture = textureName.empty() ? nullptr : gfxGetLayoutTexture(textureName, "Radial bar");
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -readRanges::kMostDepth, readRanges::kMostDepth);
    float position[2] = {m_position.x, m_position.y};
    wstringToFloat2Within(position, node->getAttribute("position"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    m_position = Engine::cVector2(position[0], position[1]);
    // A kind compared only for equality.
    wstringToIntWithin(m_anchor, node->getAttribute("anchor"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    wstringToBool(m_visible, node->getAttribute("visible"));
    wstringToBool(m_enabled, node->getAttribute("enable"));
    if (!node->getAttribute("rect").empty())
    {
        float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        wstringToFloat4Within(rect, node->getAttribute("rect"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
        m_rect = Engine::cRect(rect[0], rect[1], rect[2], rect[3]);
    }
    // The rectangle is x, y, width, height: the diameter is its width, wherever it sits.
    m_width = m_rect.right;
    if (!textureName.empty())
        resources->getTextureRect(textureName, m_rect);
    wstringToFloatWithin(m_angleOffset, node->getAttribute("angle_offset"), -readRanges::kMostDegrees, readRanges::kMostDegrees);
    wstringToBool(m_clockwise, node->getAttribute("clockwise"));
    wstringToBool(m_increase, node->getAttribute("increase"));
    // A finer rim than this is a damaged element: it would only cost time.
    wstringToUIntWithin(m_corners, node->getAttribute("corners"), 0, kMaxCorners);
    DXColor color(1.0f, 1.0f, 1.0f, 1.0f);
    wstringToColor(color, node->getAttribute("color"));
    m_color = color.getArgb();
    rebuild();
}

void cRadialProgressBar::setProgress(float value)
{
    float filled = m_increase ? value : 1.0f - value;
    if (filled > 1.0f)
        filled = 1.0f;
    if (filled < 0.0f)
        filled = 0.0f;
    m_progress = filled;
    rebuild();
}

void cRadialProgressBar::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    rebuild();
}

void cRadialProgressBar::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    rebuild();
}

void cRadialProgressBar::rebuild()
{
    m_vertices.clear();
    // A step count of 0 makes the step infinite: the rim keeps only its start and end.
    const float step = 2.0f * kPi / static_cast<float>(m_corners);
    const float radius = m_width * 0.5f;
    const float sweep = m_progress * 2.0f * kPi;
    const float start = m_clockwise ? m_angleOffset : m_angleOffset - sweep;
    const float end = m_clockwise ? m_angleOffset + sweep : m_angleOffset;

    Engine::cVector2 centre = m_position;
    if (m_anchor != 0 && !m_anchorRelativeParent)
        anchorToScreen(m_anchor, centre.x, centre.y);
    centre.x += m_offset.x;
    centre.y += m_offset.y;

    Engine::sSpriteVertex middle;
    middle.m_x = centre.x;
    middle.m_y = centre.y;
    middle.m_color = m_color;
    middle.m_u = 0.5f;
    middle.m_v = 0.5f;
    m_vertices.push_back(middle);

    // Angle 0 is the top of the circle; growing angles turn clockwise on screen.
    auto addRim = [&](float a) {
        const float dx = std::cos(a - kPi / 2.0f);
        const float dy = std::sin(a - kPi / 2.0f);
        Engine::sSpriteVertex v;
        v.m_x = centre.x + dx * radius;
        v.m_y = centre.y + dy * radius;
        v.m_color = m_color;
        v.m_u = (dx + 1.0f) * 0.5f;
        v.m_v = (dy + 1.0f) * 0.5f;
        m_vertices.push_back(v);
    };
    float a = start;
    addRim(a);
    while (static_cast<double>(end) - 0.001 > static_cast<double>(a))
    {
        const float next = a + step;
        // Far from zero a step can be below the angle's float resolution: the angle would stop
        // advancing and the rim never end. The sector then closes at once at its end.
        a = next > a && next < end ? next : end;
        addRim(a);
    }

    if (m_texture && m_texture->getTextureWidth() > 0 && m_texture->getTextureHeight() > 0)
    {
        const float w = static_cast<float>(m_texture->getTextureWidth());
        const float h = static_cast<float>(m_texture->getTextureHeight());
        // Sprite rectangles hold x, y, width, height.
        for (Engine::sSpriteVertex& v : m_vertices)
        {
            v.m_u = v.m_u * m_rect.right / w + m_rect.left / w;
            v.m_v = v.m_v * m_rect.bottom / h + m_rect.top / h;
            v.m_color = m_color;
        }
    }
}

void cRadialProgressBar::draw()
{
    if (!m_visible || m_vertices.size() <= 2 || !m_texture || !m_texture->getDeviceTexture())
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    renderer->flush();
    renderer->setTexture(m_texture->getDeviceTexture(), 0);
    renderer->setVertexFormat(kSpriteVertexFormat);
    renderer->drawPrimitives(static_cast<uint32_t>(Engine::ePrimitiveType::kTriangleFan), static_cast<uint32_t>(m_vertices.size() - 2),
                             sizeof(Engine::sSpriteVertex), m_vertices.data(), nullptr);
}
