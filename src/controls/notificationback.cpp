// The stretchable banner background of the notifications.
#include "controls/notificationback.h"

#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

// Draws a banner background of variable width from three sprites. The constructor loads whichever
// parts the layout has, setWidth turns a width into a count of middle tiles, and draw lays the
// caps and tiles from left to right. Both do nothing useful until the set is complete.
cNotificationBack::cNotificationBack(int id, Engine::iXML* node, const char* childName) : guiObject(id)
{
    Engine::iXML* child = nullptr;
    if (!node || !childName || !node->getChild(childName, child))
        return;
    wstringToFloatWithin(m_depth, child->getAttribute("deep"), -readRanges::kMostDepth, readRanges::kMostDepth);
    Engine::iXML* element = nullptr;
    // The element is fetched only to learn that it exists; the sprite finds it again by name.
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
    // The width test also protects the division in setWidth.
    return m_left && m_middle && m_right && m_middle->getDrawnWidth() > 0;
}

void cNotificationBack::setWidth(int width)
{
    if (!isComplete())
    {
        m_middleCount = 0;
        return;
    }
    // A banner wider than any screen is a damaged layout: its tiles are bounded, and so are
    // the caps, which a damaged rect may make as wide (or as negative) as the int range.
    const int clamped = std::clamp(width, 0, kMostWidth);
    // Each cap is clamped before the sum, so the addition cannot overflow.
    const int caps = std::clamp(m_right->getDrawnWidth(), 0, kMostWidth) + std::clamp(m_left->getDrawnWidth(), 0, kMostWidth);
    const float inner = static_cast<float>(clamped - caps);
    // Rounded up to leave no gap: width 400 with caps of 30 and tiles of 50 gives 340 / 50 = 6.8,
    // so 7 tiles and a drawn width of 410. Caps wider than the banner give a negative number,
    // which becomes 0.
    m_middleCount = std::max(0, Engine::truncateToInt(std::ceil(inner / static_cast<float>(m_middle->getDrawnWidth()))));
}

void cNotificationBack::draw()
{
    if (!isComplete())
        return;
    float x = m_position.x + m_offset.x;
    const float y = m_position.y + m_offset.y;
    m_left->renderAt(x, y);
    // Steps by the drawn width, the same measure setWidth counts with.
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
