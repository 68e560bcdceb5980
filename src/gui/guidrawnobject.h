// The base of widgets that show one object of the drawing layer (a sprite or a font): their
// position, anchor, anchor flag, colour and reload are that object's. Without the object a
// widget reads position (0, 0) and anchor 0, and ignores placement, colour and reload.
#pragma once

#include "gui/guiobject.h"

class gfxObject;

class guiDrawnObject : public guiObject
{
public:
    using guiObject::guiObject;

    // Stores the colour and gives it to the drawn object.
    void setColor(uint32_t argb) override;
    const Engine::cVector2& getPosition() override;
    void setPosition(const Engine::cVector2& position) override;
    int getAnchor() override;
    void setAnchor(int anchor) override;
    bool isAnchorRelativeParent() override;
    void setAnchorRelativeParent(bool relative) override;
    // Re-creates the drawn object's device objects.
    void reload() override;

protected:
    // The object the widget shows, or null.
    virtual gfxObject* getDrawn() const = 0;
};
