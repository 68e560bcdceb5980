// The constants table: loading "sys/constants.xml" and the typed lookups, which enter a missing
// key with its default (or an empty text) so later lookups find it.
#include "config/constants.h"

#include "config/settingsformat.h"
#include "boundedconvert.h"
#include "convert.h"
#include "textencoding.h"

namespace Engine
{
    // Fills m_table from an XML file at construction and answers typed lookups from it. Every
    // getter goes through lookup(), which returns the stored text or enters a replacement for a
    // missing key, and a converter then turns the text into the caller's value. The returned bool
    // tells whether the key was there before the call, not whether its text could be converted.
    // Getters therefore change the table: a second lookup of a missing key returns true.
    cConstants::cConstants(const std::string& path) : m_path(path)
    {
        load();
    }

    // Merges into m_table without clearing it. If the file cannot be read the table stays as it
    // was, and the getters work from their defaults.
    void cConstants::load()
    {
        readSectionTable(m_path, m_table);
    }

    // The reference points into a std::map, whose entries do not move when others are added, so it
    // stays valid after later lookups.
    const std::wstring& cConstants::lookup(const std::string& section, const std::string& key,
                                           const std::wstring& missingText, bool& found)
    {
        // An existing entry is left untouched, so the first default wins: after a call with
        // default 5, a call with default 9 still gets the text of 5.
        auto [entry, inserted] = m_table[section].try_emplace(key, missingText);
        found = !inserted;
        return entry->second;
    }

    // --- without a default ---

    bool cConstants::getWString(const std::string& section, const std::string& key, std::wstring& value)
    {
        bool found = false;
        const std::wstring& text = lookup(section, key, std::wstring(), found);
        // On the first miss the value is kept; the next call finds the empty text entered here and
        // empties it.
        if (found)
            value = text;
        return found;
    }

    bool cConstants::getString(const std::string& section, const std::string& key, std::string& value)
    {
        bool found = false;
        const std::wstring& text = lookup(section, key, std::wstring(), found);
        if (found)
            wideToUtf8(text, value);
        return found;
    }

    bool cConstants::getVector3(const std::string& section, const std::string& key, cVector3& value, float min, float max)
    {
        bool found = false;
        const std::wstring& text = lookup(section, key, std::wstring(), found);
        // Starts from the caller's components, because the array is written back even when the key
        // is missing.
        float xyz[3] = {value.x, value.y, value.z};
        wstringToFloat3Within(xyz, text, min, max);
        value = cVector3(xyz[0], xyz[1], xyz[2]);
        return found;
    }

    bool cConstants::getColor(const std::string& section, const std::string& key, DXColor& value)
    {
        bool found = false;
        wstringToColor(value, lookup(section, key, std::wstring(), found));
        return found;
    }

    // --- with a default: the default's text is stored, then read like a stored text ---

    bool cConstants::getFloat(const std::string& section, const std::string& key, float& value, float defaultValue, float min, float max)
    {
        bool found = false;
        // The default takes the same path as a stored text, so min and max apply to it too.
        wstringToFloatWithin(value, lookup(section, key, floatToWString(defaultValue), found), min, max);
        return found;
    }

    bool cConstants::getULong(const std::string& section, const std::string& key, uint32_t& value, uint32_t defaultValue, uint32_t min, uint32_t max)
    {
        bool found = false;
        // The 64-bit conversion keeps large defaults positive: 4294967295 does not fit a signed
        // 32-bit number.
        wstringToULongWithin(value, lookup(section, key, int64ToWString(defaultValue), found), min, max);
        return found;
    }

    bool cConstants::getLong(const std::string& section, const std::string& key, int32_t& value, int32_t defaultValue, int32_t min, int32_t max)
    {
        bool found = false;
        wstringToIntWithin(value, lookup(section, key, intToWString(defaultValue), found), min, max);
        return found;
    }

    bool cConstants::getUInt(const std::string& section, const std::string& key, unsigned int& value,
                             unsigned int defaultValue, unsigned int min, unsigned int max)
    {
        bool found = false;
        wstringToUIntWithin(value, lookup(section, key, int64ToWString(defaultValue), found), min, max);
        return found;
    }

    bool cConstants::getInt(const std::string& section, const std::string& key, int& value, int defaultValue, int min, int max)
    {
        bool found = false;
        wstringToIntWithin(value, lookup(section, key, intToWString(defaultValue), found), min, max);
        return found;
    }

    bool cConstants::getBool(const std::string& section, const std::string& key, bool& value, bool defaultValue)
    {
        bool found = false;
        // A stored "7" is neither 0 nor 1: the value stays as the caller left it, the default is
        // not applied, and the result is still true.
        readBoolText(value, lookup(section, key, boolText(defaultValue), found));
        return found;
    }
}
