// Writes the seed corpus of the bitmaps-file fuzz target with the bitmaps writer: an atlas of
// two names, one of one name and frame, one without names, and the one-name atlas with an
// infinite frame edge (a finding: its pixel width converted infinity to an integer).
// Run by hand: make_ember_bitmaps_seeds <source>/tests/fuzz/corpus/ember_bitmaps
#include "emberbitmapswriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

namespace
{
    bool save(const std::filesystem::path& folder, const char* name, const sEmberAtlasDesc& atlas)
    {
        const std::vector<uint8_t> bytes = writeEmberBitmapsFile(atlas);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out.flush());
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_ember_bitmaps_seeds CORPUS_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    sEmberAtlasDesc two;
    two.width = 8;
    two.height = 4;
    two.pixels.assign(32, 0xFF204080u);
    two.bitmaps = {{"spark", {{0, 0, 0.5f, 0.5f}, {0.5f, 0, 1, 0.5f}}}, {"ring", {{0, 0.5f, 1, 1}}}};
    sEmberAtlasDesc one;
    one.width = 2;
    one.height = 1;
    one.pixels = {0xFFFF0000u, 0x8000FF00u};
    one.bitmaps = {{"smoke", {{0, 0, 1, 1}}}};
    sEmberAtlasDesc none;
    none.width = 1;
    none.height = 1;
    none.pixels = {0};
    sEmberAtlasDesc infinite = one;
    infinite.bitmaps = {{"smoke", {{0, 0, std::numeric_limits<float>::infinity(), 1}}}};
    bool ok = save(folder, "two_names.bin", two);
    ok &= save(folder, "infinite_frame_edge.bin", infinite);
    ok &= save(folder, "one_name.bin", one);
    ok &= save(folder, "no_names.bin", none);
    if (!ok)
    {
        std::cerr << "make_ember_bitmaps_seeds: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
