// The statistics overlay: the frame's figures collected as debug text (frame rate, triangles,
// the frame logic's readings) and drawn over the finished frame with the engine's own bitmap
// font, the 16-pixel font of the default font data.
#include "graphics/graphics.h"

#include "graphics/drawfont.h"
#include "graphics/drawsources.h"
#include "graphics/framereadings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Engine
{
    namespace
    {
        // The default font data's small font: its glyph table and its page.
        const char* const kOverlayFont = "fonts/regular_16.fnt";
        const char* const kOverlayPage = "fonts/regular_16.png";

        FrameReadingsSource& readingsSource()
        {
            static FrameReadingsSource source;
            return source;
        }

        // Gives the uses of the font and its page back to the source on every way out.
        struct sUses
        {
            iDrawSources& sources;
            iDrawFont* font = nullptr;
            iDrawTexture* page = nullptr;
            ~sUses()
            {
                sources.releaseDrawFont(font);
                sources.releaseDrawTexture(page);
            }
        };
    }

    void setFrameReadingsSource(FrameReadingsSource source)
    {
        readingsSource() = std::move(source);
    }

    void cGraphics::buildStatistics()
    {
        const FrameReadingsSource& source = readingsSource();
        const sFrameReadings readings = source ? source() : sFrameReadings();
        std::wostringstream text;
        if (m_showFps)
        {
            text << L"FPS: " << m_fps << L'\n';
            if (source)
                text << L"PPS: " << readings.m_updateRate << L'\n' << L"TPS: " << readings.m_timerRate << L'\n';
        }
        if (m_showTriangles)
            text << L"Triangles: " << m_triangles << L'\n';
        if (m_showCursorPos && source)
            text << L"X: " << readings.m_mouse.x << L"\nY: " << readings.m_mouse.y << L'\n';
        const std::wstring lines = text.str();
        if (!lines.empty())
            drawDebugText(lines);
    }

    void cGraphics::drawDebugTextOverlay()
    {
        iDrawSources* sources = iDrawSources::getInstance();
        if (m_debugText.empty() || !sources || !m_spriteVertexBuffer || !m_spriteIndexBuffer)
            return;
        sUses uses{*sources};
        uses.font = sources->getDrawFont(kOverlayFont);
        uses.page = sources->getDrawTexture(kOverlayPage);
        const iDrawFont* font = uses.font;
        const iDrawTexture* page = uses.page;
        const iTexture* pageTexture = page ? page->getDeviceTexture() : nullptr;
        if (!font || !pageTexture)
            return;
        const float pageWidth = static_cast<float>(pageTexture->getWidth());
        const float pageHeight = static_cast<float>(pageTexture->getHeight());
        float lineHeight = 0.0f;
        for (const sFontGlyph& glyph : font->getGlyphs())
            lineHeight = std::max(lineHeight, std::fabs(glyph.m_top - glyph.m_bottom) * pageHeight);

        // The frame's batches are drawn: the text is queued and drawn on its own, on top.
        m_batches.clear();
        m_currentBatch = sDrawBatch();
        m_frameVertices = 0;
        m_frameIndices = 0;
        openSpriteBuffers();
        const float left = static_cast<float>(m_textRect.left);
        const float right = static_cast<float>(m_textRect.right);
        float x = left;
        float y = static_cast<float>(m_textRect.top);
        for (const wchar_t character : m_debugText)
        {
            if (character == L'\n')
            {
                x = left;
                y += lineHeight;
                continue;
            }
            const sFontGlyph* glyph = character >= 0 && character <= 0xFFFF ? font->findGlyph(static_cast<uint16_t>(character)) : nullptr;
            if (!glyph)
                continue;
            const float width = (glyph->m_right - glyph->m_left) * pageWidth;
            const float height = std::fabs(glyph->m_top - glyph->m_bottom) * pageHeight;
            if (x + width <= right)
            {
                sControlQuad quad;
                quad.m_vertices[0] = {x, y, m_debugTextColor};
                quad.m_vertices[1] = {x + width, y, m_debugTextColor};
                quad.m_vertices[2] = {x, y + height, m_debugTextColor};
                quad.m_vertices[3] = {x + width, y + height, m_debugTextColor};
                quad.m_uLeft = glyph->m_left;
                // A record's first corner is the cell's bottom left, v counted from the page's
                // bottom: the cell's top edge is its second v.
                quad.m_vTop = 1.0f - glyph->m_bottom;
                quad.m_uRight = glyph->m_right;
                quad.m_vBottom = 1.0f - glyph->m_top;
                drawSprite(quad, page, 0);
            }
            x += glyph->m_advance * pageWidth;
        }
        drawQueued();
        closeSpriteBuffers();
    }
}
