// The one interface through which all file content flows: disk files, pack entries, memory
// copies and the masked wrapper. Objects are owned by whoever received them.
#pragma once

#include <cstdint>

namespace Engine
{
    // Access bits of the file manager's open calls.
    constexpr uint32_t kGenericRead = 0x80000000u;
    constexpr uint32_t kGenericWrite = 0x40000000u;

    // Creation dispositions of disk files.
    constexpr uint32_t kCreateAlways = 2;
    constexpr uint32_t kOpenExisting = 3;

    // Seek origins.
    constexpr int kSeekSet = 0;
    constexpr int kSeekCur = 1;
    constexpr int kSeekEnd = 2;

    class iFile
    {
    public:
        // Closes the file, then frees it.
        virtual ~iFile() = default;
        // Size of the content in bytes.
        virtual uint32_t getSize() = 0;
        // Moves the position; what it returns depends on the kind of file.
        virtual int32_t seek(int32_t offset, int origin) = 0;
        // Bytes delivered; 0 at the end or on failure.
        virtual uint32_t read(void* buffer, uint32_t count) = 0;
        // Bytes written; 0 for read-only files.
        virtual uint32_t write(const void* buffer, uint32_t count) = 0;
        // Releases the underlying resource; later calls do nothing.
        virtual void close() = 0;
        // True when the content is stored masked.
        virtual bool isEncrypted() { return false; }
    };
}
