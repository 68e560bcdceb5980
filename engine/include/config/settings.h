// The user's settings: sections of keys with text values, read from "sys/settings.xml" at start
// and written back whole at the end, converted by typed getters and setters.
#pragma once

#include "dxcolor.h"
#include "singleton.h"
#include "vector3.h"

#include <cstdint>
#include <map>
#include <string>

namespace Engine
{
    class iSettings : public cSingleton<iSettings>
    {
    public:
        ~iSettings() override = default;

        // The getters: true when the section holds the key, the value converted from its text. A
        // miss enters the key with an empty text (so it is saved) and leaves the value alone, as
        // does a text that does not read as the type. Callers preset their default. A number is held
        // within min..max.
        virtual bool getColor(const std::string& section, const std::string& key, DXColor& value) = 0;
        // The text as stored.
        virtual bool getWString(const std::string& section, const std::string& key, std::wstring& value) = 0;
        // The text as UTF-8.
        virtual bool getString(const std::string& section, const std::string& key, std::string& value) = 0;
        // Three numbers with one separator between two of them.
        virtual bool getVector3(const std::string& section, const std::string& key, cVector3& value, float min, float max) = 0;
        // A float.
        virtual bool getFloat(const std::string& section, const std::string& key, float& value, float min, float max) = 0;
        // The data's "unsigned long" is 32 bits wide.
        virtual bool getULong(const std::string& section, const std::string& key, uint32_t& value, uint32_t min, uint32_t max) = 0;
        // The data's "long" is 32 bits wide.
        virtual bool getLong(const std::string& section, const std::string& key, int32_t& value, int32_t min, int32_t max) = 0;
        // An unsigned int.
        virtual bool getUInt(const std::string& section, const std::string& key, unsigned int& value, unsigned int min, unsigned int max) = 0;
        // An int.
        virtual bool getInt(const std::string& section, const std::string& key, int& value, int min, int max) = 0;
        // Only the numbers 0 and 1 count; anything else (the word true too) leaves the value alone.
        virtual bool getBool(const std::string& section, const std::string& key, bool& value) = 0;

        // The setters: store the value's text, creating the section and the key when missing.
        // Nothing reaches the file before the next save. A colour is stored as "0x" and its
        // packed 0xAARRGGBB value in lower-case hexadecimal.
        virtual void setColor(const std::string& section, const std::string& key, const DXColor& value) = 0;
        // The text as it is.
        virtual void setWString(const std::string& section, const std::string& key, const std::wstring& value) = 0;
        // A UTF-8 text.
        virtual void setString(const std::string& section, const std::string& key, const std::string& value) = 0;
        // The three numbers separated by single spaces.
        virtual void setVector3(const std::string& section, const std::string& key, const cVector3& value) = 0;
        // The shortest "C"-locale text that reads back as the same float.
        virtual void setFloat(const std::string& section, const std::string& key, const float& value) = 0;
        // Decimal digits.
        virtual void setULong(const std::string& section, const std::string& key, const uint32_t& value) = 0;
        // Decimal digits with a minus sign for negatives.
        virtual void setLong(const std::string& section, const std::string& key, const int32_t& value) = 0;
        // Decimal digits.
        virtual void setUInt(const std::string& section, const std::string& key, const unsigned int& value) = 0;
        // Decimal digits with a minus sign for negatives.
        virtual void setInt(const std::string& section, const std::string& key, const int& value) = 0;
        // "1" or "0".
        virtual void setBool(const std::string& section, const std::string& key, const bool& value) = 0;
    };

    class cSettings : public iSettings
    {
    public:
        // Keeps the file name and loads it.
        explicit cSettings(const std::string& fileName);
        // Saves; a failure is traced, never thrown.
        ~cSettings() override;

        // The getters of iSettings.
        bool getColor(const std::string& section, const std::string& key, DXColor& value) override;
        bool getWString(const std::string& section, const std::string& key, std::wstring& value) override;
        bool getString(const std::string& section, const std::string& key, std::string& value) override;
        bool getVector3(const std::string& section, const std::string& key, cVector3& value, float min, float max) override;
        bool getFloat(const std::string& section, const std::string& key, float& value, float min, float max) override;
        bool getULong(const std::string& section, const std::string& key, uint32_t& value, uint32_t min, uint32_t max) override;
        bool getLong(const std::string& section, const std::string& key, int32_t& value, int32_t min, int32_t max) override;
        bool getUInt(const std::string& section, const std::string& key, unsigned int& value, unsigned int min, unsigned int max) override;
        bool getInt(const std::string& section, const std::string& key, int& value, int min, int max) override;
        bool getBool(const std::string& section, const std::string& key, bool& value) override;

        // The setters of iSettings.
        void setColor(const std::string& section, const std::string& key, const DXColor& value) override;
        void setWString(const std::string& section, const std::string& key, const std::wstring& value) override;
        void setString(const std::string& section, const std::string& key, const std::string& value) override;
        void setVector3(const std::string& section, const std::string& key, const cVector3& value) override;
        void setFloat(const std::string& section, const std::string& key, const float& value) override;
        void setULong(const std::string& section, const std::string& key, const uint32_t& value) override;
        void setLong(const std::string& section, const std::string& key, const int32_t& value) override;
        void setUInt(const std::string& section, const std::string& key, const unsigned int& value) override;
        void setInt(const std::string& section, const std::string& key, const int& value) override;
        void setBool(const std::string& section, const std::string& key, const bool& value) override;

        // Adds what the file holds to the table (a damaged file gives what was read before the
        // damage, a missing one nothing), a later value of a key replacing an earlier one.
        void load();
        // Replaces the file whole in the user folder (UTF-16LE with a byte-order mark, masked).
        // False, with the cause in the last-error text, when it could not be written; the old
        // file then stays as it was.
        bool save();

    private:
        // The stored text of a key; a missing key is entered with an empty text. found tells
        // whether it was there before.
        const std::wstring& lookup(const std::string& section, const std::string& key, bool& found);
        void store(const std::string& section, const std::string& key, std::wstring text);
        // The file's text: one line, sections and keys in byte order, values escaped.
        std::wstring buildText() const;

        // Sections and keys iterate in byte order of their names.
        std::map<std::string, std::map<std::string, std::wstring>> m_sections;
        std::string m_fileName;
    };
}
