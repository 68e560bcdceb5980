// Fuzzes the interceptors' record in the mission save: planes read the bytes as records one
// after another; reading past a record without a plane must stop where reading it does, and a
// record taken must write itself again as the same bytes. Nothing may crash or hang.
#include "bytefile.h"

#include "game/aircraft/interceptor.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    // Counts the bytes written, keeping them.
    class cSink : public Engine::iFile
    {
    public:
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void*, uint32_t) override { return 0; }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            m_bytes.insert(m_bytes.end(), bytes, bytes + count);
            return count;
        }
        void close() override {}
        std::vector<uint8_t> m_bytes;
    };

    // The bytes read so far of a file over the data.
    uint32_t consumed(fuzztest::cByteFile& file)
    {
        uint32_t left = 0;
        uint8_t byte = 0;
        while (file.read(&byte, 1) == 1)
            ++left;
        return file.getSize() - left;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztest::cByteFile planes(data, size);
    fuzztest::cByteFile skipped(data, size);
    for (int i = 0; i < 16; ++i)
    {
        cInterceptor plane(nullptr, nullptr, false);
        const bool taken = plane.loadRecord(&planes);
        if (taken != cInterceptor::skipRecord(&skipped))
            std::abort();
        if (!taken)
            break;
        cSink again;
        plane.save(&again);
        fuzztest::cByteFile written(again.m_bytes.data(), again.m_bytes.size());
        cInterceptor copy(nullptr, nullptr, false);
        if (!copy.loadRecord(&written))
            std::abort();
        cSink twice;
        copy.save(&twice);
        if (twice.m_bytes != again.m_bytes)
            std::abort();
        (void)plane.estimateFallTime();
    }
    if (consumed(planes) != consumed(skipped))
        std::abort();
    return 0;
}
