// Text forms shared by the constants, the settings and the string dump: reading a file of
// sections, the value texts of the typed lookups ("C" locale) and whole-file writes.
#pragma once

#include "dxcolor.h"
#include "vector3.h"

#include <cstdint>
#include <map>
#include <string>

namespace Engine
{
    // Section name -> key -> value, each name in byte order.
    using SectionTable = std::map<std::string, std::map<std::string, std::wstring>>;

    // Adds every attribute of every element under the root of the file's document to the table,
    // children in the document's iteration order, a later value replacing an earlier one. Nothing
    // is added without a resource manager or for a missing file.
    void readSectionTable(const std::string& fileName, SectionTable& table);

    // Reads 0 as false and 1 as true; any other text leaves the value unchanged.
    void readBoolText(bool& value, const std::wstring& text);

    // "1" or "0".
    std::wstring boolText(bool value);
    // "0x" and the packed 0xAARRGGBB value in lower-case hexadecimal without leading zeros.
    std::wstring colorText(const DXColor& value);
    // The three floats separated by single spaces.
    std::wstring vector3Text(const cVector3& value);
}
