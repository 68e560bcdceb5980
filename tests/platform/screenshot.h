// Screenshots of the X display for the tests that run on the test's own Xvfb:
// ImageMagick's import of the root window, read back from its binary PPM.
#pragma once

#include "runprogram.h"
#include "testsupport.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace windowtest
{
    // A binary PPM picture as ImageMagick writes it.
    struct sPicture
    {
        int width = 0;
        int height = 0;
        std::string rgb;

        // 0xRRGGBB of a pixel; 0xFF000000 outside the picture.
        uint32_t at(int x, int y) const
        {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return 0xFF000000u;
            const size_t i = (static_cast<size_t>(y) * width + x) * 3;
            return static_cast<uint32_t>(static_cast<uint8_t>(rgb[i])) << 16
                   | static_cast<uint32_t>(static_cast<uint8_t>(rgb[i + 1])) << 8 | static_cast<uint8_t>(rgb[i + 2]);
        }
    };

    // Parses a binary PPM of 8-bit channels; false when the bytes are not one.
    inline bool readPpm(const std::string& bytes, sPicture& picture)
    {
        size_t pos = 2;
        int fields[3] = {0, 0, 0};
        if (bytes.compare(0, 2, "P6") != 0)
            return false;
        for (int& field : fields)
        {
            while (pos < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == '#'))
            {
                if (bytes[pos] == '#')
                    pos = bytes.find('\n', pos);
                else
                    ++pos;
            }
            while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos])))
                field = field * 10 + (bytes[pos++] - '0');
        }
        ++pos; // the single white-space character before the pixels
        picture.width = fields[0];
        picture.height = fields[1];
        const size_t size = static_cast<size_t>(picture.width) * picture.height * 3;
        if (fields[2] != 255 || bytes.size() < pos + size)
            return false;
        picture.rgb = bytes.substr(pos, size);
        return true;
    }

    // The whole X screen as ImageMagick's import sees it, kept at path (a .ppm).
    inline bool takeScreenshot(const std::string& path, sPicture& picture)
    {
        std::string output;
        if (runProgram({"import", "-silent", "-window", "root", "-depth", "8", path}, output) != 0)
            return false;
        return readPpm(qmtest::readFile(path), picture);
    }
}
