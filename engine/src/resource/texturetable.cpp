// Reading "atlases.xml", the atlas maps and "textures.xml", and resolving names through them.
#include "resource/texturetable.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "file/filenames.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Works on its own copy and turns "ui\ok.png" into "ui/ok.png", so atlas paths written
        // either way end up as the same key.
        std::string slashes(std::string text)
        {
            std::replace(text.begin(), text.end(), '\\', '/');
            return text;
        }

        // The farthest a texture's rectangle or a part's place and size may reach, in pixels.
        constexpr float kMaxTextureCoordinate = 1.0e6f;

        std::wstring childText(iXML& element, const char* name)
        {
            std::wstring text;
            element.getChildWString(name, text);
            return text;
        }

        // The first whitespace-delimited word of an attribute, lower-cased or as it stands.
        std::string attributeWord(iXML& element, const char* name, bool lower)
        {
            std::string word;
            wstringToString(word, element.getAttribute(name));
            return lower ? lowerAscii(word) : word;
        }

        // Only the edges are read: the rectangle keeps the empty flag it was built with.
        void readRect(iXML& element, const char* name, cRect& rect)
        {
            // Starts from the rectangle's present edges, so an edge the conversion leaves alone
            // keeps its value.
            float values[4] = {rect.left, rect.top, rect.right, rect.bottom};
            wstringToFloat4Within(values, element.getAttribute(name), -kMaxTextureCoordinate, kMaxTextureCoordinate);
            rect.left = values[0];
            rect.top = values[1];
            rect.right = values[2];
            rect.bottom = values[3];
        }

        // Lives as long as the program, so getAtlasName can return a reference to it.
        const std::string s_noName;
    }

    // Adds each atlas file to m_atlas_names and each part of its map to m_subTextures. A part
    // refers to its atlas by position in the list, so the list must only grow until clear empties
    // both.
    void cTextureTable::readAtlases(iXML& atlases, const DocumentSource& documents)
    {
        const int count = atlases.getChildCount();
        for (int i = 0; i < count; ++i)
        {
            iXML* atlas = nullptr;
            if (!atlases.getChildAt(static_cast<unsigned>(i), atlas, nullptr) || !atlas)
                continue;
            // Taken before the push, so it is the position the new name gets: with two names
            // already listed the next atlas is 2. A further call goes on counting from there.
            const int32_t index = static_cast<int32_t>(m_atlas_names.size());
            m_atlas_names.push_back(lowerAscii(slashes(wideToUtf8(childText(*atlas, "Path")))));

            // One record for the whole map: an entry without Pos or Size keeps the one before.
            sSubTextureInfo record;
            record.atlasIndex = index;
            const std::string mapName = wideToUtf8(childText(*atlas, "Map"));
            // The file name is already listed here, so an atlas whose map cannot be had still
            // answers to isAtlasFile; it just has no parts.
            iXML* map = documents ? documents(mapName) : nullptr;
            if (!map)
                continue;
            const int entries = map->getChildCount();
            for (int j = 0; j < entries; ++j)
            {
                iXML* entry = nullptr;
                if (!map->getChildAt(static_cast<unsigned>(j), entry, nullptr) || !entry)
                    continue;
                const std::string name = lowerAscii(slashes(wideToUtf8(childText(*entry, "Name"))));
                std::wstring text;
                if (entry->getChildWString("Pos", text))
                {
                    // A Pos that is present starts from zero and not from the previous entry's
                    // place; only an absent one inherits.
                    float pos[2] = {0.0f, 0.0f};
                    wstringToFloat2Within(pos, text, -kMaxTextureCoordinate, kMaxTextureCoordinate);
                    record.pos = cVector2(pos[0], pos[1]);
                }
                if (entry->getChildWString("Size", text))
                {
                    float size[2] = {0.0f, 0.0f};
                    // The lower limit is 0, as a size cannot be negative, while a position may be.
                    wstringToFloat2Within(size, text, 0.0f, kMaxTextureCoordinate);
                    record.size = cVector2(size[0], size[1]);
                }
                m_subTextures.emplace(name, record); // the first entry of a name wins
            }
        }
    }

    // Stores two variants of file, rectangle and font under each name; the getters choose between
    // them by display scale at lookup time, so a change of scale needs no second read.
    void cTextureTable::readTextureTable(iXML& table)
    {
        const int count = table.getChildCount();
        for (int i = 0; i < count; ++i)
        {
            iXML* element = nullptr;
            if (!table.getChildAt(static_cast<unsigned>(i), element, nullptr) || !element)
                continue;
            // Only the case is folded here. Backslashes stay as written, unlike in the atlas maps.
            const std::string name = lowerAscii(wideToUtf8(element->getAttribute("name")));
            sTextureEntry entry;
            entry.texture1 = attributeWord(*element, "texture1", true);
            entry.texture2 = attributeWord(*element, "texture2", true);
            readRect(*element, "rect1", entry.rect1);
            readRect(*element, "rect2", entry.rect2);
            // Font names keep their case, while texture names are lower-cased to serve as keys.
            entry.font1 = attributeWord(*element, "font1", false);
            entry.font2 = attributeWord(*element, "font2", false);
            m_textureEntries[name] = entry; // the last element of a name wins
        }
    }

    // The three go together: a part left behind would hold an index into an emptied list. Pointers
    // from findSubTexture do not survive this call.
    void cTextureTable::clear()
    {
        m_textureEntries.clear();
        m_subTextures.clear();
        m_atlas_names.clear();
    }

    // The limit sits just under 2, so a scale of 2.0 takes the second variant and 1.5 still takes
    // the first.
    bool cTextureTable::isHighResolution(float scale)
    {
        return scale > 1.9f;
    }

    // Replaces the name by the file for the scale. At 2.0 texture2 is taken, or texture1 if there
    // is no texture2; at 1.0 only texture1 is considered. With no entry or no usable file the name
    // stays as it was. One replacement is made: the result is not looked up again.
    void cTextureTable::getTextureFile(std::string& name, float scale) const
    {
        std::string lowered;
        auto it = m_textureEntries.find(lowerAsciiKey(name, lowered));
        if (it == m_textureEntries.end())
            return;
        if (isHighResolution(scale) && !it->second.texture2.empty())
            name = it->second.texture2;
        else if (!it->second.texture1.empty())
            name = it->second.texture1;
    }

    bool cTextureTable::hasTextureEntry(const std::string& name) const
    {
        // Compares the name as given, without folding its case, so it must already be lower-cased
        // to match a stored key.
        return m_textureEntries.count(name) != 0;
    }

    // The choice hangs on the texture names, not on the rectangles, so the rectangle always
    // belongs to the file getTextureFile picks at the same scale. Without a match the caller's
    // rectangle is untouched.
    void cTextureTable::getTextureRect(const std::string& name, cRect& rect, float scale) const
    {
        std::string lowered;
        auto it = m_textureEntries.find(lowerAsciiKey(name, lowered));
        if (it == m_textureEntries.end())
            return;
        if (isHighResolution(scale) && !it->second.texture2.empty())
            rect = it->second.rect2;
        else if (!it->second.texture1.empty())
            rect = it->second.rect1;
    }

    // Fonts are chosen on their own fields: an entry with texture2 but no font2 gives the second
    // texture and the first font at high resolution.
    void cTextureTable::getFontFile(const std::string& name, std::string& font, float scale) const
    {
        std::string lowered;
        auto it = m_textureEntries.find(lowerAsciiKey(name, lowered));
        if (it == m_textureEntries.end())
            return;
        if (isHighResolution(scale) && !it->second.font2.empty())
            font = it->second.font2;
        else if (!it->second.font1.empty())
            font = it->second.font1;
    }

    bool cTextureTable::isSubTexture(const std::string& name) const
    {
        std::string lowered;
        return m_subTextures.count(lowerAsciiKey(name, lowered)) != 0;
    }

    // Returns a pointer into the table itself, or null for a name that is no part; it is not the
    // caller's to free.
    const sSubTextureInfo* cTextureTable::findSubTexture(const std::string& name) const
    {
        std::string lowered;
        auto it = m_subTextures.find(lowerAsciiKey(name, lowered));
        return it == m_subTextures.end() ? nullptr : &it->second;
    }

    // Searches for the exact text, so the name must have the form readAtlases stores: lower case
    // with forward slashes.
    bool cTextureTable::isAtlasFile(const std::string& name) const
    {
        return std::find(m_atlas_names.begin(), m_atlas_names.end(), name) != m_atlas_names.end();
    }

    const std::string& cTextureTable::getAtlasName(int32_t index) const
    {
        // Valid indexes run from 0 to the count less one; a record with any other index gets an
        // empty name.
        if (index < 0 || static_cast<size_t>(index) >= m_atlas_names.size())
            return s_noName;
        return m_atlas_names[static_cast<size_t>(index)];
    }

    // Follows a name to the file that holds its pixels. For "ok", a part of "ui.png", the first
    // round turns the key into "ui.png" and sets throughAtlas; the second finds no record and
    // returns true. A plain file returns true in the first round with throughAtlas false.
    bool cTextureTable::resolve(std::string& key, float scale, bool& throughAtlas) const
    {
        throughAtlas = false;
        getTextureFile(key, scale);
        // Atlas files may themselves be sub-textures; a chain that comes back must end.
        std::vector<std::string> passed;
        for (;;)
        {
            const sSubTextureInfo* record = findSubTexture(key);
            if (!record)
                return true;
            // Checked before the key is noted, so only a real return counts. If "a" lies in "b"
            // and "b" in "a", the list holds both when "a" comes up again, and the call ends false
            // with the key "a".
            if (std::find(passed.begin(), passed.end(), key) != passed.end())
            {
                debugLog("Atlas cycle at texture '%s'", key.c_str());
                return false;
            }
            passed.push_back(key);
            ENGINE_ASSERT(record->atlasIndex < static_cast<int32_t>(m_atlas_names.size()));
            key = lowerAscii(getAtlasName(record->atlasIndex));
            // The atlas file passes through the texture table too, so an atlas can have its own
            // high-resolution file.
            getTextureFile(key, scale);
            throughAtlas = true;
        }
    }
}
