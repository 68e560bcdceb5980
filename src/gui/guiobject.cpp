// The default behaviour of the widget operations: a widget that draws but takes no pointer.
#include "gui/guiobject.h"

guiObject::guiObject(int id) : m_id(id) {}

guiObject::~guiObject() = default;

int guiObject::update(float)
{
    // guiManager::update ignores this value and learns of clicks from setPressed.
    return m_id;
}

void guiObject::activate() {}

void guiObject::deactivate() {}

void guiObject::reset() {}

bool guiObject::isFinished()
{
    return true;
}

bool guiObject::isInside(const Engine::cVector2&)
{
    // guiManager::update captures only children that report a hit, so the pointer passes this
    // widget and can reach one of lower depth.
    return false;
}

bool guiObject::setPressed(bool)
{
    return false;
}

void guiObject::setMouseOver(bool) {}

void guiObject::cancelPress() {}

void guiObject::onMouseMove(const Engine::cVector2&) {}

void guiObject::setColor(uint32_t argb)
{
    m_color = argb;
}

const Engine::cVector2& guiObject::getOffset()
{
    return m_offset;
}

void guiObject::setOffset(const Engine::cVector2& offset)
{
    m_offset = offset;
}

int guiObject::getAnchor()
{
    return 0;
}

void guiObject::setAnchor(int) {}

bool guiObject::isAnchorRelativeParent()
{
    return false;
}

void guiObject::setAnchorRelativeParent(bool) {}

void guiObject::addActionListener(const std::string&, guiActionListener, intptr_t) {}

void guiObject::removeActionListener(const std::string&, guiActionListener) {}

intptr_t guiObject::getData(const std::string&, guiActionListener)
{
    return 0;
}

bool guiObject::isEnabled()
{
    return m_enabled;
}

bool guiObject::isVisible()
{
    return m_visible;
}

void guiObject::setVisible(bool visible)
{
    // Only the flag changes here; guiManager::setObjectVisible also frees the pointer when the
    // child it hides was holding it.
    m_visible = visible;
}

void guiObject::setEnabled(bool enabled)
{
    // A disabled widget that is hit still captures and blocks the pointer in guiManager::update,
    // but gets no hover, move or press.
    m_enabled = enabled;
}
