// A counting number that can be clicked: the battle's money counter, and the base of its lives
// counter. A press and release over it calls its click listeners.
#pragma once

#include "game/animatedtext.h"

#include <vector>

class cGameMoneyHealthsInfo : public cAnimatedText
{
public:
    // A function called with the counter when it is clicked.
    using ClickListener = void (*)(cGameMoneyHealthsInfo* counter);

    cGameMoneyHealthsInfo(int id, Engine::iXML* node);
    cGameMoneyHealthsInfo(int id, Engine::iXML* node, const char* childName);
    ~cGameMoneyHealthsInfo() override;

    // True inside the shown text's box: its left edge at the font's position (plus the origin),
    // its bottom edge there too; left and top edges inside, right and bottom outside.
    bool isInside(const Engine::cVector2& point) override;
    // A release after a press while hovered completes a click: the listeners run in the order
    // they were added and the answer is true. False otherwise, and always when not hovered.
    bool setPressed(bool down) override;
    void setMouseOver(bool over) override;

    // Adds a listener unless it is null or listed already.
    void addClickListener(ClickListener listener);
    // Removes a listed listener.
    void removeClickListener(ClickListener listener);

    bool isPressed() const { return m_pressed; }

private:
    bool m_pressed = false;
    std::vector<ClickListener> m_clickListeners;
};
