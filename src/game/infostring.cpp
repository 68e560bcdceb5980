// The dot-matrix info string.
#include "game/infostring.h"

#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "file/wholefile.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace
{
    // A null result from opening this layout leaves the glyph size at 0 and the symbol set empty,
    // so setText keeps no character and draw ends the run on its first call.
    const char* const kLayout = "game/infostring.xml";
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kFlySpeed = 900.0f;
    constexpr float kHoldSeconds = 1.0f;
    constexpr float kPhaseSpeed = 10.0f;
    constexpr float kColumnPhase = 0.2f;

    // Brings the phase back to at most one turn by repeated subtraction; a phase already at or
    // below a turn comes back unchanged.
    float wrapPhase(float phase)
    {
        while (phase > kTwoPi)
            phase -= kTwoPi;
        return phase;
    }
}

// All glyphs lie side by side in one mask, stored row by row, and m_glyph points at this glyph's
// top left byte, so one dot down is m_rowLength bytes on. With 10 symbols 8 dots wide a row is 80
// bytes, and column 3 of row 2 is byte 163 from m_glyph.
void cMySymbol::drawColumn(int column, float x, float y)
{
    if (!m_owner || !m_glyph || !m_owner->m_dot)
        return;
    // A zero byte is a lit dot; other values stay dark.
    for (int row = 0; row < m_owner->m_glyphHeight; ++row)
        if (m_glyph[column + row * m_owner->m_rowLength] == 0)
        {
            m_owner->m_dot->renderAt(x, y + static_cast<float>(row) * m_owner->m_spacing);
            ++m_owner->m_dotsDrawn;
        }
}

cInfoString::cInfoString()
{
    Engine::iXML* layout = openDataXml(kLayout);
    if (!layout)
    {
        Engine::debugLog("(WW) cInfoString: no %s: the string shows nothing", kLayout);
        return;
    }
    if (Engine::iXML* dot = findXmlChild(layout, "dot"))
    {
        m_dot = std::make_unique<gfxSprite>(dot, nullptr);
        wstringToFloatWithin(m_spacing, dot->getAttribute("dots_delta"), 0.0f, 1000.0f);
        wstringToFloatWithin(m_amplitude, dot->getAttribute("amplitude"), -10000.0f, 10000.0f);
    }
    if (Engine::iXML* font = findXmlChild(layout, "font"))
    {
        int width = 0;
        int height = 0;
        // A side past the bound stays past it and is refused below.
        wstringToIntWithin(width, font->getAttribute("width"), 0, kMaxGlyphSide + 1);
        wstringToIntWithin(height, font->getAttribute("height"), 0, kMaxGlyphSide + 1);
        // Both are whole attributes: a blank may be one of the symbols, or part of the file name.
        const std::string symbols = Engine::wideToUtf8(font->getAttribute("symbols"));
        const std::string file = Engine::wideToUtf8(font->getAttribute("file"));
        // A side of 200 is read as 65 and fails here. A refused font leaves the glyph members at
        // their defaults. The symbol count is in UTF-8 bytes, each standing for one glyph of the
        // mask.
        if (width < 1 || height < 1 || width > kMaxGlyphSide || height > kMaxGlyphSide || symbols.size() > kMaxSymbols)
            Engine::debugLog("(EE) cInfoString: glyphs of %d x %d dots and %zu symbols are out of range", width, height, symbols.size());
        else
        {
            m_glyphWidth = width;
            m_glyphHeight = height;
            m_symbolSet = symbols;
            // The limits checked above keep this product at or below 64 * 256 = 16384, well inside
            // an int.
            m_rowLength = width * static_cast<int>(symbols.size());
            const size_t size = static_cast<size_t>(m_rowLength) * static_cast<size_t>(height);
            // Filled with 1, a dark dot, first, so a missing or short mask file leaves the dots it
            // doesn't cover unlit.
            m_mask.assign(size, 1);
            std::vector<uint8_t> bytes;
            bool read = false;
            // A throwing read counts as a failed one, so construction goes on and the layout is
            // still released at the end.
            try
            {
                read = !file.empty() && Engine::readWholeFile(file, bytes);
            }
            catch (...)
            {
                read = false;
            }
            if (read)
            {
                if (bytes.size() != size)
                    Engine::debugLog("Font mask '%s' size should be %d", file.c_str(), static_cast<int>(size));
                // Copies the smaller of the two sizes: surplus bytes are ignored, and a short file
                // can't be read past its end.
                std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())), m_mask.begin());
            }
            else
                Engine::debugLog("(WW) cInfoString: glyph mask '%s' not read: every dot stays dark", file.c_str());
        }
    }
    releaseXml(layout);
}

