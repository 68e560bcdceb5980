// Fuzzes the glyph-table reader: every input loads a font whose tables fit inside the bytes, or is
// refused with the font's own text.
#include "enginestring.h"
#include "resource/font.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const Engine::cFont font("fuzz.fnt", data, size);
        // Each range and glyph was read from bytes of the file.
        if (8 + 6 * font.getRanges().size() + 4 + 20 * font.getGlyphs().size() > size)
            std::abort();
        for (const auto& entry : font.getRanges())
            if (entry.first != entry.second.m_last)
                std::abort();
    }
    catch (const Engine::cString<char>& text)
    {
        if (text != "Specified resourse (fuzz.fnt) is not font.")
            std::abort();
    }
    return 0;
}
