// Fuzzes the battlefield's ground marks: the bytes are "game/dissolvings.xml"; every kind it
// describes (and a few it may not) is added over and over past the cap, faded and cleared.
// Nothing may crash or hang, and the cap always holds.
#include "fuzzfolders.h"

#include "file/filemanagerimpl.h"
#include "game/dissolvingmanager.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-dissolvings", "app_directory=\"fuzz-dissolvings\"");
        return s_root;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolders::writeBytes(rootFolder() / "app/data/game/dissolvings.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;

    std::vector<std::string> names = {"", "track", "wreck", "track_tyre"};
    Engine::cXML document(data, size);
    Engine::iXML* child = nullptr;
    std::string name;
    for (unsigned i = 0; i < 16 && document.getChildAt(i, child, &name); ++i)
        names.push_back(name);

    cDissolvingManager marks;
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 24; ++i)
            marks.addMark(Engine::cVector2(float(i), float(round)), 0.5f * float(i), names[size_t(i) % names.size()]);
        if (marks.getMarks().size() > marks.getMaxCount())
            std::abort();
        marks.update(0.25f);
    }
    for (int i = 0; i < 2000 && !marks.getMarks().empty(); ++i)
        marks.update(1.0f);
    marks.clear();
    return 0;
}
