// One entry of a zip pack, read through its own minizip instance of the pack. Read-only.
#pragma once

#include "file/ifile.h"

#include <minizip/unzip.h>

#include <string>

namespace Engine
{
    class cZipFile : public iFile
    {
    public:
        // Opens the entry at its stored directory position in its own instance of the pack (io
        // replaces minizip's stdio functions when given). Throws cString<char> with the message,
        // also left in getErrorString(), when the pack, the entry or its data cannot be opened.
        cZipFile(const std::wstring& packPath, const std::string& entryName, const unz_file_pos& position,
                 const zlib_filefunc64_def* io = nullptr);
        ~cZipFile() override;

        cZipFile(const cZipFile&) = delete;
        cZipFile& operator=(const cZipFile&) = delete;

        // The entry's uncompressed size, also after close.
        uint32_t getSize() override { return m_size; }
        // The new position in the uncompressed content; a target past the end moves to the end
        // and gives -1, as does a target that cannot be reached. 0 when closed.
        int32_t seek(int32_t offset, int origin) override;
        // Bytes delivered; 0 at the end, when closed, and for damaged data (failed inflate, data
        // cut short, or a checksum that does not match at the end of the entry).
        uint32_t read(void* buffer, uint32_t count) override;
        // Always 0: pack entries are read-only.
        uint32_t write(const void*, uint32_t) override { return 0; }
        // Closes the entry and the pack instance.
        void close() override;

    private:
        [[noreturn]] void fail(const std::string& message);
        bool reopenEntry();
        bool skipForward(uint32_t count);
        uint32_t readEntry(void* buffer, uint32_t count);

        unzFile m_zip = nullptr;
        uint32_t m_size = 0;
        zlib_filefunc64_def m_io{};
        unz_file_pos m_entryPosition{};
        std::string m_packPath;
        std::string m_entryName;
        uint32_t m_position = 0;  // in the uncompressed content
        uLong m_crc = 0;          // of the content delivered so far, from its start
        uLong m_expectedCrc = 0;
        bool m_broken = false;    // damaged data seen: every later read gives 0
    };
}
