// Writes the particle files described in a description text (tools/make_particles.txt) into a
// data folder: make_particles DESCRIPTION DATA_FOLDER. Each file is written beside its final name
// and renamed over it, so a failed run leaves no half-written file.
#include "emberwriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make_particles DESCRIPTION DATA_FOLDER\n";
        return 2;
    }
    try
    {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::ostringstream text;
        text << in.rdbuf();
        for (const sEmberEffect& effect : parseEmberDescription(text.str()))
        {
            const std::filesystem::path target = std::filesystem::path(argv[2]) / effect.fileName;
            std::filesystem::create_directories(target.parent_path());
            const std::vector<uint8_t> bytes = writeEmberFile(effect.file);
            std::filesystem::path temporary = target;
            temporary += ".tmp";
            {
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                if (!out.flush())
                    throw std::runtime_error("cannot write " + temporary.string());
            }
            std::filesystem::rename(temporary, target);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "make_particles: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
