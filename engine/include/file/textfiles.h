// Whole text files written into the user folder through the file manager (stored masked and
// replaced whole on close): bytes as they are, or UTF-16LE behind a byte-order mark.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    // Replaces the user-folder file with the text's bytes, unconverted; returns the bytes written.
    // 0 without a file manager; createFile's cString<char> error reaches the caller.
    uint32_t writeTextFile(const std::string& name, const std::string& text);

    // Replaces the user-folder file with FF FE and the text in UTF-16LE; returns the bytes
    // written, the mark included. Errors as for writeTextFile.
    uint32_t writeUtf16File(const std::string& name, const std::wstring& text);
}
