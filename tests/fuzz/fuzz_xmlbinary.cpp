// Fuzzes the binary XML reader through a file, as documents are read; whatever it accepts must
// write back to a binary form that reads again to the same bytes.
#include "xml/xml.h"

#include "enginestring.h"
#include "file/ifile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
    class cBytes : public Engine::iFile
    {
    public:
        explicit cBytes(std::string bytes = {}) : m_bytes(std::move(bytes)) {}
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t, int) override { return 0; }
        uint32_t read(void* buffer, uint32_t count) override
        {
            const size_t n = std::min<size_t>(count, m_bytes.size() - m_position);
            std::memcpy(buffer, m_bytes.data() + m_position, n);
            m_position += n;
            return static_cast<uint32_t>(n);
        }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            m_bytes.append(static_cast<const char*>(buffer), count);
            return count;
        }
        void close() override {}
        std::string m_bytes;
        size_t m_position = 0;
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The binary form is chosen by its marker; give every input one.
    std::string bytes(">");
    bytes.append(reinterpret_cast<const char*>(data), size);
    cBytes file(bytes);
    try
    {
        Engine::cXML document(&file, "fuzz.xml");
        cBytes first;
        document.writeBinary(&first, true);
        cBytes reread(first.m_bytes);
        Engine::cXML again(&reread, "again.xml");
        cBytes second;
        again.writeBinary(&second, true);
        if (second.m_bytes != first.m_bytes)
            std::abort();
    }
    catch (const Engine::cString<char>&)
    {
        // Damaged data is refused with the error text.
    }
    return 0;
}
