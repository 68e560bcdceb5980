// Fuzzes the UTF-8 and UTF-16LE decoders and checks that decoding what was encoded is stable.
#include "textencoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::wstring wide = Engine::decodeUtf8(bytes, size);
    const std::string utf8 = Engine::wideToUtf8(wide);
    // Encoding drops zero characters, and a leading U+FEFF encodes as the byte-order mark that
    // decoding skips: text with neither decodes back to itself.
    const bool keepsEverything = wide.find(L'\0') == std::wstring::npos && (wide.empty() || wide[0] != 0xFEFF);
    if (keepsEverything && Engine::utf8ToWide(utf8) != wide)
        std::abort();
    const std::wstring fromUtf16 = Engine::utf16leToWide(bytes, size);
    const std::string utf16 = Engine::wideToUtf16le(fromUtf16);
    if (utf16.size() > size)
        std::abort();
    const std::string escaped = Engine::escapeXml(std::string(bytes, size));
    if (Engine::unescapeXml(escaped) != std::string(bytes, size))
        std::abort();
    return 0;
}
