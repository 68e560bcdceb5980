// Text layout of a bitmap font: measuring lines and heights, and drawing lines aligned in the
// box with wrapping at spaces and an ellipsis on the last line that fits.
#include "gfx/gfxfont.h"

#include "gfx/gfxrenderer.h"
#include "resource/texture.h"

#include <cmath>

namespace
{
    constexpr wchar_t kLineFeed = 10;
    constexpr wchar_t kSpace = 32;
    constexpr wchar_t kNoBreakSpace = 160;
    const std::wstring kEllipsis = L"...";

    // A no-break space counts as a space here: it advances by m_spaceWidth and is not looked up in
    // the glyph table.
    bool isSpace(wchar_t ch) { return ch == kSpace || ch == kNoBreakSpace; }
}

// Sums scaled advances up to the first line feed, the first space when oneWord is set, or the wrap
// point. Characters without a glyph add nothing. With wrap, a space measures the word after it
// through a oneWord call, which stops at the next space and so recurses no deeper.
float gfxFont::measureLine(std::wstring_view text, bool oneWord, bool wrap) const
{
    const float s = m_multiplier;
    float width = 0.0f;
    for (size_t i = 0; i < text.size() && text[i] != kLineFeed; ++i)
    {
        const wchar_t ch = text[i];
        if (isSpace(ch))
        {
            if (oneWord)
                break;
            // The line wraps at this space when the next word would reach the box's edge.
            if (wrap && m_multiline && measureLine(text.substr(i + 1), true, wrap) + width >= m_size.x)
                break;
            // The space that wraps a line adds no width. In a box 100 wide, 60 used and a next
            // word of 40 already wrap, since the sum reaches the edge.
            width += (m_interSymbol + m_spaceWidth) * s;
        }
        else if (const sFontGlyph* glyph = findGlyph(ch))
            width += (glyph->m_width + m_interSymbol) * s;
    }
    return width;
}

float gfxFont::getLineWidth(const std::wstring& text, bool oneWord)
{
    return measureLine(text, oneWord, true);
}

float gfxFont::measureHeight(std::wstring_view text, bool spacesBreak) const
{
    const float s = m_multiplier;
    // Empty text has no lines and height 0; a line feed at the very end still adds a line.
    int lines = text.empty() ? 0 : 1;
    float lineWidth = 0.0f;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t ch = text[i];
        if (ch == kLineFeed)
        {
            ++lines;
            lineWidth = 0.0f;
        }
        else if (isSpace(ch))
        {
            // This is the wrap test of measureLine, so lines are counted where that method ends
            // them.
            if (spacesBreak || (m_multiline && measureLine(text.substr(i + 1), true, true) + lineWidth >= m_size.x))
            {
                ++lines;
                lineWidth = 0.0f;
            }
            else
                lineWidth += (m_interSymbol + m_spaceWidth) * s;
        }
        else if (const sFontGlyph* glyph = findGlyph(ch))
            lineWidth += (glyph->m_width + m_interSymbol) * s;
    }
    const float gaps = static_cast<float>(std::max(lines - 1, 0));
    // Three lines of height 20 with a gap of 4 at scale 0.5 give (2 x 4 + 3 x 20) x 0.5 = 34.
    return (gaps * m_interLinear + static_cast<float>(lines) * m_lineHeight) * s;
}

float gfxFont::getTextHeight(const std::wstring& text, bool spacesBreak)
{
    return measureHeight(text, spacesBreak);
}

bool gfxFont::restOverflows(std::wstring_view rest, float used) const
{
    // More lines after this one are cut off by the box; otherwise only a line too long needs it.
    if (rest.find(kLineFeed) != std::wstring_view::npos)
        return true;
    // Wrapping is off because a break would end the measure early; with no line feed left, the
    // width covers the entire rest.
    return used + measureLine(rest, false, false) > m_size.x;
}

