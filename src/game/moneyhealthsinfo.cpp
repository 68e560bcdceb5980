// The clickable counting number: its hit box and its click.
#include "game/moneyhealthsinfo.h"

#include "common/utils.h"
#include "gfx/gfxfont.h"

#include <algorithm>

// Makes a counting number clickable. A hover flag set from outside gates the presses: a press over
// the number arms it, and the next release over it calls the listeners. The hit box is worked out
// anew at every test from the font's position and the text's size.
cGameMoneyHealthsInfo::cGameMoneyHealthsInfo(int id, Engine::iXML* node) : cAnimatedText(id, node) {}

cGameMoneyHealthsInfo::cGameMoneyHealthsInfo(int id, Engine::iXML* node, const char* childName) : cAnimatedText(id, node, childName) {}

cGameMoneyHealthsInfo::~cGameMoneyHealthsInfo() = default;

bool cGameMoneyHealthsInfo::isInside(const Engine::cVector2& point)
{
    if (!m_font)
        return false;
    const Engine::cVector2& position = m_font->getPosition();
    const Engine::cVector2& origin = getOffset();
    // In doubles: a layout's far position or size must not overflow the box's ints.
    const double left = truncToIntRange(position.x + origin.x);
    const double bottom = truncToIntRange(position.y + origin.y);
    const double height = truncToIntRange(m_font->getTextHeight(m_font->getText(), false));
    const double width = truncToIntRange(getTextWidth());
    // The box stands on the font's position: with bottom 100 and height 20 it takes y from 80 up
    // to, but not including, 100.
    const double top = bottom - height;
    return point.x >= left && point.x < left + width && point.y >= top && point.y < bottom;
}

bool cGameMoneyHealthsInfo::setPressed(bool down)
{
    if (!m_mouseOver)
        return false;
    if (!m_pressed || down)
    {
        m_pressed = down;
        return false;
    }
    // Cleared before the listeners run, so one that asks sees the click as finished.
    m_pressed = false;
    // A copy: a listener may remove itself.
    const std::vector<ClickListener> listeners = m_clickListeners;
    for (ClickListener listener : listeners)
        listener(this);
    return true;
}

void cGameMoneyHealthsInfo::setMouseOver(bool over)
{
    m_mouseOver = over;
}

void cGameMoneyHealthsInfo::addClickListener(ClickListener listener)
{
    // Listing a function once means one call per click and one removal to drop it.
    if (listener && std::find(m_clickListeners.begin(), m_clickListeners.end(), listener) == m_clickListeners.end())
        m_clickListeners.push_back(listener);
}

void cGameMoneyHealthsInfo::removeClickListener(ClickListener listener)
{
    m_clickListeners.erase(std::remove(m_clickListeners.begin(), m_clickListeners.end(), listener), m_clickListeners.end());
}
