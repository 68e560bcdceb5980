// Pack access through minizip: the file functions that open packs, the program-wide entry
// positions, and the scan over a pack's entries that the index is built from.
#pragma once

#include <minizip/unzip.h>

#include <map>
#include <string>

namespace Engine
{
    // Where each indexed pack entry sits in its pack's central directory, so it opens without a
    // search. Filled while the file manager builds its index, cleared when it goes.
    inline std::map<std::string, unz_file_pos> s_entryPositions;

    // Entry names this long or longer are beyond what the pack format here allows.
    constexpr size_t kMaxEntryName = 256;

    // minizip's stdio file functions (or base, when given) with the open replaced by one that
    // takes the UTF-8 path and allows only read, update and create.
    zlib_filefunc64_def makePackFileFunctions(const zlib_filefunc64_def* base);

    // Opens a pack for a scan; null for a pack without entries. When it cannot be opened, shows
    // two message boxes (the path followed by " is cannot be opened.", then the system error
    // code) and throws the first text.
    unzFile openPackForScan(const std::wstring& path);

    // Moves to the first entry and gives its name; false for an empty pack. Throws cString<char>
    // when the directory cannot be read. Names of kMaxEntryName bytes or more are skipped.
    bool firstPackEntry(unzFile pack, std::string& name);

    // Moves to the next entry and gives its name; false at the end. Throws cString<char> when the
    // directory cannot be read. Names of kMaxEntryName bytes or more are skipped.
    bool nextPackEntry(unzFile pack, std::string& name);

    // Closes a scan; throws cString<char> "Error has occurred while closing zip find." on failure.
    void closePackScan(unzFile pack);
}
