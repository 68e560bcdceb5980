// The settings table: loading "sys/settings.xml" and the typed getters and setters, all in the
// "C" locale whatever locale the program runs in.
#include "config/settings.h"

#include "config/settingsformat.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "file/filemanager.h"
#include "file/wholefile.h"
#include "textencoding.h"

#include <exception>

namespace Engine
{
    namespace
    {
        // Holds the settings as text in m_sections, by section and key, from the load in the
        // constructor to the save in the destructor. Setters turn a value into text and store()
        // it; getters fetch the text through lookup() and convert it into the caller's variable. A
        // getter's result tells whether the key existed, not whether its text was usable. Reading
        // a missing key enters it with an empty text, so it also reaches the saved file. The limit
        // below is 1048576 bytes.
        constexpr uint32_t kMaxSettingsBytes = 1u << 20;
    }

    // A missing or rejected file is no error here: the table starts empty and the getters leave
    // the callers' values alone.
    cSettings::cSettings(const std::string& fileName) : m_fileName(fileName)
    {
        load();
    }

    // An exception that left a destructor would end the program, so each one is caught and logged
    // here.
    cSettings::~cSettings()
    {
        // Shut-down goes on whatever happens to the file.
        try
        {
            if (!save())
                debugLog("(EE) Settings not saved: %s", getErrorString().c_str());
        }
        catch (const std::exception& error)
        {
            debugLog("(EE) Settings not saved: %s", error.what());
        }
        catch (...)
        {
            // What was thrown is no std::exception, so there is no message to print.
            debugLog("(EE) Settings not saved.");
        }
    }

    void cSettings::load()
    {
        // A settings file is a few kilobytes; a far larger one is damage and is not read (the next
        // save writes the settings in use over it).
        iFileManager* files = iFileManager::getInstance();
        // The existence test comes first so that a missing file, normal on a first run, is not
        // reported as too large. Without a file manager the size check is skipped and reading is
        // still tried.
        if (files && files->fileExists(m_fileName) && !isFileWithinSize(m_fileName, kMaxSettingsBytes))
        {
            debugLog("(WW) Settings file '%s' is too large or unreadable: not read.", m_fileName.c_str());
            return;
        }
        readSectionTable(m_fileName, m_sections);
    }

    // Never fails: a missing section or key is created on the spot. The reference stays valid
    // while other entries are added, but a later store() to the same key changes the text behind
    // it.
    const std::wstring& cSettings::lookup(const std::string& section, const std::string& key, bool& found)
    {
        // Without a text argument a new entry is an empty string; an existing one is not touched.
        auto [entry, inserted] = m_sections[section].try_emplace(key);
        found = !inserted;
        return entry->second;
    }

    // Changes memory only; the file follows at save(). A new key is created and an old text is
    // replaced, whatever type it was written as.
    void cSettings::store(const std::string& section, const std::string& key, std::wstring text)
    {
        m_sections[section][key] = std::move(text);
    }

    // --- getters: a missing key reads as an empty text, which leaves every value alone ---

    bool cSettings::getColor(const std::string& section, const std::string& key, DXColor& value)
    {
        bool found = false;
        wstringToColor(value, lookup(section, key, found));
        return found;
    }

    bool cSettings::getWString(const std::string& section, const std::string& key, std::wstring& value)
    {
        bool found = false;
        const std::wstring& text = lookup(section, key, found);
        // The test matters because a missing key yields an empty text, which would otherwise wipe
        // the caller's value. Only the first call is covered: it enters the key, so the next one
        // finds it and copies the empty text.
        if (found)
            value = text;
        return found;
    }

    bool cSettings::getString(const std::string& section, const std::string& key, std::string& value)
    {
        bool found = false;
        const std::wstring& text = lookup(section, key, found);
        if (found)
            wideToUtf8(text, value);
        return found;
    }

    bool cSettings::getVector3(const std::string& section, const std::string& key, cVector3& value, float min, float max)
    {
        bool found = false;
        // Seeded with the caller's vector, since all three components are written back below even
        // when nothing was read.
        float xyz[3] = {value.x, value.y, value.z};
        wstringToFloat3Within(xyz, lookup(section, key, found), min, max);
        value = cVector3(xyz[0], xyz[1], xyz[2]);
        return found;
    }

    // There is no default parameter: the caller puts the default in value beforehand. With 0.8 in
    // it and the key missing, it stays 0.8 and the result is false.
    bool cSettings::getFloat(const std::string& section, const std::string& key, float& value, float min, float max)
    {
        bool found = false;
        wstringToFloatWithin(value, lookup(section, key, found), min, max);
        return found;
    }

    bool cSettings::getULong(const std::string& section, const std::string& key, uint32_t& value, uint32_t min, uint32_t max)
    {
        bool found = false;
        wstringToULongWithin(value, lookup(section, key, found), min, max);
        return found;
    }

    bool cSettings::getLong(const std::string& section, const std::string& key, int32_t& value, int32_t min, int32_t max)
    {
        bool found = false;
        wstringToIntWithin(value, lookup(section, key, found), min, max);
        return found;
    }

    bool cSettings::getUInt(const std::string& section, const std::string& key, unsigned int& value, unsigned int min, unsigned int max)
    {
        bool found = false;
        wstringToUIntWithin(value, lookup(section, key, found), min, max);
        return found;
    }

    bool cSettings::getInt(const std::string& section, const std::string& key, int& value, int min, int max)
    {
        bool found = false;
        wstringToIntWithin(value, lookup(section, key, found), min, max);
        return found;
    }

    bool cSettings::getBool(const std::string& section, const std::string& key, bool& value)
    {
        bool found = false;
        // Only texts that read as 0 or 1 set the value; a stored "2" leaves it alone although the
        // result is true.
        readBoolText(value, lookup(section, key, found));
        return found;
    }

    // --- setters ---

    void cSettings::setColor(const std::string& section, const std::string& key, const DXColor& value)
    {
        // Leading zeros are dropped, so a colour with alpha 0 and full red is stored as
        // "0xff0000".
        store(section, key, colorText(value));
    }

    void cSettings::setWString(const std::string& section, const std::string& key, const std::wstring& value)
    {
        // Stored as given, quotes and angle brackets included; escaping is left to save().
        store(section, key, value);
    }

    void cSettings::setString(const std::string& section, const std::string& key, const std::string& value)
    {
        // The value is taken as UTF-8 and kept wide like the others; getString() converts it back.
        store(section, key, utf8ToWide(value));
    }

    void cSettings::setVector3(const std::string& section, const std::string& key, const cVector3& value)
    {
        // One text holds all three components, which getVector3() reads back together.
        store(section, key, vector3Text(value));
    }

    void cSettings::setFloat(const std::string& section, const std::string& key, const float& value)
    {
        store(section, key, floatToWString(value));
    }

    void cSettings::setULong(const std::string& section, const std::string& key, const uint32_t& value)
    {
        // Goes through 64 bits so that values above 2147483647 are not written as negative
        // numbers.
        store(section, key, int64ToWString(value));
    }

    void cSettings::setLong(const std::string& section, const std::string& key, const int32_t& value)
    {
        store(section, key, intToWString(value));
    }

    void cSettings::setUInt(const std::string& section, const std::string& key, const unsigned int& value)
    {
        store(section, key, int64ToWString(value));
    }

    void cSettings::setInt(const std::string& section, const std::string& key, const int& value)
    {
        store(section, key, intToWString(value));
    }

    void cSettings::setBool(const std::string& section, const std::string& key, const bool& value)
    {
        // Stored as "1" or "0", the forms that getBool() reads back.
        store(section, key, boolText(value));
    }
}
