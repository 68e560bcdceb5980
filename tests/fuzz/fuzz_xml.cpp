// Fuzzes the XML text reader (with its in-document templates) and checks that what the text and
// binary writers produce from the tree reads back to the same text.
#include "xml/xml.h"

#include "file/ifile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
    // A write-only file collecting bytes.
    class cSink : public Engine::iFile
    {
    public:
        uint32_t getSize() override { return static_cast<uint32_t>(m_bytes.size()); }
        int32_t seek(int32_t, int) override { return 0; }
        uint32_t read(void*, uint32_t) override { return 0; }
        uint32_t write(const void* buffer, uint32_t count) override
        {
            m_bytes.append(static_cast<const char*>(buffer), count);
            return count;
        }
        void close() override {}
        std::string m_bytes;
    };

    std::string textOf(Engine::cXML& tree)
    {
        cSink sink;
        tree.writeNode(&sink, 0, "root");
        return sink.m_bytes;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cXML document(data, size);
    const std::string written = textOf(document);

    Engine::cXML again(written.data(), written.size());
    if (textOf(again) != written)
        std::abort();

    cSink binary;
    document.writeBinary(&binary, true);
    Engine::cXML fromBinary;
    if (fromBinary.readBinary(binary.m_bytes.data(), binary.m_bytes.size(), true) != binary.m_bytes.size())
        std::abort();
    if (textOf(fromBinary) != written)
        std::abort();
    return 0;
}
