// Turns the text grids of make_masks.txt (the battlefields' tower places, the info string's
// glyphs) into raw mask files: one byte per cell, row after row from the top. A mask file that
// the world editor saved into the repository's data folder (SOURCE_DATA_FOLDER) takes the place
// of its text grid, so edits made in the editor survive the next build.
//
// Usage: make_masks DESCRIPTION DATA_FOLDER [SOURCE_DATA_FOLDER]
#include "descriptionlines.h"
#include "outputfiles.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    struct sMask
    {
        std::string file;
        int line = 0;
        std::vector<uint8_t> cells;
        int rows = 0;
        // The rows of the grid the mask was declared under.
        int gridRows = 0;
    };

    std::vector<sMask> parseMasks(const std::string& text)
    {
        int columns = 0;
        int rows = 0;
        std::vector<sMask> masks;
        auto finish = [&](int line) {
            if (!masks.empty() && masks.back().rows != masks.back().gridRows)
                tools::failAtLine(line, masks.back().file + " has " + std::to_string(masks.back().rows) + " rows, the grid " + std::to_string(masks.back().gridRows));
        };
        for (const tools::sDescriptionLine& line : tools::splitDescription(text))
        {
            const std::string& keyword = line.words[0];
            if (keyword == "grid" && line.words.size() == 3)
            {
                columns = static_cast<int>(tools::parseNumberAt(line.words[1], line.number, 1, 256, true));
                rows = static_cast<int>(tools::parseNumberAt(line.words[2], line.number, 1, 256, true));
            }
            else if (keyword == "mask" && line.words.size() == 2)
            {
                if (columns == 0)
                    tools::failAtLine(line.number, "a mask before the grid line");
                finish(line.number);
                masks.push_back({line.words[1], line.number, {}, 0, rows});
            }
            else if (keyword == "row" && line.words.size() == 2)
            {
                if (masks.empty())
                    tools::failAtLine(line.number, "a row before any mask");
                const std::string& cells = line.words[1];
                if (static_cast<int>(cells.size()) != columns)
                    tools::failAtLine(line.number, "a row of " + std::to_string(cells.size()) + " cells, the grid has " + std::to_string(columns));
                for (char cell : cells)
                {
                    if (cell != '.' && (cell < '0' || cell > '2'))
                        tools::failAtLine(line.number, std::string("cell '") + cell + "' is none of . 0 1 2");
                    masks.back().cells.push_back(cell == '.' ? 0 : static_cast<uint8_t>(cell - '0'));
                }
                ++masks.back().rows;
            }
            else
                tools::failAtLine(line.number, "expected grid COLUMNS ROWS, mask FILE or row CELLS");
        }
        finish(0);
        return masks;
    }

    // The saved mask of that name in the source data folder, when there is one; it must hold
    // the grid's number of cells.
    bool readSavedMask(const std::filesystem::path& source, const sMask& mask, std::vector<uint8_t>& out)
    {
        const std::filesystem::path path = source / mask.file;
        if (source.empty() || !std::filesystem::is_regular_file(path))
            return false;
        std::ifstream in(path, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail())
            throw std::runtime_error("cannot read " + path.string());
        if (out.size() != mask.cells.size())
            throw std::runtime_error(path.string() + " holds " + std::to_string(out.size()) + " bytes, the grid of line " + std::to_string(mask.line) +
                                     " " + std::to_string(mask.cells.size()) + " cells");
        return true;
    }
}

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::cerr << "usage: make_masks DESCRIPTION DATA_FOLDER [SOURCE_DATA_FOLDER]\n";
        return 2;
    }
    try
    {
        const std::filesystem::path folder = argv[2];
        const std::filesystem::path source = argc == 4 ? argv[3] : "";
        for (const sMask& mask : tools::parseDescriptionFile(argv[1], parseMasks))
        {
            std::vector<uint8_t> saved;
            tools::writeGeneratedFile(folder / mask.file, readSavedMask(source, mask, saved) ? saved : mask.cells);
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_masks: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
