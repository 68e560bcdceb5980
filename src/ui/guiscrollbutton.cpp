// The list's arrow button: repeats its scroll step while held.
#include "ui/guiscrollbutton.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "ui/guilist.h"
#include "ui/guislider.h"
#include "xml/xml.h"

// Repeats a scroll step while the button is held and has a target list and slider. Each step moves
// the slider first and then has the list place its items.
guiScrollButton::guiScrollButton(int id, Engine::iXML* node) : guiButtonEx(id, node)
{
    if (!node)
        return;
    wstringToFloatWithin(m_shift, node->getAttribute("shift"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    wstringToFloatWithin(m_delay, node->getAttribute("time"), 0.0f, kMaxLayoutSeconds);
    wstringToFloatWithin(m_interval, node->getAttribute("time2"), 0.0f, kMaxLayoutSeconds);
}

int guiScrollButton::update(float dt)
{
    const int result = guiButton::update(dt);
    if (m_list && m_slider && m_pressed)
    {
        m_timer += dt;
        // With a delay of 0.5 and an interval of 0.1 the first repeat comes once the timer passes
        // 0.6.
        if (m_timer > m_delay && m_timer - m_delay > m_interval)
        {
            // Back to the delay, not to zero, so later repeats wait only for the interval; a long
            // frame still gives one step.
            m_timer = m_delay;
            m_slider->setValue(m_slider->getValue() + m_shift);
            m_list->updateScroll();
        }
    }
    else
        m_timer = 0.0f;
    return result;
}

void guiScrollButton::setMouseOver(bool over)
{
    guiButtonEx::setMouseOver(over);
    // Dropping the target also makes the next update clear the timer, so a new press waits the
    // full delay again.
    if (!over)
        setTarget(nullptr, nullptr);
}

void guiScrollButton::setTarget(guiList* list, guiSlider* slider)
{
    m_list = list;
    m_slider = slider;
}
