// Text as XML can hold it: element and attribute names, and text written into attributes.
#pragma once

#include <string>

namespace Engine
{
    // The text with the five XML special characters as entity references, tab, line feed and
    // carriage return as character references (so they survive attribute normalisation), and
    // the characters XML cannot hold at all (other controls, surrogates, U+FFFE, U+FFFF, values
    // past U+10FFFF) left out. Readable back by any XML reader as the same text, less those.
    std::wstring xmlSafeText(const std::wstring& text);

    // True when the text can be written as an XML element or attribute name.
    bool isXmlName(const std::wstring& name);
}
