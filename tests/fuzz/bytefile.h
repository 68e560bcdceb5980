// A read-only engine file over the fuzzer's bytes, so decoders that read through iFile can be
// fed without a file manager.
#pragma once

#include "file/ifile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fuzztest
{
    class cByteFile : public Engine::iFile
    {
    public:
        cByteFile(const uint8_t* data, size_t size) : m_data(data), m_size(static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX))) {}

        uint32_t getSize() override { return m_size; }
        // 0, or -1 (position left at the end) for a target outside the bytes.
        int32_t seek(int32_t offset, int origin) override
        {
            int64_t target = offset;
            if (origin == Engine::kSeekCur)
                target += m_position;
            else if (origin == Engine::kSeekEnd)
                target += m_size;
            if (target < 0 || target > m_size)
            {
                m_position = m_size;
                return -1;
            }
            m_position = static_cast<uint32_t>(target);
            return 0;
        }
        uint32_t read(void* buffer, uint32_t count) override
        {
            count = std::min(count, m_size - m_position);
            if (count)
                std::memcpy(buffer, m_data + m_position, count);
            m_position += count;
            return count;
        }
        uint32_t write(const void*, uint32_t) override { return 0; }
        void close() override {}

    private:
        const uint8_t* m_data;
        uint32_t m_size;
        uint32_t m_position = 0;
    };
}
