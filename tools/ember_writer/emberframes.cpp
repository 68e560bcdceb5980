// The frame images of the sample effects, drawn as white 32-bit TGA images whose alpha is the
// shape, so that a layer's gradient colours them.
#include "emberwriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Smooth value noise over a lattice of 8 cells, the same on every run.
    float latticeValue(int x, int y)
    {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    }

    float valueNoise(float x, float y)
    {
        const int ix = static_cast<int>(std::floor(x));
        const int iy = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(ix);
        const float fy = y - static_cast<float>(iy);
        const float sx = fx * fx * (3 - 2 * fx);
        const float sy = fy * fy * (3 - 2 * fy);
        const float top = latticeValue(ix, iy) + (latticeValue(ix + 1, iy) - latticeValue(ix, iy)) * sx;
        const float bottom = latticeValue(ix, iy + 1) + (latticeValue(ix + 1, iy + 1) - latticeValue(ix, iy + 1)) * sx;
        return top + (bottom - top) * sy;
    }

    // Alpha in 0..1 at (dx, dy), both in -1..1 from the image centre.
    float alphaOf(const std::string& kind, float dx, float dy)
    {
        const float r = std::sqrt(dx * dx + dy * dy);
        if (kind == "dot")
        {
            const float t = std::clamp(1 - r, 0.0f, 1.0f);
            return t * t;
        }
        if (kind == "spark")
        {
            const float along = std::clamp(1 - std::fabs(dx), 0.0f, 1.0f);
            return along * std::exp(-(dy * 8) * (dy * 8));
        }
        if (kind == "puff")
        {
            const float t = std::clamp(1 - r, 0.0f, 1.0f);
            const float noise = valueNoise((dx + 1) * 4, (dy + 1) * 4);
            return std::clamp(t * (0.55f + 0.6f * noise), 0.0f, 1.0f);
        }
        return -1;
    }
}

std::vector<uint8_t> drawEmberFrame(const std::string& kind, int size)
{
    if (size <= 0 || size > 1024 || alphaOf(kind, 0, 0) < 0)
        return {};
    std::vector<uint8_t> image(18 + static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    uint8_t* header = image.data();
    header[2] = 2; // true colour, uncompressed
    header[12] = static_cast<uint8_t>(size & 0xFF);
    header[13] = static_cast<uint8_t>(size >> 8);
    header[14] = static_cast<uint8_t>(size & 0xFF);
    header[15] = static_cast<uint8_t>(size >> 8);
    header[16] = 32;
    header[17] = 0x28; // 8 alpha bits, rows top to bottom
    uint8_t* pixel = image.data() + 18;
    const float half = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x, pixel += 4)
        {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float alpha = alphaOf(kind, dx, dy);
            pixel[0] = pixel[1] = pixel[2] = 0xFF;
            pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return image;
}
