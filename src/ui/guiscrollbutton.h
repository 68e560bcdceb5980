// The arrow button of a list: an extended button that keeps scrolling its list while held, by
// "shift" every "time2" seconds once "time" seconds have passed.
#pragma once

#include "ui/guibuttonex.h"

class guiList;
class guiSlider;

class guiScrollButton : public guiButtonEx
{
public:
    // The extended button from the element, then "shift", "time" and "time2".
    guiScrollButton(int id, Engine::iXML* node);

    // The button's update, then the repeat while held with a list to scroll.
    int update(float dt) override;
    // Leaving the button stops the repeat until the next press.
    void setMouseOver(bool over) override;

    // The list (and its slider) scrolled while held; null stops the repeat.
    void setTarget(guiList* list, guiSlider* slider);
    guiList* getList() const { return m_list; }
    float getShift() const { return m_shift; }
    float getDelay() const { return m_delay; }
    float getInterval() const { return m_interval; }

private:
    guiList* m_list = nullptr;
    guiSlider* m_slider = nullptr;
    float m_shift = 0.0f;
    float m_delay = 0.0f;
    float m_interval = 0.0f;
    float m_timer = 0.0f;
};
