// Text as XML can hold it: names and attribute text.
#include "xml/xmlsafetext.h"

#include "textencoding.h"

namespace Engine
{
    namespace
    {
        // The name characters of XML 1.0 (fifth edition) beyond ASCII, limited to the basic plane:
        // the XML reader refuses names with characters above it.
        bool isNameStartBeyondAscii(wchar_t c)
        {
            // The gaps leave out signs that are not letters, such as 0xD7 (times) and 0xF7
            // (divide).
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
            // Digits, the hyphen and the dot may follow a name's start but not open it, so "a-1"
            // is a name and "1a" is not.
            return isNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7
                   || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
        }

        bool isXmlChar(wchar_t c)
        {
            return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
                   || (c >= 0x10000 && c <= 0x10FFFF);
        }
    }

    // Escapes the text, then drops characters XML 1.0 cannot hold, such as 0x01. The references
    // below are written after escapeXmlW has run, so their own ampersands do not pass through it.
    std::wstring xmlSafeText(const std::wstring& text)
    {
        const std::wstring escaped = escapeXmlW(text);
        std::wstring out;
        out.reserve(escaped.size());
        for (wchar_t c : escaped)
        {
            // A parser turns a literal tab or line break in an attribute value into a space. As a
            // reference it survives the round trip: a tab between a and b is written a&#9;b.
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
        // The empty test must come first, since name[0] is read next.
        if (name.empty() || !isNameStart(name[0]))
            return false;
        for (wchar_t c : name)
            if (!isNameChar(c))
                return false;
        return true;
    }
}
