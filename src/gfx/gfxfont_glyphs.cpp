// The glyph tables of bitmap fonts: read once per glyph file (the engine's font reader checks
// every count against the file's bytes) and shared by name among the fonts that use them.
#include "gfx/gfxfont.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "file/wholefile.h"
#include "resource/font.h"
#include "resource/texture.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace
{
    struct sGlyphCacheEntry
    {
        FontGlyphTable m_glyphs;
        float m_lineHeight = 0.0f;
        int m_uses = 0;
    };

    // Process-wide; fonts live on the main thread only.
    std::map<std::string, std::unique_ptr<sGlyphCacheEntry>>& glyphCache()
    {
        static std::map<std::string, std::unique_ptr<sGlyphCacheEntry>> cache;
        return cache;
    }

    // The records of the characters the font's index gives them, turned to page coordinates.
    void fillTable(const Engine::cFont& font, float pageWidth, float pageHeight, sGlyphCacheEntry& entry)
    {
        if (font.getGlyphIndex().empty())
            return;
        for (const Engine::sFontGlyph& record : font.getGlyphs())
            entry.m_lineHeight = std::max(entry.m_lineHeight, std::fabs(record.m_top - record.m_bottom) * pageHeight);
        for (const auto& [code, index] : font.getGlyphIndex())
        {
            const Engine::sFontGlyph& record = font.getGlyphs()[index];
            entry.m_glyphs[code] = {record.m_left, 1.0f - record.m_top, record.m_right, 1.0f - record.m_bottom, record.m_advance * pageWidth};
        }
    }
}

int gfxFont::getGlyphCacheUses(const std::string& fontName)
{
    const auto found = glyphCache().find(fontName);
    return found == glyphCache().end() ? 0 : found->second->m_uses;
}

bool gfxFont::loadGlyphs(const std::string& fontName)
{
    releaseGlyphs();
    m_ownGlyphs.clear();
    m_glyphs = &m_ownGlyphs;
    m_lineHeight = 0.0f;

    auto& cache = glyphCache();
    const auto found = cache.find(fontName);
    if (found != cache.end())
    {
        ++found->second->m_uses;
        m_glyphs = &found->second->m_glyphs;
        m_lineHeight = found->second->m_lineHeight;
        m_cachedName = fontName;
        return true;
    }

    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    std::unique_ptr<Engine::iFile> file(files ? files->openFile(fontName) : nullptr);
    std::vector<uint8_t> bytes;
    if (!file || !Engine::readWholeFile(*file, bytes))
    {
        Engine::debugLog("(WW) Specified font '%s' not found.", fontName.c_str());
        return false;
    }

    auto entry = std::make_unique<sGlyphCacheEntry>();
    try
    {
        // Refuses a wrong magic and counts that claim more records than the file holds.
        const Engine::cFont font(fontName, bytes.data(), bytes.size());
        const float pageWidth = m_texture ? static_cast<float>(m_texture->getTextureWidth()) : 0.0f;
        const float pageHeight = m_texture ? static_cast<float>(m_texture->getTextureHeight()) : 0.0f;
        fillTable(font, pageWidth, pageHeight, *entry);
    }
    catch (const Engine::cString<char>&)
    {
        Engine::debugLog("(WW) Specified font '%s' is not valid.", fontName.c_str());
        return false;
    }

    entry->m_uses = 1;
    m_glyphs = &entry->m_glyphs;
    m_lineHeight = entry->m_lineHeight;
    m_cachedName = fontName;
    cache[fontName] = std::move(entry);
    if (m_autoScale)
        shrinkToBox();
    return true;
}

void gfxFont::releaseGlyphs()
{
    if (m_cachedName.empty())
        return;
    auto& cache = glyphCache();
    const auto found = cache.find(m_cachedName);
    if (found != cache.end() && --found->second->m_uses <= 0)
        cache.erase(found);
    m_cachedName.clear();
    m_glyphs = &m_ownGlyphs;
}

const sFontGlyph* gfxFont::findGlyph(wchar_t character) const
{
    // The table is keyed by 16-bit codes; characters beyond them have no glyph.
    if (character < 0 || character > 0xFFFF)
        return nullptr;
    const auto found = m_glyphs->find(static_cast<uint16_t>(character));
    return found == m_glyphs->end() ? nullptr : &found->second;
}

bool gfxFont::hasGlyph(wchar_t character) const
{
    return character == L' ' || findGlyph(character) != nullptr;
}
