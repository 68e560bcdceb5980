// A whole indexed file copied into memory, read-only (the sound decoders read from it).
#pragma once

#include "file/ifile.h"

#include <string>
#include <vector>

namespace Engine
{
    class cMemoryFile : public iFile
    {
    public:
        // Copies the indexed file of that name through the file manager. A name that is not
        // indexed, one that no longer opens (its file or pack gone since the index was built),
        // or whose content cannot be read whole, gives an empty file.
        explicit cMemoryFile(const std::string& name);

        // Size of the copy.
        uint32_t getSize() override { return m_size; }
        // 0, or -1 (position left at the end) when the target lies past the end.
        int32_t seek(int32_t offset, int origin) override;
        // Bytes copied out; fewer at the end, 0 past it.
        uint32_t read(void* buffer, uint32_t count) override;
        // Always 0: the copy is read-only.
        uint32_t write(const void*, uint32_t) override { return 0; }
        // Nothing to release before destruction.
        void close() override {}

    private:
        std::vector<uint8_t> m_data;
        uint32_t m_position = 0;
        uint32_t m_size = 0;
    };
}
