// Fuzzes the profile list: the bytes become the user folder's "profiles.xml"; the game's start-up
// reads it, opens the current profile, saves, switches to each listed profile and deletes one.
// Every save must succeed, the list written must parse, and a saved value must read back.
#include "config/constants.h"
#include "debug.h"
#include "file/filemanagerimpl.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <unistd.h>

#include "fuzzfolders.h"

namespace
{
    namespace fs = std::filesystem;

    struct sFolders
    {
        std::string app;
        fs::path profiles;
    };

    using fuzzfolders::writeBytes;

    // A program folder with its constants and a private user folder: never the real one.
    const sFolders& folders()
    {
        static const sFolders s_folders = [] {
            const fs::path root = fuzzfolders::makeGameFolders("fuzz-profiles", "app_directory=\"fuzz-profiles\" profiles=\"profiles\"");
            return sFolders{(root / "app").string() + "/", root / "xdg/fuzz-profiles/profiles"};
        }();
        return s_folders;
    }

    void fail(const char* what, const std::string& name)
    {
        std::fprintf(stderr, "fuzz_profiles: %s (profile '%s', %s)\n", what, name.c_str(), Engine::getErrorString().c_str());
        std::abort();
    }

    struct sServices
    {
        sServices()
            : files(Engine::utf8ToWide(folders().app), "pack", Engine::readApplicationDirectory)
            , constants("sys/constants.xml")
        {
        }
        Engine::cFileManager files;
        Engine::cResourceManager resources;
        Engine::cConstants constants;
    };

    // The game's start-up: the name to open, from the list or its backup.
    std::string currentUser()
    {
        std::string name;
        bool clean = true;
        Engine::cProfile::readCurrentUser(name, &clean, nullptr, false);
        if (!clean)
        {
            Engine::cProfile::restoreProfileListFromBackup(&clean, nullptr);
            Engine::cProfile::readCurrentUser(name, &clean, nullptr, false);
        }
        return name.empty() ? std::string("fuzz") : name;
    }

    // Opens a profile, stores a mark and saves; the list written must parse. The name is a copy:
    // it may be the open profile's own, which the reset frees.
    void openAndSave(std::unique_ptr<Engine::cProfile>& profile, std::string name, int mark)
    {
        profile.reset();
        profile = std::make_unique<Engine::cProfile>(name.c_str());
        Engine::cIntProperties::setValue("fuzz_mark", mark);
        if (!profile->save())
            fail("save failed", name);
        bool clean = false;
        std::string current;
        Engine::cProfile::readCurrentUser(current, &clean, nullptr, false);
        if (!profile->getName().empty() && !clean)
            fail("the written list does not parse", name);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ec;
    fs::remove_all(folders().profiles, ec);
    writeBytes(folders().profiles / "profiles.xml", data, size);

    std::string opened;
    int lastMark = 1;
    {
        sServices services;
        std::unique_ptr<Engine::cProfile> profile;
        openAndSave(profile, currentUser(), lastMark);
        std::list<std::string> names;
        profile->getProfileNames(names);
        for (const std::string& name : names)
        {
            if (lastMark > 4)
                break;
            openAndSave(profile, name, ++lastMark);
        }
        if (names.size() > 1)
        {
            profile->deleteProfile(names.front().c_str());
            if (!profile->getName().empty())
                openAndSave(profile, profile->getName(), ++lastMark);
        }
        opened = profile->getName();
    }

    // A fresh start reads the last saved profile back with its mark.
    if (!opened.empty())
    {
        sServices services;
        const std::string name = currentUser();
        if (name != opened)
            fail("the list names another profile", name);
        Engine::cProfile profile(name.c_str());
        if (!Engine::cIntProperties::hasValue("fuzz_mark") || Engine::cIntProperties::getValue("fuzz_mark") != lastMark)
            fail("the saved value was lost", name);
    }
    return 0;
}
