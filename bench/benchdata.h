// Where the benchmark programs find the build's content and the built game: they live in the
// build's bench/ folder, beside the data/ folder that the build fills and the program
// "quillmarch", so nothing about the build or source tree is compiled in.
#pragma once

#include <filesystem>
#include <string>

namespace bench
{
    // The build folder: the parent of the bench/ folder that holds this benchmark's executable.
    inline std::filesystem::path buildFolder()
    {
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        return self.parent_path().parent_path();
    }

    // A file of the build's data folder, e.g. "sys/icon.bmp".
    inline std::string buildDataFile(const std::string& relative)
    {
        return (buildFolder() / "data" / relative).string();
    }

    // The game a benchmark runs: the program its first argument names, else the built one beside
    // the bench/ folder.
    inline std::filesystem::path gameProgram(int argc, char** argv)
    {
        if (argc > 1 && argv[1][0] != '\0')
            return std::filesystem::absolute(argv[1]);
        return buildFolder() / "quillmarch";
    }
}
