// The base of every widget: identity, visibility, enabled and hover flags, colour, the origin
// handed down by the parent and the drawing depth, with the 28 operations through which managers
// and containers drive a widget. Also the action-listener type of buttons.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <string>

class guiButton;

// A function a button calls with itself when one of its actions fires; a listener is identified
// by its function and carries one pointer-sized data value per action type.
using guiActionListener = void (*)(guiButton* widget);

class guiObject
{
public:
    // Visible, enabled, not hovered, white, origin (0, 0), depth 0 (automatic).
    explicit guiObject(int id);
    virtual ~guiObject();

    guiObject(const guiObject&) = delete;
    guiObject& operator=(const guiObject&) = delete;

    // Queues the widget's sprites and texts.
    virtual void draw() = 0;
    // Advances by dt seconds; leaf widgets return their id, containers the id clicked this frame.
    virtual int update(float dt);
    // The owning screen or container became active.
    virtual void activate();
    // The owning screen or container became inactive.
    virtual void deactivate();
    // Drops transient pointer state.
    virtual void reset();
    // False while an animation of the widget is still running.
    virtual bool isFinished();
    // True when the point hits the widget; a plain widget never takes the pointer.
    virtual bool isInside(const Engine::cVector2& point);
    // Pointer 0 went down or up over the widget; true when a click completed on it.
    virtual bool setPressed(bool down);
    // The pointer entered or left the widget.
    virtual void setMouseOver(bool over);
    // Lets go of a press under way without a click: its release completes nothing. A list calls
    // it on its items once a press has turned into a scroll.
    virtual void cancelPress();
    // The pointer moved while down over the widget.
    virtual void onMouseMove(const Engine::cVector2& point);
    // Stores the colour multiplied into the widget's sprites.
    virtual void setColor(uint32_t argb);
    // The origin given by the parent.
    virtual const Engine::cVector2& getOffset();
    // Stores the origin given by the parent (the screen position of its top-left corner).
    virtual void setOffset(const Engine::cVector2& offset);
    // The widget's own position.
    virtual const Engine::cVector2& getPosition() = 0;
    // Moves the widget.
    virtual void setPosition(const Engine::cVector2& position) = 0;
    // The anchor kind 0 to 8.
    virtual int getAnchor();
    // Sets the anchor kind.
    virtual void setAnchor(int anchor);
    // Whether a container places the widget inside its own box.
    virtual bool isAnchorRelativeParent();
    // Sets that flag.
    virtual void setAnchorRelativeParent(bool relative);
    // Registers a listener with its data for an action type; the base ignores it.
    virtual void addActionListener(const std::string& type, guiActionListener listener, intptr_t data);
    // Removes a listener of an action type; the base ignores it.
    virtual void removeActionListener(const std::string& type, guiActionListener listener);
    // The data registered with a listener for an action type; 0 in the base.
    virtual intptr_t getData(const std::string& type, guiActionListener listener);
    virtual bool isEnabled();
    virtual bool isVisible();
    virtual void setVisible(bool visible);
    virtual void setEnabled(bool enabled);
    // Re-creates the device objects of the widget's sprites after a resource reload.
    virtual void reload() = 0;

    int getId() const { return m_id; }
    float getDepth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }
    bool isMouseOver() const { return m_mouseOver; }
    uint32_t getColor() const { return m_color; }

protected:
    friend class guiManager;

    int32_t m_id;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_mouseOver = false;
    uint32_t m_color = 0xFFFFFFFFu;
    Engine::cVector2 m_offset;
    float m_depth = 0.0f;
};
