// Wide text from a terminated UTF-8 string, ASCII lower-casing and replace-all on wide text.
#include "texthelpers.h"

#include "textencoding.h"

#include <cstring>

namespace Engine
{
    std::wstring wstringFromUtf8(const char* utf8)
    {
        if (utf8 == nullptr)
            return std::wstring();
        return decodeUtf8(utf8, std::strlen(utf8));
    }

    std::string& stringToLower(std::string& text)
    {
        for (char& c : text)
        {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    }

    int replaceAllWide(std::wstring& text, const std::wstring& what, const std::wstring& by)
    {
        // An empty pattern matches everywhere, including right after each insertion, and would
        // never end.
        if (what.empty())
            return -1;
        size_t position = 0;
        while ((position = text.find(what, position)) != std::wstring::npos)
        {
            text.replace(position, what.size(), by);
            position += by.size();
        }
        return -1;
    }
}
