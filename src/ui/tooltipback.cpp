// The hint bubble's variants, placement and drawing.
#include "ui/tooltipback.h"

#include "boundedconvert.h"
#include "convert.h"
#include "gui/xmlpoint.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "rect.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Places and draws a hint bubble made of a left cap, repeated middle cells, a right cap, an
    // arrow and a text. Loading fills up to four variants from XML; showAt or showBeside then sets
    // the flags, and these select the variant that every later step works on. The expected order
    // is placement, setText, fit, then draw, because text and layout reach only the active
    // variant. Position, width, cell count and arrow offset are shared by these steps, and getBox
    // and draw must derive the same extent from them.
    constexpr float kPi = 3.1415927f;
    constexpr float kMaxWidth = 8192.0f;
    // Room between the text and the bubble's ends.
    constexpr float kTextPadding = 8.0f;

    // The comparisons are strict, so boxes that merely touch do not overlap. That lets fit park a
    // bubble exactly against the edge of a box to keep clear.
    bool overlaps(const Engine::cRect& a, const Engine::cRect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    // The sprite's drawn box with its hotspot at the point.
    Engine::cRect spriteBox(gfxSprite& sprite, float x, float y)
    {
        const float left = x - static_cast<float>(sprite.getHotspot().x);
        const float top = y - static_cast<float>(sprite.getHotspot().y);
        return Engine::cRect(left, top, left + static_cast<float>(sprite.getDrawnWidth()), top + static_cast<float>(sprite.getDrawnHeight()));
    }

    // How far [low, high] must move to lie inside [0, limit]; a span longer than the limit keeps
    // its start at 0.
    float intoRange(float low, float high, float limit)
    {
        // With a limit of 800, a span from -12 to 100 moves by 12, one from 780 to 830 by -30, and
        // one from 50 to 900 by -50, because it is too long and is aligned to the start.
        if (low < 0.0f || high - low > limit)
            return -low;
        return high > limit ? limit - high : 0.0f;
    }

    // Frees the old object before taking over the new one, so held must own its pointer or be
    // null. Clearing needs a typed null, since T cannot be deduced from a bare nullptr.
    template <class T>
    void replace(T*& held, T* made)
    {
        delete held;
        held = made;
    }
}

bool sToolTipOrientation::isComplete() const
{
    return left && middle && right && arrow && text && middle->getDrawnWidth() > 0;
}

// The struct has no destructor, so its owner has to call this; the pointers end up null and a
// second call does nothing.
void sToolTipOrientation::clear()
{
    replace(left, static_cast<gfxSprite*>(nullptr));
    replace(middle, static_cast<gfxSprite*>(nullptr));
    replace(right, static_cast<gfxSprite*>(nullptr));
    replace(arrow, static_cast<gfxSprite*>(nullptr));
    replace(text, static_cast<gfxFont*>(nullptr));
}

