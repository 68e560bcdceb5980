// Helpers of the image decoder tests: fixture bytes and pixel access in the decoded picture.
#pragma once

#include "debug.h"
#include "image/imagedecode.h"

#include "testsupport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace imagetest
{
    // The bytes of a file under tests/engine/image/fixtures/.
    inline std::vector<uint8_t> fixture(const std::string& name)
    {
        const std::string text = qmtest::readFile(qmtest::sourcePath("engine/image/fixtures/" + name));
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // One pixel of a 32-bit picture as red, green, blue, alpha (stored blue, green, red, alpha).
    inline std::array<int, 4> rgbaAt(const Engine::sDecodedImage& image, uint32_t x, uint32_t y)
    {
        const uint8_t* p = image.m_pixels.data() + (size_t(y) * image.m_width + x) * 4;
        return {p[2], p[1], p[0], p[3]};
    }

    // True when a decode left the output as a failure must: nothing in it.
    inline bool isEmpty(const Engine::sDecodedImage& image)
    {
        return image.m_width == 0 && image.m_height == 0 && image.m_pixels.empty() &&
               image.m_format == Engine::eImagePixelFormat::kNone;
    }
}
