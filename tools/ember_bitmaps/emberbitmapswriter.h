// The bitmaps-file writer: named bitmaps, each a list of frame rectangles in one atlas, and the
// atlas pixels, written as the bitmaps files the game's loader reads (names sorted by hash).
// Shared by the tests that need atlases and the fuzz target's seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sEmberAtlasFrame
{
    float uFrom = 0, vFrom = 0, uTo = 1, vTo = 1;
};

struct sEmberAtlasBitmap
{
    std::string name;
    std::vector<sEmberAtlasFrame> frames;
};

struct sEmberAtlasDesc
{
    std::vector<sEmberAtlasBitmap> bitmaps;
    uint32_t width = 0;
    uint32_t height = 0;
    // Rows top to bottom, 0xAARRGGBB; width × height of them.
    std::vector<uint32_t> pixels;
};

// The file's bytes; std::invalid_argument when the pixels do not match the size.
std::vector<uint8_t> writeEmberBitmapsFile(const sEmberAtlasDesc& atlas);
