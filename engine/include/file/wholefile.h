// The one whole-file read: the content of an open file or of an indexed name, read in bounded
// steps so that a size claimed by a damaged pack entry is never allocated before its bytes arrive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class iFile;

    // Reads a file from its current position to its reported size into out. True when every
    // byte of the reported size arrived; out then holds them. False (out holding what arrived)
    // when the file delivers fewer bytes than it claims.
    bool readWholeFile(iFile& file, std::vector<uint8_t>& out);

    // Reads the indexed file of that name whole through the file manager. False, with out
    // empty, when there is no file manager, the name is not indexed or its content cannot be
    // read whole; errors of the open itself (a thrown cString<char>) reach the caller.
    bool readWholeFile(const std::string& name, std::vector<uint8_t>& out);

    // True when the indexed file of that name opens and holds no more than limit bytes: the
    // readers of user files refuse anything larger as damage before reading a byte of it.
    bool isFileWithinSize(const std::string& name, uint32_t limit);
}
