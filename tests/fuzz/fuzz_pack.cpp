// Fuzzes the pack reader: the bytes become a pack in a data folder, a file manager indexes it,
// and every indexed name is opened, read whole and read again after seeks.
#include "enginestring.h"
#include "file/filemanagerimpl.h"
#include "file/ifile.h"
#include "fuzzfolders.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>

namespace
{
    namespace fs = std::filesystem;

    // One private folder per run, holding the program folder and the user folder.
    const fs::path& workFolder()
    {
        static const fs::path folder = fuzzfolders::makeGameFolders("fuzz-pack", "app_directory=\"fuzz\"");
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
    fuzzfolders::writeBytes(root / "app/data/fuzz.pack", data, size);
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
