// Clipping a container's later children to a box.
#include "ui/guiscissors.h"

#include "common/anchors.h"
#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gfx/gfxrenderer.h"
#include "mathutil.h"
#include "rect.h"
#include "xml/xml.h"

// Reads a clip box from the layout and, when drawn, makes it the renderer's clip rectangle for
// whatever is drawn next. The rectangle stays set after draw returns, so the widget's place among
// its siblings decides what is clipped.
cGuiScissors::cGuiScissors(int id, Engine::iXML* node) : guiObject(id)
{
    if (!node)
        return;
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    float pair[2] = {0.0f, 0.0f};
    wstringToFloat2Within(pair, node->getAttribute("position"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    m_position = Engine::cVector2(pair[0], pair[1]);
    // Cleared so that the position's numbers cannot carry over into the size.
    pair[0] = pair[1] = 0.0f;
    wstringToFloat2Within(pair, node->getAttribute("scissors_size"), 0.0f, kMaxLayoutCoordinate);
    m_size = Engine::cVector2(pair[0], pair[1]);
    wstringToUIntWithin(m_anchor, node->getAttribute("anchor"), 0u, static_cast<unsigned>(kMaxAnchor));
    wstringToBool(m_visible, node->getAttribute("visible"));
    wstringToBool(m_enabled, node->getAttribute("enable"));
}

void cGuiScissors::draw()
{
    if (!m_visible)
        return;
    gfxRenderer* renderer = gfxRenderer::getInstance();
    // Must come before the clip rectangle changes, or sprites already queued would be drawn under
    // the new one.
    renderer->flush();
    // Both sides must be zero to stop clipping; a size of (0, 50) still sets a box, one with no
    // width.
    if (m_size.x == 0.0f && m_size.y == 0.0f)
    {
        renderer->setClipRect(nullptr);
        return;
    }
    float x = m_position.x;
    float y = m_position.y;
    // The flag starts out true, so the layout's anchor has no effect until
    // setAnchorRelativeParent(false) is called.
    if (m_anchor != 0 && !m_anchorRelativeParent)
        anchorToScreen(static_cast<int>(m_anchor), x, y);
    // A layout's number beyond the int range gives the range's end (NaN 0): converting it would
    // be undefined.
    const Engine::sIntPoint2 corner{Engine::truncateToInt(m_offset.x + x), Engine::truncateToInt(m_offset.y + y)};
    // The corner is truncated after the sum: offset 10.6 and position 5.6 give 16, not 15.
    const Engine::cRect box = Engine::cRect::fromPositionSize(corner, Engine::truncateToInt(m_size.x), Engine::truncateToInt(m_size.y));
    renderer->setClipRect(&box);
}
