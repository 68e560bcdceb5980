// Anchoring and flips shared by every drawable object.
#include "gfx/gfxobject.h"

#include "gfx/gfxrenderer.h"

void gfxObject::setFlip(bool flipV, bool flipH)
{
    m_flipV = flipV;
    m_flipH = flipH;
}

void gfxObject::getFlip(bool& flipV, bool& flipH)
{
    flipV = m_flipV;
    flipH = m_flipH;
}

// This goes through the virtual applyAnchor, so a subclass that overrides that one changes points
// as well.
void gfxObject::applyAnchorToPoint(Engine::cVector2& point)
{
    applyAnchor(point.x, point.y);
}

void gfxObject::applyAnchor(float& x, float& y)
{
    anchorToScreenSize(m_anchor, x, y);
}

// The far-edge kinds measure inward from the right or bottom: on a screen 800 wide, kind 1 turns x
// = 10 into 790. The centre kinds add to the middle instead. Kind 0 falls to the default and keeps
// the point.
void gfxObject::anchorToScreenSize(uint32_t kind, float& x, float& y)
{
    const int w = gfxRenderer::getScreenWidth();
    const int h = gfxRenderer::getScreenHeight();
    // Halved as integers before the cast, so an odd width gives a whole number: 801 gives 400.
    const float halfW = static_cast<float>(w / 2);
    const float halfH = static_cast<float>(h / 2);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    switch (kind)
    {
    case 1: x = fw - x; break;
    case 2: x = fw - x; y = fh - y; break;
    case 3: y = fh - y; break;
    case 4: x = halfW + x; y = halfH + y; break;
    case 5: x = halfW + x; break;
    case 6: x = fw - x; y = halfH + y; break;
    case 7: x = halfW + x; y = fh - y; break;
    case 8: y = halfH + y; break;
    default: break;
    }
}