bool gfxFont::measureDrawnExtent(const Engine::cVector2& point, Engine::cRect& extent)
{
    Engine::cRect measured;
    // While this pointer is set, drawGlyph grows the local box and queues nothing. It must be null
    // again before returning, or later draws would write to a dead local.
    m_measuredExtent = &measured;
    draw(point, m_text);
    m_measuredExtent = nullptr;
    if (measured.empty)
        return false;
    extent = measured;
    return true;
}

void gfxFont::render()
{
    draw(m_position, m_text);
}

void gfxFont::renderAt(const Engine::cVector2& point)
{
    draw(point, m_text);
}

void gfxFont::drawText(const Engine::cVector2& point, const std::wstring& text)
{
    draw(point, text);
}

void gfxFont::drawGlyph(const sFontGlyph& glyph, float x, float y, float c, float n)
{
    const float pageWidth = m_texture ? static_cast<float>(m_texture->getTextureWidth()) : 0.0f;
    const float pageHeight = m_texture ? static_cast<float>(m_texture->getTextureHeight()) : 0.0f;
    const float w = (glyph.m_uB - glyph.m_uA) * pageWidth * m_multiplier;
    // The height keeps its sign: with m_vB below m_vA the last two corners lie at a smaller y than
    // the pen.
    const float h = (glyph.m_vB - glyph.m_vA) * pageHeight * m_multiplier;
    const float corners[4][4] = {
        {0.0f, 0.0f, glyph.m_uA, glyph.m_vA},
        {w, 0.0f, glyph.m_uB, glyph.m_vA},
        {0.0f, h, glyph.m_uA, glyph.m_vB},
        {w, h, glyph.m_uB, glyph.m_vB},
    };
    if (m_measuredExtent)
    {
        // The corners turn by the same formula as the queued vertices below, so the two must
        // change together for the extent to match the drawing.
        for (const auto& corner : corners)
            m_measuredExtent->include(m_angle != 0.0f ? x + corner[0] * c - corner[1] * n : x + corner[0],
                                      m_angle != 0.0f ? y + corner[0] * n + corner[1] * c : y + corner[1]);
        return;
    }
    sSpriteDrawState quad;
    for (int i = 0; i < 4; ++i)
    {
        const float tx = corners[i][0];
        const float ty = corners[i][1];
        Engine::sSpriteVertex& vertex = quad.m_vertices[i];
        vertex.m_x = m_angle != 0.0f ? x + tx * c - ty * n : x + tx;
        vertex.m_y = m_angle != 0.0f ? y + tx * n + ty * c : y + ty;
        vertex.m_color = m_color;
        vertex.m_u = corners[i][2];
        vertex.m_v = corners[i][3];
    }
    quad.m_texture = m_texture;
    quad.m_srcBlend = kDefaultSrcBlend;
    quad.m_dstBlend = kDefaultDstBlend;
    quad.m_useFilter = m_useFilter;
    gfxRenderer::getInstance()->addQuad(quad);
}

