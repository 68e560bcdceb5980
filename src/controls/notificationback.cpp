// The stretchable banner background of the notifications.
#include "controls/notificationback.h"

#include "convert.h"
#include "gfx/gfxsprite.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int kMaxWidth = 8192;
}

cNotificationBack::cNotificationBack(int id, Engine::iXML* node, const char* childName) : guiObject(id)
{
    Engine::iXML* child = nullptr;
    if (!node || !childName || !node->getChild(childName, child))
        return;
    wstringToFloat(m_depth, child->getAttribute("deep"));
    Engine::iXML* element = nullptr;
    if (child->getChild("left", element))
        m_left = new gfxSprite(child, "left");
    if (child->getChild("middle", element))
        m_middle = new gfxSprite(child, "middle");
    if (child->getChild("right", element))
        m_right = new gfxSprite(child, "right");
}

cNotificationBack::~cNotificationBack()
{
    delete m_left;
    delete m_middle;
    delete m_right;
}

bool cNotificationBack::isComplete() const
{
    return m_left && m_middle && m_right && m_middle->getDrawnWidth() > 0;
}

void cNotificationBack::setWidth(int width)
{
    if (!isComplete())
    {
        m_middleCount = 0;
        return;
    }
    // A banner wider than any screen is a damaged layout: its tiles are bounded.
    const int clamped = std::clamp(width, 0, kMaxWidth);
    const float inner = static_cast<float>(clamped - m_right->getDrawnWidth() - m_left->getDrawnWidth());
    m_middleCount = std::max(0, static_cast<int32_t>(std::ceil(inner / static_cast<float>(m_middle->getDrawnWidth()))));
}

void cNotificationBack::draw()
{
    if (!isComplete())
        return;
    float x = m_position.x + m_offset.x;
    const float y = m_position.y + m_offset.y;
    m_left->renderAt(x, y);
    x += static_cast<float>(m_left->getDrawnWidth());
    for (int i = 0; i < m_middleCount; ++i)
    {
        m_middle->renderAt(x, y);
        x += static_cast<float>(m_middle->getDrawnWidth());
    }
    m_right->renderAt(x, y);
}

void cNotificationBack::reload()
{
    for (gfxSprite* sprite : {m_left, m_middle, m_right})
        if (sprite)
            sprite->reload();
}
