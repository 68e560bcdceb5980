// Where the benchmark programs find the build's content: they live in the build's bench/ folder,
// beside the data/ folder that the build fills, so nothing about the source tree is compiled in.
#pragma once

#include <filesystem>
#include <string>

namespace bench
{
    // A file of the build's data folder, e.g. "sys/icon.bmp".
    inline std::string buildDataFile(const std::string& relative)
    {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        return (self.parent_path().parent_path() / "data" / relative).string();
    }
}
