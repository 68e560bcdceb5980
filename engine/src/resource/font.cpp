// Reading a font's glyph table: the signature, the ranges, then the glyph records, each count
// checked against the bytes of the file before anything is read or sized.
#include "resource/font.h"

#include "debug.h"
#include "enginestring.h"
#include "file/wholefile.h"
#include "resource/mesh_source.h"

#include <cstring>
#include <iterator>

namespace Engine
{
    namespace
    {
        // A range record is three 16-bit fields, a glyph record five 32-bit floats.
        constexpr uint64_t kRangeBytes = 6;
        constexpr uint64_t kGlyphBytes = 20;

        // Puts the low byte first whatever the host's byte order: the bytes 41 04 (hex) give
        // 0x0441.
        uint16_t loadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
    }

    // A missing file leaves the tables empty, while a file with wrong content throws out of parse
    // and no font comes to be.
    cFont::cFont(const std::string& name) : cResource(name)
    {
        std::vector<uint8_t> bytes;
        if (!readWholeFile(name, bytes))
        {
            // Text in this font draws nothing; the game goes on.
            debugLog("(EE) Font '%s' not found; it has no glyphs.", name.c_str());
            return;
        }
        parse(bytes.data(), bytes.size());
    }

    cFont::cFont(const std::string& name, const uint8_t* data, size_t size) : cResource(name)
    {
        parse(data, size);
    }

    void cFont::parse(const uint8_t* data, size_t size)
    {
        const cString<char> notFont("Specified resourse (" + getName() + ") is not font.");
        // The size is tested first, so memcmp never reads past a short file.
        if (size < 4 || std::memcmp(data, "tnof", 4) != 0)
            throw notFont;
        uint64_t position = 4;
        // Counts are taken as announced only when their records are all there.
        auto take = [&](uint64_t bytes) {
            // Position never passes size, so the subtraction cannot wrap, as adding a huge count
            // to position might.
            if (bytes > size - position)
                throw notFont;
            const uint8_t* at = data + position;
            position += bytes;
            return at;
        };

        const uint32_t rangeCount = loadU32(take(4));
        // The 64-bit record size widens the product, so no 32-bit count can wrap it into a small
        // number that passes the check.
        const uint8_t* ranges = take(kRangeBytes * rangeCount);
        for (uint32_t i = 0; i < rangeCount; ++i)
        {
            const uint8_t* record = ranges + kRangeBytes * i;
            const sFontRange range{loadU16(record), loadU16(record + 2), loadU16(record + 4)};
            // Keyed by the last code, so a later range ending on the same code replaces the
            // earlier one.
            m_ranges[range.m_last] = range;
        }

        const uint32_t glyphCount = loadU32(take(4));
        const uint8_t* glyphs = take(kGlyphBytes * glyphCount);
        m_glyphs.resize(glyphCount);
        for (uint32_t i = 0; i < glyphCount; ++i)
        {
            const uint8_t* record = glyphs + kGlyphBytes * i;
            m_glyphs[i] = {loadFloat(record), loadFloat(record + 4), loadFloat(record + 8), loadFloat(record + 12), loadFloat(record + 16)};
        }
        indexGlyphs();
    }

    // Glyph records carry no character code; their order gives it. With ranges 32 to 34 and 65 to
    // 66, glyphs 0 to 4 get the codes 32, 33, 34, 65 and 66.
    void cFont::indexGlyphs()
    {
        // Without a range there is no first code to start from, and begin() could not be
        // dereferenced.
        if (m_ranges.empty())
            return;
        auto range = m_ranges.begin();
        uint16_t code = range->second.m_first;
        for (uint32_t i = 0; i < m_glyphs.size(); ++i)
        {
            m_glyphIndex[code] = i;
            if (code == range->second.m_last)
            {
                if (std::next(range) != m_ranges.end())
                {
                    ++range;
                    code = range->second.m_first;
                }
            }
            else
                ++code;
        }
    }

}
