// Anchoring of points against a box or the logical screen.
#include "common/anchors.h"

#include "gfx/gfxrenderer.h"

void anchorToRect(int kind, const Engine::cVector2& centre, const int size[2], float& x, float& y)
{
    const float hw = static_cast<float>(size[0]) * 0.5f;
    const float hh = static_cast<float>(size[1]) * 0.5f;
    // The two axes are settled separately. With centre.x 100, width 40 and x 5, kind 0 gives 85,
    // kind 1 gives 115 and kind 4 gives 105.
    switch (kind)
    {
    case 0: case 3: case 8: x = centre.x - hw + x; break;
    case 1: case 2: case 6: x = centre.x + hw - x; break;
    case 4: case 5: case 7: x = centre.x + x; break;
    default: break;
    }
    switch (kind)
    {
    case 0: case 1: case 5: y = centre.y - hh + y; break;
    case 2: case 3: case 7: y = centre.y + hh - y; break;
    case 4: case 6: case 8: y = centre.y + y; break;
    default: break;
    }
    float cx = 0.0f;
    float cy = 0.0f;
    // Added after both switches, so an unknown kind is shifted too; callers must not add the
    // offset again.
    gfxRenderer::getInstance()->getCameraOffset(cx, cy);
    x += cx;
    y += cy;
}

void anchorToScreen(int kind, float& x, float& y)
{
    const int size[2] = {gfxRenderer::getScreenWidth(), gfxRenderer::getScreenHeight()};
    // Centring the box at half its size puts its left and top edges at 0.
    const Engine::cVector2 centre(static_cast<float>(size[0]) * 0.5f, static_cast<float>(size[1]) * 0.5f);
    anchorToRect(kind, centre, size, x, y);
}
