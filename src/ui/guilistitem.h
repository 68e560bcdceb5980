// A wrapper that gives any widget a fixed hit box inside a list; everything else goes to the
// wrapped widget. Abstract: a derived class supplies the position read-back and the reload.
#pragma once

#include "gui/guiobject.h"

#include <memory>

class guiListItem : public guiObject
{
public:
    // Wraps the widget (owned from now on) with a hit box of that size; takes its id.
    guiListItem(guiObject* item, const Engine::cVector2& size);
    ~guiListItem() override;

    void draw() override;
    int update(float dt) override;
    void activate() override;
    void deactivate() override;
    void reset() override;
    bool isFinished() override;
    // True inside the box of the size at the origin plus the position, in whole units.
    bool isInside(const Engine::cVector2& point) override;
    // Always true.
    bool setPressed(bool down) override;
    void setMouseOver(bool over) override;
    void onMouseMove(const Engine::cVector2& point) override;
    void setColor(uint32_t argb) override;
    // Stored here and given to the wrapped widget.
    void setOffset(const Engine::cVector2& offset) override;
    void setPosition(const Engine::cVector2& position) override;

    guiObject* getItem() const { return m_item.get(); }
    const Engine::cVector2& getSize() const { return m_size; }

protected:
    std::unique_ptr<guiObject> m_item;
    Engine::cVector2 m_size;
    Engine::cVector2 m_position;
};
