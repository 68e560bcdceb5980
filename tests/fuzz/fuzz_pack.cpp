// Fuzzes the pack reader: the bytes become a pack in a data folder, a file manager indexes it,
// and every indexed name is opened, read whole and read again after seeks.
#include "enginestring.h"
#include "file/filemanagerimpl.h"
#include "file/ifile.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
    namespace fs = std::filesystem;

    void writeBytes(const fs::path& path, const void* data, size_t size)
    {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // One private folder per run, holding the program folder and the user folder.
    const fs::path& workFolder()
    {
        static const fs::path folder = [] {
            const char* base = std::getenv("QM_TEST_TMP");
            fs::path root = fs::path(base ? base : fs::temp_directory_path().string()) / ("fuzz-pack-" + std::to_string(getpid()));
            fs::remove_all(root);
            const std::string constants = "<constants><game app_directory=\"fuzz\"/></constants>";
            writeBytes(root / "app/data/sys/constants.xml", constants.data(), constants.size());
            fs::create_directories(root / "xdg");
            setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
            return root;
        }();
        return folder;
    }

    void readEverything(Engine::iFile& file)
    {
        char buffer[4096];
        uint64_t total = 0;
        // Bounded: a forged header may claim gigabytes that inflate from a few bytes.
        while (uint32_t got = file.read(buffer, sizeof(buffer)))
            if ((total += got) > (64u << 20))
                break;
        file.seek(1, Engine::kSeekSet);
        file.read(buffer, 16);
        file.seek(0, Engine::kSeekSet);
        file.read(buffer, 16);
        file.seek(3, Engine::kSeekEnd);
        file.read(buffer, 16);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& root = workFolder();
    writeBytes(root / "app/data/fuzz.pack", data, size);
    try
    {
        Engine::cFileManager files(Engine::utf8ToWide((root / "app/").string()), "pack",
                                   Engine::readApplicationDirectory);
        std::list<std::string> names;
        files.findFiles("", names, true);
        for (const std::string& name : names)
        {
            try
            {
                std::unique_ptr<Engine::iFile> file(files.openFile(name));
                if (file)
                    readEverything(*file);
            }
            catch (const Engine::cString<char>&)
            {
            }
        }
    }
    catch (const Engine::cString<char>&)
    {
    }
    return 0;
}
