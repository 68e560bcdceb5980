// Whole text files written into the user folder through the file manager (stored masked and
// replaced whole on close): bytes as they are, or UTF-16LE behind a byte-order mark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine
{
    // Replaces the user-folder file with the text's bytes, unconverted; returns the bytes written.
    // 0 without a file manager; createFile's cString<char> error reaches the caller.
    uint32_t writeTextFile(const std::string& name, const std::string& text);

    // Replaces the user-folder file with FF FE and the text in UTF-16LE; returns the bytes
    // written, the mark included. Errors as for writeTextFile.
    uint32_t writeUtf16File(const std::string& name, const std::wstring& text);

    // Runs a whole-file writer of these helpers for a user-folder file and checks it: false, with
    // the cause in the last-error text, when it wrote fewer than expected bytes, threw, or the new
    // file could not be put in place (the old file then stays as it was).
    bool replaceUserFile(const std::string& name, uint32_t expected, const std::function<uint32_t()>& writer);

    // Replaces the user-folder file with the bytes, checked as replaceUserFile checks.
    bool replaceUserFileWith(const std::string& name, const std::string& bytes);

    // Keeps a damaged user file aside once: moves it to the name + suffix unless a file of that
    // name exists already (a file kept before is never replaced). Nothing is ever deleted; false
    // when nothing was moved.
    bool keepUserFileAside(const std::string& name, const std::string& suffix);
}
