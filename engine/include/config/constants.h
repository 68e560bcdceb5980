// The read-only configuration of the engine and the game, read once from "sys/constants.xml":
// values looked up by section and key and converted to the asked type on every lookup.
#pragma once

#include "dxcolor.h"
#include "singleton.h"
#include "vector3.h"

#include <cstdint>
#include <map>
#include <string>

namespace Engine
{
    class iConstants : public cSingleton<iConstants>
    {
    public:
        ~iConstants() override = default;

        // The lookups without a default: true when the section holds the key. A miss leaves the
        // value untouched and enters the key with an empty text, which later lookups find.
        virtual bool getWString(const std::string& section, const std::string& key, std::wstring& value) = 0;
        // The text as UTF-8.
        virtual bool getString(const std::string& section, const std::string& key, std::string& value) = 0;
        // Three numbers with one separator between two of them, each held within min..max; a bad
        // text leaves the rest alone.
        virtual bool getVector3(const std::string& section, const std::string& key, cVector3& value, float min, float max) = 0;
        // A hexadecimal colour; an empty or bad text leaves the colour alone.
        virtual bool getColor(const std::string& section, const std::string& key, DXColor& value) = 0;

        // The lookups with a default: true when the section holds the key. A miss stores the
        // default's text under the key, gives the default and returns false. A text that does not
        // start with a number leaves the value alone; a number is held within min..max.
        virtual bool getFloat(const std::string& section, const std::string& key, float& value, float defaultValue, float min, float max) = 0;
        // The data's "unsigned long" is 32 bits wide.
        virtual bool getULong(const std::string& section, const std::string& key, uint32_t& value, uint32_t defaultValue, uint32_t min, uint32_t max) = 0;
        // The data's "long" is 32 bits wide.
        virtual bool getLong(const std::string& section, const std::string& key, int32_t& value, int32_t defaultValue, int32_t min, int32_t max) = 0;
        // An unsigned int.
        virtual bool getUInt(const std::string& section, const std::string& key, unsigned int& value, unsigned int defaultValue, unsigned int min, unsigned int max) = 0;
        // An int.
        virtual bool getInt(const std::string& section, const std::string& key, int& value, int defaultValue, int min, int max) = 0;
        // A number: 0 is false, 1 is true, anything else (the word true too) leaves the value alone.
        virtual bool getBool(const std::string& section, const std::string& key, bool& value, bool defaultValue) = 0;
    };

    class cConstants : public iConstants
    {
    public:
        // Reads the file through the resource manager; a missing or unreadable file gives an
        // empty table and no error.
        explicit cConstants(const std::string& path);
        ~cConstants() override = default;

        // The lookups of iConstants.
        bool getWString(const std::string& section, const std::string& key, std::wstring& value) override;
        bool getString(const std::string& section, const std::string& key, std::string& value) override;
        bool getVector3(const std::string& section, const std::string& key, cVector3& value, float min, float max) override;
        bool getColor(const std::string& section, const std::string& key, DXColor& value) override;
        bool getFloat(const std::string& section, const std::string& key, float& value, float defaultValue, float min, float max) override;
        bool getULong(const std::string& section, const std::string& key, uint32_t& value, uint32_t defaultValue, uint32_t min, uint32_t max) override;
        bool getLong(const std::string& section, const std::string& key, int32_t& value, int32_t defaultValue, int32_t min, int32_t max) override;
        bool getUInt(const std::string& section, const std::string& key, unsigned int& value, unsigned int defaultValue, unsigned int min, unsigned int max) override;
        bool getInt(const std::string& section, const std::string& key, int& value, int defaultValue, int min, int max) override;
        bool getBool(const std::string& section, const std::string& key, bool& value, bool defaultValue) override;

    private:
        void load();
        // The stored text of a key; a missing key is entered with missingText first. found tells
        // whether it was there before.
        const std::wstring& lookup(const std::string& section, const std::string& key,
                                   const std::wstring& missingText, bool& found);

        // Section and key names compare byte by byte, letter case counting.
        std::map<std::string, std::map<std::string, std::wstring>> m_table;
        std::string m_path;
    };
}
