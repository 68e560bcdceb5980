// A bitmap font as the graphics device writes text with it (the statistics overlay): its glyph
// records. The font resource implements it.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine
{
    // Where one glyph lies on its font's texture, as fractions of its size; v is measured from the
    // bottom (drawn at 1 - v). The advance times the texture width gives pixels.
    struct sFontGlyph
    {
        float m_left = 0.0f;
        float m_top = 0.0f;
        float m_right = 0.0f;
        float m_bottom = 0.0f;
        float m_advance = 0.0f;
    };

    // A bitmap font as the device writes text with it (the statistics overlay).
    class iDrawFont
    {
    public:
        virtual ~iDrawFont() = default;
        // The glyph records in file order.
        virtual const std::vector<sFontGlyph>& getGlyphs() const = 0;
        // The glyph of a character, or null when the font has none.
        virtual const sFontGlyph* findGlyph(uint16_t code) const = 0;
    };
}
