// Text conversions shared by the engine and the game: UTF-8 <-> wide text, the UTF-16LE boundary
// of stored and sent 16-bit text, and escaping of the five XML entity references.
// Wide text holds Unicode code points (wchar_t is 32 bits here).
#pragma once

#include <cstddef>
#include <string>

namespace Engine
{
    // UTF-8 of count wide characters. A zero character is dropped; a lone surrogate half becomes
    // its own three-byte sequence (decodeUtf8 gives it back); values past U+10FFFF become U+FFFD.
    std::string encodeUtf8(const wchar_t* text, size_t count);

    // Wide text of count UTF-8 bytes. A leading byte-order mark is skipped; a sequence cut short
    // at the end produces nothing; an invalid sequence becomes one U+FFFD for its maximal
    // subpart and decoding starts afresh at the next byte. Lone surrogate halves encoded as
    // three bytes (as encodeUtf8 writes them) decode back to the half.
    std::wstring decodeUtf8(const char* bytes, size_t count);

    // Replace the output's content with the conversion of the whole input.
    void wideToUtf8(const std::wstring& wide, std::string& out);
    void utf8ToWide(const std::string& utf8, std::wstring& out);
    std::string wideToUtf8(const std::wstring& wide);
    std::wstring utf8ToWide(const std::string& utf8);

    // The one pair of converters for 16-bit text at a storage or wire boundary: UTF-16LE bytes
    // with surrogate pairs. A lone surrogate passes through as its own unit both ways; an odd
    // last byte is ignored. No byte-order mark is added or removed.
    std::string wideToUtf16le(const std::wstring& wide);
    std::wstring utf16leToWide(const char* bytes, size_t count);

    // The five characters & ' > < " replaced by their entity references (ampersand first).
    std::string escapeXml(const std::string& text);
    std::wstring escapeXmlW(const std::wstring& text);

    // The five entity references replaced by their characters, "&amp;" last, so that
    // unescape(escape(x)) == x. Other references stay as they are.
    std::string unescapeXml(const std::string& text);
    std::wstring unescapeXmlW(const std::wstring& text);
}
