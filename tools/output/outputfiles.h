// Writing what the content generators make: PNG pages with IHDR, IDAT and IEND only, and files
// replaced whole so that an interrupted build never leaves half a file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools
{
    // An 8-bit RGBA PNG (rows top to bottom, 4 bytes a pixel, straight alpha) without any
    // colour-space chunk, so no viewer or decoder colour-manages it. Throws std::runtime_error
    // when the sizes do not match the pixels or zlib fails.
    std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int width, int height);

    // Writes the bytes beside the path and renames them over it, making its folders first.
    // Throws std::runtime_error when a step fails.
    void writeGeneratedFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
    void writeGeneratedFile(const std::filesystem::path& path, const std::string& text);
}
