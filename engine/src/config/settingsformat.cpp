// Text forms shared by the constants, the settings and the string dump.
#include "config/settingsformat.h"

#include "convert.h"
#include "debug.h"
#include "enginestring.h"
#include "file/resourceregistry.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdio>

namespace Engine
{
    namespace
    {
        // The name characters of XML 1.0 (fifth edition) beyond ASCII, limited to the basic plane:
        // the XML reader refuses names with characters above it.
        bool isNameStartBeyondAscii(wchar_t c)
        {
            return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
                   || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
                   || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
                   || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
        }

        bool isNameStart(wchar_t c)
        {
            return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':'
                   || isNameStartBeyondAscii(c);
        }

        bool isNameChar(wchar_t c)
        {
            return isNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7
                   || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
        }

        bool isXmlChar(wchar_t c)
        {
            return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
                   || (c >= 0x10000 && c <= 0x10FFFF);
        }
    }

    void readSectionTable(const std::string& fileName, SectionTable& table)
    {
        iResourceRegistry* resources = iResourceRegistry::getInstance();
        if (!resources)
        {
            debugLog("(WW) '%s' not read: there is no resource manager.", fileName.c_str());
            return;
        }
        iXML* document = nullptr;
        try
        {
            document = resources->getXML(fileName);
        }
        catch (const cString<char>& error)
        {
            debugLog("(EE) '%s' not read: %s", fileName.c_str(), error.c_str());
            return;
        }
        // The iterators are walked by count: the interface gives no end position.
        auto child = document->childrenBegin();
        for (int i = 0, children = document->getChildCount(); i < children; ++i, ++child)
        {
            const int count = child->second.getAttributeCount();
            if (count == 0)
                continue; // an element without attributes makes no section
            auto& section = table[child->first];
            auto attribute = child->second.attributesBegin();
            for (int j = 0; j < count; ++j, ++attribute)
                section[attribute->first] = attribute->second;
        }
        // Documents are not counted: this first release deletes it.
        resources->releaseResource(fileName);
    }

    void readBoolText(bool& value, const std::wstring& text)
    {
        // Read as a number first, so " 1abc" counts as 1 as a stream would read it.
        int64_t number = -1;
        wstringToInt64(number, text);
        if (number == 0 || number == 1)
            value = number == 1;
    }

    std::wstring boolText(bool value)
    {
        return value ? L"1" : L"0";
    }

    std::wstring colorText(const DXColor& value)
    {
        char digits[16];
        std::snprintf(digits, sizeof(digits), "0x%x", static_cast<unsigned>(value.toArgb()));
        return utf8ToWide(digits);
    }

    std::wstring vector3Text(const cVector3& value)
    {
        return floatToWString(value.x) + L" " + floatToWString(value.y) + L" " + floatToWString(value.z);
    }

    std::wstring xmlSafeText(const std::wstring& text)
    {
        const std::wstring escaped = escapeXmlW(text);
        std::wstring out;
        out.reserve(escaped.size());
        for (wchar_t c : escaped)
        {
            if (c == L'\t')
                out += L"&#9;";
            else if (c == L'\n')
                out += L"&#10;";
            else if (c == L'\r')
                out += L"&#13;";
            else if (isXmlChar(c))
                out += c;
        }
        return out;
    }

    bool isXmlName(const std::wstring& name)
    {
        if (name.empty() || !isNameStart(name[0]))
            return false;
        for (wchar_t c : name)
            if (!isNameChar(c))
                return false;
        return true;
    }
}
