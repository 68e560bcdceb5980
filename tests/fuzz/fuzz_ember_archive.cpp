// Fuzzes the particle library's archive strings: the bytes are read as strings until the archive
// throws; every string read must be within the input and come back the same after writing it.
#include "ember/emberarchive.h"
#include "ember/emberexception.h"
#include "ember/emberfile.h"
#include "ember/emberstring.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace EmberParticles;
    if (size > 1 << 24)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    Engine::CMemoryFile file(bytes.data(), static_cast<int32_t>(bytes.size()));
    Engine::CArchive archive(&file);
    try
    {
        for (;;)
        {
            const int32_t before = file.Tell();
            CString text;
            archive.ReadString(text);
            if (text.GetLength() > file.Tell() - before)
                std::abort();

            Engine::CMemoryFile copy;
            Engine::CArchive writer(&copy);
            writer.WriteString(text);
            copy.Seek(0, 0);
            CString again;
            writer.ReadString(again);
            if (!(again == text) || copy.Tell() != copy.GetSize())
                std::abort();
            if (file.Tell() == before)
                break;
        }
    }
    catch (const Engine::CException&)
    {
    }
    return 0;
}
