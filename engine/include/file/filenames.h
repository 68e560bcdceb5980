// Name handling shared by the file classes: index keys, separators, extensions and the check
// that keeps caller-supplied names inside the user folder.
#pragma once

#include <string>

namespace Engine
{
    // The index container of loose files in the user folder.
    inline const std::string kUserContainer = "#common#";

    // The index key of a name: ASCII letters lower-cased, every other byte unchanged.
    std::string lowerAscii(const std::string& text);
    // The same key without a copy for a name that is one already (no capital ASCII letter):
    // the name itself, else its lower-cased copy placed in storage.
    const std::string& lowerAsciiKey(const std::string& text, std::string& storage);

    // The text with every '\\' replaced by '/'.
    std::string forwardSlashes(const std::string& text);
    std::wstring forwardSlashes(const std::wstring& text);

    // The lower-cased text after the last '.', empty when there is none.
    std::string getFileExtension(const std::string& path);

    // True when a relative name stays below its base folder: not absolute, no ".." part,
    // no zero byte.
    bool isContainedName(const std::string& name);
}
