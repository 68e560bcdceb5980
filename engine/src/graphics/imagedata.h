// Image data the graphics device reads: the signatures it recognises, the engine's RAW layout
// checked against the bytes there are, and texels turned into colours.
#pragma once

#include "device/device.h"
#include "dxcolor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // How pixels change on their way into a texture.
    enum class eRawConversion
    {
        kNone,
        kRotateNibbles, // 16-bit R, G, B, A nibbles become A, R, G, B
        kSwapRedBlue,   // bytes R, G, B, A become B, G, R, A
    };

    // A picture ready to copy into a texture row by row: RAW pixels stay in the caller's bytes,
    // decoded JPEG and PNG pixels are held in m_decoded. Not to be copied once filled.
    struct sImageView
    {
        eFormat m_format = eFormat::kUnknown;
        uint32_t m_width = 0;
        uint32_t m_height = 0;
        uint32_t m_bytesPerPixel = 0;
        const uint8_t* m_pixels = nullptr;
        eRawConversion m_conversion = eRawConversion::kNone;
        std::vector<uint8_t> m_decoded;
    };

    // True when the bytes start like a RAW, JNG, PNG, JPEG or PVR image (at least 4 bytes).
    bool hasImageSignature(const uint8_t* data, int64_t size);
    // True when the 4 bytes at offset 44 of at least 48 bytes are "PVR!".
    bool hasPvrSignature(const uint8_t* data, int64_t size);
    // True for the first 4 bytes 0x8B 'J' 'N' 'G'.
    bool hasJngSignature(const uint8_t* data, int64_t size);

    // Reads the picture the bytes hold (RAW as it stands, JPEG and PNG decoded); false with the
    // cause in error for other content, a RAW header whose pixels the bytes do not hold, an
    // empty picture, or a damaged JPEG or PNG.
    bool readImage(const uint8_t* data, uint32_t size, sImageView& image, std::string& error);

    // Copies one row of the picture into texture memory, converted.
    void copyImageRow(const sImageView& image, uint32_t row, uint8_t* destination);

    // The colour of one texel of a texture format.
    DXColor texelColor(eFormat format, const uint8_t* texel);
}
