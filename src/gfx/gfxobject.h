// The root of everything the game's drawing layer puts on screen: anchor kind, flips and alpha,
// and the anchoring of a point against the logical screen.
#pragma once

#include "dxcolor.h"
#include "vector2.h"

#include <cstdint>

class gfxObject
{
public:
    gfxObject() = default;
    virtual ~gfxObject() = default;

    // The drawing position.
    virtual Engine::cVector2& getPosition() = 0;
    // Moves the drawing position.
    virtual void setPosition(const Engine::cVector2& position) = 0;
    // The filter flag of the drawn quads.
    virtual bool& getUseFilter() = 0;
    // Sets the filter flag.
    virtual void setUseFilter(bool useFilter) = 0;
    // The packed colour 0xAARRGGBB.
    virtual uint32_t& getColor() = 0;
    // Sets the packed colour (its alpha byte becomes the alpha).
    virtual void setColor(uint32_t argb) = 0;
    // The alpha, 0 to 1.
    virtual float getAlpha() { return m_alpha; }
    // Sets the alpha, 0 to 1.
    virtual void setAlpha(float alpha) = 0;
    // The anchor kind 0 to 8.
    virtual uint32_t& getAnchor() { return m_anchor; }
    // Sets the anchor kind.
    virtual void setAnchor(uint32_t anchor) { m_anchor = anchor; }
    // Whether a container places this object inside its own box.
    virtual bool& isAnchorRelativeParent() { return m_anchorRelativeParent; }
    // Sets that flag.
    virtual void setAnchorRelativeParent(bool relative) { m_anchorRelativeParent = relative; }
    // Stores both flips.
    virtual void setFlip(bool flipV, bool flipH);
    // Reads both flips.
    virtual void getFlip(bool& flipV, bool& flipH);
    // Anchors a point in place.
    virtual void applyAnchorToPoint(Engine::cVector2& point);
    // Anchors (x, y) in place against the logical screen; unknown kinds leave it.
    virtual void applyAnchor(float& x, float& y);
    // The same placement for an anchor kind that no object holds (halves are integer halves).
    static void anchorToScreenSize(uint32_t kind, float& x, float& y);
    // Re-creates device objects after a display reset.
    virtual void reload() = 0;

protected:
    uint32_t m_anchor = 0;
    bool m_anchorRelativeParent = false;
    bool m_flipV = false;
    bool m_flipH = false;
    float m_alpha = 1.0f;
};
