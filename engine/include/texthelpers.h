// Small text helpers used across the engine, the services library and the game: a wide text from
// a terminated UTF-8 string, ASCII lower-casing and replacing every occurrence of a wide text.
// The conversions themselves are in textencoding.h.
#pragma once

#include <string>

namespace Engine
{
    // The wide text of a terminated UTF-8 string (utf8ToWide of its bytes); null gives "".
    std::wstring wstringFromUtf8(const char* utf8);

    // Lower-cases the ASCII letters A-Z in place; every other byte, UTF-8 ones included, stays.
    // Returns the text.
    std::string& stringToLower(std::string& text);

    // Replaces every occurrence of what by by, left to right, resuming after each inserted text,
    // so a replacement holding what is not replaced again. An empty what changes nothing.
    // Returns -1 whatever happened (its callers' contract).
    int replaceAllWide(std::wstring& text, const std::wstring& what, const std::wstring& by);
}
