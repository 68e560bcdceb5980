// The glyph table of a bitmap font: which characters the font has and where each glyph lies on
// the font's texture, read from the engine's "tnof" files.
#pragma once

#include "file/resource.h"
#include "graphics/drawfont.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
    // One range of characters (UTF-16 code units), and the reserved value that the format carries
    // after them, kept as read and used by nothing.
    struct sFontRange
    {
        uint16_t m_first = 0;
        uint16_t m_last = 0;
        uint16_t m_reserved = 0;
    };

    // A font resource; the device's statistics overlay writes with it through iDrawFont.
    class cFont : public cResource, public iDrawFont
    {
    public:
        // Reads the font file of that name; a missing file gives an empty font. Throws
        // cString<char>("Specified resourse (" + name + ") is not font.") for a file without the
        // signature or shorter than its counts announce.
        explicit cFont(const std::string& name);
        // The same from the bytes of a font file.
        cFont(const std::string& name, const uint8_t* data, size_t size);

        // kResourceFont.
        int getType() const override { return kResourceFont; }

        // The ranges by their last code unit; a later range with the same last code replaced
        // an earlier one.
        const std::map<uint16_t, sFontRange>& getRanges() const { return m_ranges; }
        // The glyph records in file order: the ranges' characters by ascending last code.
        const std::vector<sFontGlyph>& getGlyphs() const override { return m_glyphs; }
        // Which record each character has: the records go to the ranges' characters in order;
        // records beyond the last character rewrite it.
        const std::map<uint16_t, uint32_t>& getGlyphIndex() const { return m_glyphIndex; }
        // The glyph of a character, or null when the font has none.
        const sFontGlyph* findGlyph(uint16_t code) const override
        {
            const auto found = m_glyphIndex.find(code);
            return found == m_glyphIndex.end() ? nullptr : &m_glyphs[found->second];
        }

    private:
        void parse(const uint8_t* data, size_t size);
        void indexGlyphs();

        std::map<uint16_t, sFontRange> m_ranges;
        std::vector<sFontGlyph> m_glyphs;
        std::map<uint16_t, uint32_t> m_glyphIndex;
    };
}
