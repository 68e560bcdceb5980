// Strings stored behind a 32-bit little-endian length: narrow ones as n bytes, wide ones as n
// UTF-16LE units. Read from memory or from an iFile, written to an iFile. Every reader checks the
// length against the bytes there are: a damaged length gives 0 and leaves the string unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine
{
    class iFile;

    // Bytes consumed (4 + n) from at most size bytes. A zero length consumes 4 and leaves the
    // string unchanged; 0 (string unchanged) when the length or the text runs past size.
    size_t readStringFromBuffer(const void* bytes, size_t size, std::string& out);

    // Bytes consumed (4 + 2n) from at most size bytes; the units are decoded with surrogate pairs.
    // A zero count consumes 4 and leaves the string unchanged; 0 (string unchanged) when the
    // count or the units run past size.
    size_t readWStringFromBuffer(const void* bytes, size_t size, std::wstring& out);

    // Bytes read (4 + n). A zero length reads 4 and leaves the string unchanged. 0 (string
    // unchanged) when the file ends before the length or the text; the file position is then
    // wherever the reading stopped. A forged length is never allocated ahead of the bytes.
    uint32_t readStringFromFile(iFile* file, std::string& out);

    // Bytes read (4 + 2n); the string becomes the units up to the first zero unit (empty for a
    // zero count). 0 (string unchanged) when the file ends early, as for readStringFromFile.
    uint32_t readWStringFromFile(iFile* file, std::wstring& out);

    // Bytes written: the length, then the bytes. 0 for a null file or a text too long for a
    // 32-bit length (nothing is written then).
    uint32_t writeStringToFile(iFile* file, const std::string& text);

    // Bytes written: the unit count, then the UTF-16LE units. 0 as for writeStringToFile.
    uint32_t writeWStringToFile(iFile* file, const std::wstring& text);
}
