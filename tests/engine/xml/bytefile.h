// A file over a byte string, for reading and writing documents without the file manager.
#pragma once

#include "file/ifile.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qmtest
{
    // Reads and writes move one shared position through the string, so after writing, a reader has
    // to seek back or open another cByteFile on bytes().
    class cByteFile : public Engine::iFile
    {
    public:
        explicit cByteFile(std::string bytes = {}) : m_bytes(std::move(bytes)) {}

        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t offset, int origin) override
        {
            const size_t base = origin == Engine::kSeekCur ? m_position : origin == Engine::kSeekEnd ? m_bytes.size() : 0;
            // A position past the end is kept: read() then gives 0, and write() fills the gap with
            // zero bytes.
            m_position = static_cast<size_t>(static_cast<int64_t>(base) + offset);
            return static_cast<int32_t>(m_position);
        }
        uint32_t read(void* buffer, uint32_t count) override
        {
            if (m_position >= m_bytes.size())
                return 0;
            // A read is cut at the end: with 10 bytes and the position at 8, asking for 4 gives 2.
            const size_t n = std::min<size_t>(count, m_bytes.size() - m_position);
            std::memcpy(buffer, m_bytes.data() + m_position, n);
            m_position += n;
            return static_cast<uint32_t>(n);
        }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            // Grows but never shrinks: 3 bytes written at position 2 of a 4-byte string make it 5
            // long.
            if (m_bytes.size() < m_position + count)
                m_bytes.resize(m_position + count);
            std::memcpy(m_bytes.data() + m_position, buffer, count);
            m_position += count;
            return count;
        }
        void close() override {}

        const std::string& bytes() const { return m_bytes; }

    private:
        std::string m_bytes;
        size_t m_position = 0;
    };
}
