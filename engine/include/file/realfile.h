// A file on the disk, read and written through POSIX descriptors. Files it creates are private
// to the user (mode 0600).
#pragma once

#include "file/ifile.h"

#include <string>

namespace Engine
{
    class cRealFile : public iFile
    {
    public:
        // Opens the path: read-write for kGenericRead | kGenericWrite, write-only for kGenericWrite
        // alone, else read-only; kCreateAlways creates or empties it, anything else needs an
        // existing file. Throws cString<char> "Can't open file \"path\"." when it cannot or when the
        // path is no regular file (a named pipe is never waited on).
        cRealFile(const std::string& path, uint32_t access, uint32_t disposition);
        cRealFile(const std::wstring& path, uint32_t access, uint32_t disposition);
        ~cRealFile() override;

        cRealFile(const cRealFile&) = delete;
        cRealFile& operator=(const cRealFile&) = delete;

        // Size on disk with the position unchanged; 0 when closed.
        uint32_t getSize() override;
        // The new position, -1 when the seek fails, 0 when closed. Origin kSeekEnd counts from the end.
        int32_t seek(int32_t offset, int origin) override;
        // Bytes read; short at the end of the file or on an error.
        uint32_t read(void* buffer, uint32_t count) override;
        // Bytes written; short on an error.
        uint32_t write(const void* buffer, uint32_t count) override;
        // Releases the descriptor; later calls do nothing.
        void close() override;

        // True when what was written has reached the disk (fsync); false when closed or on failure.
        bool sync();

    private:
        int m_fd = -1;
    };
}
