// Text forms shared by the constants, the settings and the string dump: reading a file of
// sections, the value texts of the typed lookups ("C" locale), XML-safe text and whole-file writes.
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

    // The text with the five XML special characters as entity references, tab, line feed and
    // carriage return as character references (so they survive attribute normalisation), and
    // the characters XML cannot hold at all (other controls, surrogates, U+FFFE, U+FFFF, values
    // past U+10FFFF) left out. Readable back by any XML reader as the same text, less those.
    std::wstring xmlSafeText(const std::wstring& text);

    // True when the text can be written as an XML element or attribute name.
    bool isXmlName(const std::wstring& name);
}
