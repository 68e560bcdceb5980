// Fuzzes the profile marks' reader: the bytes up to the first zero are the profile's text value of
// marks (as a damaged or edited profile may hold it), the rest an id. Whatever the value holds,
// an id added is found and the value then holds only well-formed marks, at most the number kept;
// an id removed is no longer found.
#include "fuzzfolders.h"

#include "common/gamestate.h"
#include "common/profilemarks.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    constexpr const char* kKey = "fuzz_marks";
    constexpr size_t kKept = 4;

    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-profile-marks", "app_directory=\"fuzz-profile-marks\"");
        return s_root;
    }

    // Marks of 16 lower-case hex digits, one blank between two, at most kKept.
    bool wellFormed(const std::string& value)
    {
        if (value.empty())
            return true;
        if ((value.size() + 1) % 17 != 0 || (value.size() + 1) / 17 > kKept)
            return false;
        for (size_t i = 0; i < value.size(); ++i)
        {
            const char c = value[i];
            const bool blank = i % 17 == 16;
            if (blank ? c != ' ' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        }
        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    cGameState state;
    setGameState(&state);
    {
        const uint8_t* end = data + size;
        const uint8_t* split = std::find(data, end, uint8_t{0});
        const std::string value(data, split);
        const std::string id(split == end ? end : split + 1, end);
        state.setString(kKey, value.c_str());
        hasProfileMark(kKey, id);
        removeProfileMark(kKey, id);
        if (hasProfileMark(kKey, id))
            std::abort();
        addProfileMark(kKey, id, kKept);
        if (!hasProfileMark(kKey, id) || !wellFormed(state.getString(kKey, "")))
            std::abort();
        removeProfileMark(kKey, id);
        if (hasProfileMark(kKey, id) || !wellFormed(state.getString(kKey, "")))
            std::abort();
    }
    setGameState(nullptr);
    return 0;
}
