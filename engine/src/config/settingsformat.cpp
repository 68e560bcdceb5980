// Text forms shared by the constants, the settings and the string dump.
#include "config/settingsformat.h"

#include "boundedconvert.h"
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
        // Read as a number first, so " 1abc" counts as 1 as a stream would read it; any number
        // but 0 and 1 is held at -1 or 2, which count as neither.
        int64_t number = -1;
        wstringToInt64Within(number, text, -1, 2);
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
}