// Places the first line from the alignment, then walks the text once, moving the pen along the
// rotated baseline. The point is a copy, so anchoring and the box shift leave the caller's value
// alone.
void gfxFont::draw(Engine::cVector2 point, const std::wstring& text)
{
    const float s = m_multiplier;
    const float c = std::cos(m_angle);
    const float n = std::sin(m_angle);
    const float lineStep = (m_interLinear + m_lineHeight) * s;
    const float spaceAdvance = (m_interSymbol + m_spaceWidth) * s;
    float yOff = 0.0f;
    const float ellipsisWidth = measureLine(kEllipsis, false, true);

    // Own text is recognised by address, not content, and uses the sizes stored by the last
    // setText, setLiteralText or setMultiplier. Other text is measured on each call.
    const bool ownText = &text == &m_text;
    const float textWidth = ownText ? m_cachedWidth : measureLine(text, false, true);
    const float textHeight = ownText ? m_cachedHeight : measureHeight(text, false);

    if (m_anchor != 0 && !m_anchorRelativeParent)
        applyAnchorToPoint(point);
    if (!m_measuredExtent)
        gfxRenderer::getDeveloperMode()->drawRect(0, point, m_size.x, m_size.y, m_color, m_angle, false);
    if (m_size.x != 0.0f || m_size.y != 0.0f)
    {
        // With a box, the point is its corner, so the first pen moves one scaled line height along
        // the rotated vertical axis. Without one, the point is used as it stands.
        point.y += m_lineHeight * c * s;
        point.x -= m_lineHeight * n * s;
    }

    // Centring an unrotated single-line font ignores the box: a width of 80 starts at -40, around
    // the point. Otherwise a box of 200 gives 60, and right alignment 120.
    auto lineOffset = [&](float w) {
        if (m_align == 0)
            return m_angle == 0.0f && !m_multiline ? -w * 0.5f : (m_size.x - w) * 0.5f;
        if (m_align == 2)
            return m_size.x - w;
        return 0.0f;
    };
    // Turns the offset (d, yOff) around the point. It reads yOff by reference, so yOff has to be
    // updated before the call.
    auto lineOrigin = [&](float d) { return Engine::cVector2(point.x + d * c - yOff * n, point.y + d * n + yOff * c); };

    // Text of height 40 in a box of 100 starts at 30 when centred and 60 at the bottom. Centred
    // text taller than the box starts at 0.
    if (m_alignVertical == 0)
        yOff = m_size.y > textHeight ? (m_size.y - textHeight) * 0.5f : 0.0f;
    else if (m_alignVertical == 2)
        yOff = m_size.y - textHeight;
    Engine::cVector2 pen = lineOrigin(lineOffset(textWidth));
    if (text.empty())
        return;

    std::wstring_view rest = text;
    // Holds the number of the following line. With a step of 20 and a box height of 50, it is 3 on
    // the second line, and 60 > 50 makes that line the last.
    int lineNo = 2;
    bool ellipsisDone = false;
    auto lastVisibleLine = [&] { return static_cast<float>(lineNo) * lineStep > m_size.y && m_autoReduce; };

    while (!rest.empty())
    {
        const wchar_t ch = rest.front();
        rest.remove_prefix(1);

        if (lastVisibleLine() && !ellipsisDone)
        {
            // With a box of 100, dots 12 wide and a space of 10, the dots start once more than 78
            // and at most 88 is used.
            const float used = pen.x - point.x;
            const float room = used + ellipsisWidth;
            // Only where the text would overflow: a line that fits is drawn whole.
            if (room <= m_size.x && room + spaceAdvance > m_size.x && restOverflows(text.substr(text.size() - rest.size() - 1), used))
            {
                ellipsisDone = true;
                // The dots replace the current character and all after it, and go through this
                // same loop. From here rest is no longer a tail of text, so ellipsisDone must keep
                // the index arithmetic above from running again.
                rest = kEllipsis;
                continue;
            }
        }

        bool newLine = false;
        if (m_multiline && ch == kSpace)
        {
            const float w = measureLine(rest, true, true);
            if (w + (pen.x - point.x) >= m_size.x)
            {
                if (lastVisibleLine() && !ellipsisDone)
                {
                    ellipsisDone = true;
                    rest = kEllipsis;
                    continue;
                }
                newLine = true;
            }
            else
                pen += Engine::cVector2(spaceAdvance * c, spaceAdvance * n);
        }
        else if (ch == kLineFeed)
            newLine = true;
        else if (isSpace(ch))
            pen += Engine::cVector2(spaceAdvance * c, spaceAdvance * n);
        else if (const sFontGlyph* glyph = findGlyph(ch))
        {
            drawGlyph(*glyph, pen.x, pen.y, c, n);
            const float advance = (glyph->m_width + m_interSymbol) * s;
            pen += Engine::cVector2(advance * c, advance * n);
        }

        if (newLine)
        {
            // The offset moves down first because lineOrigin reads it; each new line is then
            // aligned by its own width.
            yOff += lineStep;
            ++lineNo;
            if (ellipsisDone)
                return;
            pen = lineOrigin(lineOffset(measureLine(rest, false, true)));
        }
    }
}
