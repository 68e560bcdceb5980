// Fuzzes the masked-file wrapper: the bytes become a loose file read through it with seeks, and
// bytes appended through it must read back unchanged whatever the file held.
#include "file/crypt.h"
#include "fuzzfolders.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
    namespace fs = std::filesystem;

    const std::string& filePath()
    {
        static const std::string path = [] {
            const char* base = std::getenv("QM_TEST_TMP");
            const fs::path folder = fs::path(base ? base : fs::temp_directory_path().string());
            fs::create_directories(folder);
            return (folder / ("fuzz-masked-" + std::to_string(getpid()))).string();
        }();
        static const fuzzfolders::cRemovedAtExit removed(path);
        return path;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(filePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    char buffer[256];
    {
        Engine::cCryptFile file(filePath(), Engine::kGenericRead, Engine::kOpenExisting);
        const bool masked = file.isEncrypted();
        const uint32_t contentSize = file.getSize();
        if (contentSize != (masked ? size - 4 : size))
            std::abort();
        uint32_t total = 0;
        while (uint32_t got = file.read(buffer, sizeof(buffer)))
            total += got;
        if (total != contentSize)
            std::abort();
        // Seek targets taken from the input itself, inside the signature and past the end too.
        for (size_t i = 0; i < 4 && i < size; ++i)
        {
            file.seek(static_cast<int32_t>(data[i] % (size + 8)), Engine::kSeekSet);
            file.read(buffer, 7);
        }
    }
    {
        Engine::cCryptFile file(filePath(), Engine::kGenericRead | Engine::kGenericWrite, Engine::kOpenExisting);
        file.seek(0, Engine::kSeekEnd);
        if (file.write("xyz", 3) != 3)
            std::abort();
        file.seek(-3, Engine::kSeekEnd);
        if (file.read(buffer, 3) != 3 || std::memcmp(buffer, "xyz", 3) != 0)
            std::abort();
    }
    return 0;
}
