// The list item wrapper: a fixed hit box around a widget it forwards to.
#include "ui/guilistitem.h"

#include "gui/xmlpoint.h"
#include "rect.h"

// Stands in for one widget in a list: drawing, updates and placement pass through to the wrapped
// widget when there is one, while hit tests use the wrapper's own offset, position and size. The
// setters keep both copies of the placement in step, so moving the wrapped widget directly would
// leave the hit box behind. A null widget is accepted and gives id 0.
guiListItem::guiListItem(guiObject* item, const Engine::cVector2& size) : guiObject(item ? item->getId() : 0), m_item(item), m_size(size) {}

guiListItem::~guiListItem() = default;

void guiListItem::draw()
{
    if (m_item)
        m_item->draw();
}

int guiListItem::update(float dt)
{
    return m_item ? m_item->update(dt) : m_id;
}

void guiListItem::activate()
{
    if (m_item)
        m_item->activate();
}

void guiListItem::deactivate()
{
    if (m_item)
        m_item->deactivate();
}

void guiListItem::reset()
{
    if (m_item)
        m_item->reset();
}

bool guiListItem::isFinished()
{
    return !m_item || m_item->isFinished();
}

// The wrapped widget's own shape is not asked. With offset (10, 0), position (20, 5) and size
// (100, 40) the box starts at (30, 5) and is 100 wide and 40 high.
bool guiListItem::isInside(const Engine::cVector2& point)
{
    const Engine::cVector2 corner = m_offset + m_position;
    const Engine::cRect box = Engine::cRect::fromPositionSize({clipCoordinate(corner.x), clipCoordinate(corner.y)},
                                                              clipCoordinate(m_size.x), clipCoordinate(m_size.y));
    return box.contains(point);
}

// The press is not passed on to the wrapped widget.
bool guiListItem::setPressed(bool)
{
    return true;
}

void guiListItem::setMouseOver(bool over)
{
    m_mouseOver = over;
    if (m_item)
        m_item->setMouseOver(over);
}

void guiListItem::onMouseMove(const Engine::cVector2& point)
{
    if (m_item)
        m_item->onMouseMove(point);
}

void guiListItem::setColor(uint32_t argb)
{
    m_color = argb;
    if (m_item)
        m_item->setColor(argb);
}

void guiListItem::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
    if (m_item)
        m_item->setOffset(offset);
}

void guiListItem::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    if (m_item)
        m_item->setPosition(position);
}