cToolTipBack::cToolTipBack(int id, Engine::iXML* node) : guiObject(id)
{
    if (!node)
        return;
    wstringToFloatWithin(m_depth, node->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    load(node);
}

cToolTipBack::cToolTipBack(int id, Engine::iXML* node, const char* childName) : guiObject(id)
{
    Engine::iXML* child = nullptr;
    if (!node || !childName || !node->getChild(childName, child))
        return;
    wstringToFloatWithin(m_depth, child->getAttribute("deep"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
    load(child);
}

cToolTipBack::~cToolTipBack()
{
    for (sToolTipOrientation* variant : {&m_up, &m_down, &m_left, &m_right})
        variant->clear();
}

// The node must not be null; both constructors check that first. A variant whose section is
// missing keeps its null pointers and therefore never draws. Loading again frees the earlier
// sprites and fonts through replace.
void cToolTipBack::load(Engine::iXML* node)
{
    const std::pair<const char*, sToolTipOrientation*> sections[] = {
        {"background_up", &m_up}, {"background_dn", &m_down}, {"background_ri", &m_right}, {"background_le", &m_left}};
    for (const auto& [name, variant] : sections)
    {
        Engine::iXML* child = nullptr;
        if (!node->getChild(name, child))
            continue;
        wstringToFloatWithin(variant->arrowDelta, child->getAttribute("arrow_delta"), -kMaxLayoutCoordinate, kMaxLayoutCoordinate);
        replace(variant->left, new gfxSprite(child, "left"));
        replace(variant->middle, new gfxSprite(child, "middle"));
        replace(variant->right, new gfxSprite(child, "right"));
        replace(variant->arrow, new gfxSprite(child, "arrow"));
        replace(variant->text, new gfxFont(child, "text"));
    }
}

// Up and down are tested first because showAt also sets a side flag: kUp with kLeft is 5 and must
// still select m_up. The side variants are chosen only when neither vertical flag is set, and no
// flag at all means the bubble has not been placed.
sToolTipOrientation* cToolTipBack::activeVariant()
{
    if (m_flags & kUp)
        return &m_up;
    if (m_flags & kDown)
        return &m_down;
    if (m_flags & kRight)
        return &m_right;
    if (m_flags & kLeft)
        return &m_left;
    return nullptr;
}

// The text goes to the active variant's font only. Before placement it is dropped, and after a
// placement that switches variants it has to be set again.
void cToolTipBack::setText(const std::wstring& text)
{
    sToolTipOrientation* variant = activeVariant();
    if (variant && variant->text)
        variant->text->setText(text);
}

void cToolTipBack::layout(float width)
{
    m_width = width;
    sToolTipOrientation* variant = activeVariant();
    if (!variant || !variant->middle || variant->middle->getDrawnWidth() <= 0)
        return;
    // The width is rounded up to whole cells: 100 with cells of 16 gives 7 cells and a width of
    // 112. A width of zero or less gives no cells.
    const float cell = static_cast<float>(variant->middle->getDrawnWidth());
    // A bubble wider than any screen is a damaged layout: its cells are bounded.
    m_cellCount = Engine::truncateToInt(std::ceil((width > 0.0f ? std::min(width, kMaxWidth) : 0.0f) / cell));
    // Every layout resets the arrow to the variant's own offset, so a caller that has already
    // moved the arrow must save and restore it, as fit does.
    m_arrowOffset = variant->arrowDelta;
    m_width = cell * static_cast<float>(m_cellCount);
    if (variant->text)
        variant->text->setSize(Engine::cVector2(m_width, variant->text->getSize().y));
}

void cToolTipBack::showAt(const Engine::cVector2& point, float width)
{
    m_position = Engine::cVector2(std::trunc(point.x), std::trunc(point.y));
    // The vertical flag has to be set before layout, which reads the active variant's cell width
    // and arrow offset. A point exactly on the middle line counts as the lower half.
    m_flags = m_position.y < static_cast<float>(gfxRenderer::getScreenHeight()) * 0.5f ? kUp : kDown;
    layout(width);
    if (m_position.x < static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f)
    {
        // The arrow is drawn at x plus the offset, so moving the start back by the offset puts it
        // on the point.
        m_flags |= kLeft;
        m_position.x -= m_arrowOffset;
    }
    else
    {
        // Here the offset counts from the right end. With width 112, offset 20 and a point at 600,
        // x becomes 600 - 92 = 508, and the arrow at 508 + 92 is back on 600.
        m_flags |= kRight;
        m_position.x -= m_width - m_arrowOffset;
    }
}

void cToolTipBack::showBeside(const Engine::cVector2& point, float width)
{
    m_position = Engine::cVector2(std::trunc(point.x), std::trunc(point.y));
    // The flag names the half of the screen that holds the point, so a kLeft bubble extends to the
    // right of it. The position stays at the point; getBox and draw subtract the width for kRight.
    m_flags = point.x < static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f ? kLeft : kRight;
    layout(width);
}

Engine::cRect cToolTipBack::getBox()
{
    sToolTipOrientation* variant = activeVariant();
    if (!variant || !variant->isComplete())
        return Engine::cRect();
    // Must match the start used in draw, otherwise fit would move the bubble by a box that differs
    // from what is drawn.
    const float from = isBeside() && (m_flags & kRight) ? m_position.x - m_width : m_position.x;
    const Engine::cRect left = spriteBox(*variant->left, from, m_position.y);
    const Engine::cRect right = spriteBox(*variant->right, from + m_width, m_position.y);
    const Engine::cRect middle = spriteBox(*variant->middle, from, m_position.y);
    return Engine::cRect(std::min(left.left, middle.left), std::min({left.top, middle.top, right.top}), std::max(right.right, middle.left + m_width),
                         std::max({left.bottom, middle.bottom, right.bottom}));
}

// A move of dx is taken back from the arrow's distance. A left variant of width 112 with its arrow
// at 20, moved by -30, gets 50, so the arrow stays on the same screen x. Once the clamp applies,
// the arrow stops at the bubble's end and leaves the point.
void cToolTipBack::shift(float dx, float dy)
{
    m_position.x += dx;
    m_position.y += dy;
    if (isBeside())
        return;
    // The arrow is drawn at x + a (a = W - offset for the right variant): it keeps its place, but
    // never leaves the cells.
    float along = (m_flags & kRight) ? m_width - m_arrowOffset : m_arrowOffset;
    along = std::clamp(along - dx, 0.0f, m_width);
    m_arrowOffset = (m_flags & kRight) ? m_width - along : along;
}

void cToolTipBack::fit(const std::vector<Engine::cRect>& keepClear)
{
    sToolTipOrientation* variant = activeVariant();
    if (!variant || !variant->isComplete())
        return;
    // The text decides the least width; a right variant grows away from its point.
    const float needed = variant->text->getLineWidth(variant->text->getText(), false) + 2.0f * kTextPadding;
    if (needed > m_width)
    {
        // Layout resets the arrow offset, hence the saved copy. Widening 112 to 144 moves a right
        // variant's x from 508 to 476, and the arrow at 476 + 124 still lies on 600. A bubble
        // beside its point needs no correction, as its position is not its left end.
        const float before = m_width;
        const float along = m_arrowOffset;
        layout(needed);
        m_arrowOffset = along;
        if (!isBeside() && (m_flags & kRight))
            m_position.x -= m_width - before;
    }
    // Off the boxes to keep clear: above or below the point, the bubble moves along its arrow;
    // beside it, along the screen's height.
    for (const Engine::cRect& clear : keepClear)
    {
        // Taken afresh for each box, since an earlier shift has already moved the bubble.
        const Engine::cRect box = getBox();
        if (box.empty || !overlaps(box, clear))
            continue;
        if (m_flags & kUp)
            shift(0.0f, clear.bottom - box.top);
        else if (m_flags & kDown)
            shift(0.0f, clear.top - box.bottom);
        else
            shift(0.0f, clear.bottom - box.top);
    }
    // The screen comes last, so staying on it takes precedence over the boxes to keep clear.
    const Engine::cRect box = getBox();
    if (box.empty)
        return;
    shift(intoRange(box.left, box.right, static_cast<float>(gfxRenderer::getScreenWidth())),
          intoRange(box.top, box.bottom, static_cast<float>(gfxRenderer::getScreenHeight())));
}

void cToolTipBack::draw()
{
    sToolTipOrientation* variant = activeVariant();
    if (!variant || !variant->isComplete())
        return;
    const float x = m_position.x;
    const float y = m_position.y;
    const float w = m_width;
    const float cell = static_cast<float>(variant->middle->getDrawnWidth());
    const float a = (m_flags & kRight) ? w - m_arrowOffset : m_arrowOffset;
    const Engine::cVector2& textAt = variant->text->getPosition();
    // The right variant lies left of its point.
    const bool beside = !(m_flags & (kUp | kDown));
    const float from = beside && (m_flags & kRight) ? x - w : x;
    variant->left->renderAt(from, y);
    // Seven cells of 16 start at 0 to 96 from the left end, and the right cap follows at 112,
    // which is m_width.
    for (int k = 0; k < m_cellCount; ++k)
        variant->middle->renderAt(from + static_cast<float>(k) * cell, y);
    variant->right->renderAt(from + w, y);
    if (!beside)
    {
        variant->arrow->renderAt(x + a, y);
        variant->text->renderAt(Engine::cVector2(x + textAt.x, y + textAt.y));
        return;
    }
    // Beside the point the arrow gets a quarter turn, opposite for the two sides, and takes its
    // height from the text. For kRight, x + a - w comes to x minus the offset, the mirror image of
    // the left variant.
    if (m_flags & kLeft)
        variant->arrow->renderTransformed(x + a, y + textAt.y, kPi / 2.0f, 1.0f, 0.0f);
    else
        variant->arrow->renderTransformed(x + a - w, y + textAt.y, -kPi / 2.0f, 1.0f, 0.0f);
    variant->text->renderAt(Engine::cVector2(from + textAt.x, y + textAt.y));
}

void cToolTipBack::reload()
{
    for (sToolTipOrientation* variant : {&m_up, &m_down, &m_left, &m_right})
    {
        // Sprites and font are null for a variant whose section was absent at load.
        for (gfxSprite* sprite : {variant->left, variant->middle, variant->right, variant->arrow})
            if (sprite)
                sprite->reload();
        if (variant->text)
            variant->text->reload();
    }
}
