// A file that collects what is written into a string in memory, so that a record can be composed
// whole before it goes to the disk in one checked write.
#pragma once

#include "file/ifile.h"

#include <string>

namespace Engine
{
    class cStringFile : public iFile
    {
    public:
        // Size of what was written.
        uint32_t getSize() override { return static_cast<uint32_t>(m_text.size()); }
        // Always -1: writes only append.
        int32_t seek(int32_t, int) override { return -1; }
        // Always 0: the content is taken whole through text().
        uint32_t read(void*, uint32_t) override { return 0; }
        // Appends every byte.
        uint32_t write(const void* buffer, uint32_t count) override
        {
            m_text.append(static_cast<const char*>(buffer), count);
            return count;
        }
        void close() override {}

        const std::string& text() const { return m_text; }

    private:
        std::string m_text;
    };
}
