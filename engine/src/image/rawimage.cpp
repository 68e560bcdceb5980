// The engine's RAW pictures: an 8-byte header ("RAW", pixel kind, 16-bit width and height) and
// the pixels as the device takes them, after the two conversions the kinds need.
#include "imagecommon.h"

#include <cstring>
#include <utility>

namespace Engine
{
    namespace
    {
        constexpr size_t kRawHeaderSize = 8;

        eImagePixelFormat rawKindFormat(uint8_t kind)
        {
            switch (kind)
            {
            case 1: return eImagePixelFormat::kR5G6B5;
            case 2: return eImagePixelFormat::kA4R4G4B4;
            case 3: return eImagePixelFormat::kA1R5G5B5;
            default: return eImagePixelFormat::kA8R8G8B8;
            }
        }
    }

    bool decodeRawImage(const uint8_t* bytes, size_t size, sDecodedImage& out)
    {
        if (!bytes || size < kRawHeaderSize || std::memcmp(bytes, "RAW", 3) != 0)
            return failImageDecode(out, "RAW image refused: the 8-byte header is missing.");
        const eImagePixelFormat format = rawKindFormat(bytes[3]);
        const uint32_t width = bytes[4] | (bytes[5] << 8);
        const uint32_t height = bytes[6] | (bytes[7] << 8);
        if (!isImageSizeAccepted(width, height))
            return failImageDecode(out, imageSizeRefusal("RAW", width, height));

        // Both sides are at most kMaxImageDimension, so the product cannot overflow 64 bits.
        const uint64_t pixelBytes = uint64_t(width) * height * imageBytesPerPixel(format);
        if (pixelBytes > size - kRawHeaderSize)
            return failImageDecode(out, "RAW image refused: " + std::to_string(width) + "x" +
                                            std::to_string(height) + " pixels need " +
                                            std::to_string(pixelBytes) + " bytes, the data holds " +
                                            std::to_string(size - kRawHeaderSize) + ".");

        out.m_width = width;
        out.m_height = height;
        out.m_format = format;
        out.m_pixels.assign(bytes + kRawHeaderSize, bytes + kRawHeaderSize + pixelBytes);
        uint8_t* p = out.m_pixels.data();
        if (format == eImagePixelFormat::kA4R4G4B4)
        {
            // Stored R G B A nibbles from high to low; the device wants A R G B.
            for (size_t i = 0; i < pixelBytes; i += 2)
            {
                const uint16_t v = uint16_t(p[i] | (p[i + 1] << 8));
                const uint16_t rotated = uint16_t((v >> 4) | (v << 12));
                p[i] = uint8_t(rotated & 0xFF);
                p[i + 1] = uint8_t(rotated >> 8);
            }
        }
        else if (format == eImagePixelFormat::kA8R8G8B8)
        {
            // Stored red, green, blue, alpha; the device's memory order is blue, green, red, alpha.
            for (size_t i = 0; i < pixelBytes; i += 4)
                std::swap(p[i], p[i + 2]);
        }
        return true;
    }
}