cInfoString::~cInfoString() = default;

// Restarts the run from the beginning even if one is under way. The symbols point into m_mask,
// which only the constructor fills, so the pointers stay good for the life of the string.
void cInfoString::setText(const char* format, ...)
{
    m_active = true;
    m_state = kFlyingIn;
    m_x = static_cast<float>(gfxRenderer::getScreenWidth());
    // Centres the glyph's height on the screen: 600 high with 10 rows spaced 8 apart gives (600 -
    // 80) / 2 = 260.
    m_y = (static_cast<float>(gfxRenderer::getScreenHeight()) - static_cast<float>(m_glyphHeight) * m_spacing) * 0.5f;
    m_phase = 0.0f;
    m_symbols.clear();
    // Zeroed so that a null format gives an empty text.
    char text[1024] = {};
    va_list arguments;
    va_start(arguments, format);
    if (format)
        std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    for (const char* c = text; *c; ++c)
    {
        // The place in the symbol set is also the glyph's place in the mask: symbol 3 with glyphs
        // 8 wide starts at byte 24 of the top row. A character outside the set is dropped and
        // leaves no gap.
        const size_t at = m_symbolSet.find(*c);
        if (at != std::string::npos)
            m_symbols.emplace_back(this, m_mask.data() + at * static_cast<size_t>(m_glyphWidth));
    }
}

void cInfoString::setNumber(int number)
{
    // The precision pads digits only: 7 gives "07", 123 stays "123".
    setText("%.2d", number);
}

void cInfoString::update(float dt)
{
    if (!m_active)
        return;
    m_phase = wrapPhase(m_phase + dt * kPhaseSpeed);
    if (m_state == kFlyingIn)
    {
        m_x -= dt * kFlySpeed;
        const float width = static_cast<float>(m_symbols.size()) * static_cast<float>(m_glyphWidth) * m_spacing;
        // Two glyphs 8 dots wide at spacing 10 take 160, so on a screen 800 wide the text stops
        // with its left edge at 320.
        const float centre = (static_cast<float>(gfxRenderer::getScreenWidth()) - width) * 0.5f;
        if (m_x <= centre)
        {
            // Any overshoot of a long frame is dropped, so the text holds exactly in the centre.
            m_x = centre;
            m_state = kHolding;
            m_holdTime = kHoldSeconds;
        }
    }
    else if (m_state == kHolding)
    {
        m_holdTime -= dt;
        if (m_holdTime <= 0.0f)
            m_state = kFlyingOut;
    }
    else if (m_state == kFlyingOut)
        m_x -= dt * kFlySpeed;
}

void cInfoString::draw()
{
    m_dotsDrawn = 0;
    if (!m_active)
        return;
    // Cleared first and set again by any column not yet past the left edge. The run therefore ends
    // only through draw, and an empty text ends at its first draw.
    m_active = false;
    float x = m_x;
    float phase = m_phase;
    const float right = static_cast<float>(gfxRenderer::getScreenWidth()) + m_spacing;
    for (cMySymbol& symbol : m_symbols)
        for (int column = 0; column < m_glyphWidth; ++column)
        {
            if (x + m_spacing > 0.0f)
            {
                m_active = true;
                symbol.drawColumn(column, x, m_y + std::sin(phase) * m_amplitude);
                // Past the right edge the rest of this glyph is skipped; the next one goes on
                // from the same place.
                if (x > right)
                    break;
            }
            // Columns already gone on the left advance the phase too, so the wave doesn't jump as
            // they leave. At 0.2 a column, one full wave spans about 31 columns.
            phase = wrapPhase(phase + kColumnPhase);
            x += m_spacing;
        }
}
