// Private folders for fuzz targets that build a file manager: a program folder with its
// constants, and a user folder of their own (never the real one).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fuzzfolders
{
    namespace fs = std::filesystem;

    // Writes bytes to a file, creating its folders.
    inline void writeBytes(const fs::path& path, const void* data, size_t size)
    {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // Removes a folder when the program exits normally (a crash leaves it to be looked at).
    class cRemovedAtExit
    {
    public:
        explicit cRemovedAtExit(fs::path path) : m_path(std::move(path)) {}
        ~cRemovedAtExit()
        {
            std::error_code ec;
            fs::remove_all(m_path, ec);
        }
        cRemovedAtExit(const cRemovedAtExit&) = delete;
        cRemovedAtExit& operator=(const cRemovedAtExit&) = delete;

    private:
        fs::path m_path;
    };

    // Makes <tmp>/<name>-<pid>/app/data/sys/constants.xml with the given game attributes and
    // points XDG_DATA_HOME at <tmp>/<name>-<pid>/xdg; returns that root. A target makes one: the
    // first root of the program goes when it exits.
    inline fs::path makeGameFolders(const std::string& name, const std::string& gameAttributes)
    {
        const char* base = std::getenv("QM_TEST_TMP");
        const fs::path root = fs::path(base ? base : fs::temp_directory_path().string()) / (name + "-" + std::to_string(getpid()));
        static const cRemovedAtExit removed(root);
        std::error_code ec;
        fs::remove_all(root, ec);
        const std::string constants = "<constants><game " + gameAttributes + "/></constants>";
        writeBytes(root / "app/data/sys/constants.xml", constants.data(), constants.size());
        setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
        return root;
    }

    // makeGameFolders with app_directory = name and a 1 x 1 RAW texture "one.raw" in the data
    // folder; returns the program folder with its trailing slash.
    inline std::string makeAppWithTexture(const std::string& name)
    {
        const auto root = makeGameFolders(name, "app_directory=\"" + name + "\"");
        const char raw[] = {'R', 'A', 'W', 0, 1, 0, 1, 0, 1, 2, 3, 4};
        writeBytes(root / "app/data/one.raw", raw, sizeof(raw));
        return (root / "app").string() + "/";
    }
}
