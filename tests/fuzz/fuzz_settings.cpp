// Fuzzes the settings: the bytes become the user folder's settings file, which is loaded, read
// and saved. The save must succeed, and a text-form file must read back as the same table.
#include "config/settings.h"
#include "debug.h"
#include "file/filemanagerimpl.h"
#include "file/ifile.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"
#include "xml/xmlsafetext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "fuzzfolders.h"

namespace
{
    namespace fs = std::filesystem;
    using Table = std::map<std::string, std::map<std::string, std::wstring>>;

    const char* const kFile = "sys/settings.xml";

    struct sFolders
    {
        std::string app;
        std::string settings;
    };

    using fuzzfolders::writeBytes;

    // A program folder with its constants and a private user folder: never the real one.
    const sFolders& folders()
    {
        static const sFolders s_folders = [] {
            const fs::path root = fuzzfolders::makeGameFolders("fuzz-settings", "app_directory=\"fuzz-settings\"");
            return sFolders{(root / "app").string() + "/", (root / "xdg/fuzz-settings" / kFile).string()};
        }();
        return s_folders;
    }

    // What the settings read from a document: attributes of the root's children, merged by name.
    Table tableOf(const Engine::cXML& document)
    {
        Table table;
        // A save leaves out, with a warning, names that are no XML names (the reader may be more
        // lenient than the standard's name rule, as for U+00AA in a UTF-16 file).
        for (const auto& [name, section] : document.getChildrenTable())
        {
            if (!Engine::isXmlName(Engine::utf8ToWide(name)))
                continue;
            for (const auto& [key, value] : section.getAttributesTable())
                if (Engine::isXmlName(Engine::utf8ToWide(key)))
                    table[name][key] = value;
        }
        return table;
    }

    void fail(const char* what)
    {
        std::fprintf(stderr, "fuzz_settings: %s (%s)\n", what, Engine::getErrorString().c_str());
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeBytes(folders().settings, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(folders().app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;

    // The content as the reader sees it (a masked file is unmasked); the binary form may carry
    // names XML text cannot hold, which a save leaves out, so only the text form is compared.
    bool textForm = true;
    if (std::unique_ptr<Engine::iFile> file{files.openFile(kFile)})
    {
        char first = 0;
        textForm = file->read(&first, 1) == 0 || first != '>';
    }
    Table expected = tableOf(Engine::cXML(kFile));

    {
        Engine::cSettings settings(kFile);
        int width = 800;
        float music = 1.0f;
        bool fullscreen = false;
        std::string group;
        DXColor color;
        Engine::cVector3 vector;
        settings.getInt("graphics", "width", width, -1, 16385);
        settings.getFloat("Sound", "Music", music, 0.0f, 1.0f);
        settings.getBool("graphics", "fullscreen", fullscreen);
        settings.getString("payments", "group", group);
        settings.getColor("graphics", "color", color);
        settings.getVector3("graphics", "vector", vector, -1.0e6f, 1.0e6f);
        for (const auto& [section, key] : {std::pair{"graphics", "width"}, {"Sound", "Music"}, {"graphics", "fullscreen"},
                                           {"payments", "group"}, {"graphics", "color"}, {"graphics", "vector"}})
            expected[section].try_emplace(key);
        if (!settings.save())
            fail("save failed");
    }

    Engine::cXML saved(kFile);
    if (!Engine::getErrorString().empty())
        fail("the saved file does not read");
    if (textForm && tableOf(saved) != expected)
        fail("the saved file reads back as another table");
    return 0;
}
