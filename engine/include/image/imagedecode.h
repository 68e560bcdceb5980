// Decoding of texture image data by its content: the engine's RAW format, JPEG (through libjpeg)
// and PNG (through libmng) into pixel buffers that the graphics device uploads as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine
{
    // Encodings told apart by their first bytes.
    enum class eImageEncoding
    {
        kUnknown,
        kRaw,  // "RAW"
        kJng,  // 8B 'J' 'N' 'G'
        kPng,  // 89 'P' 'N' 'G'
        kJpeg, // FF D8
        kPvr,  // "PVR!" at offset 44; recognised, never decoded
    };

    // Pixel layouts of a decoded picture, each a little-endian word of the texture format of the
    // same name; kA8R8G8B8 therefore holds the bytes blue, green, red, alpha.
    enum class eImagePixelFormat : uint32_t
    {
        kNone,
        kA8R8G8B8,
        kR5G6B5,
        kA4R4G4B4,
        kA1R5G5B5,
    };

    // The largest width or height a decoder accepts; larger claims are refused before any
    // pixel memory is taken.
    constexpr uint32_t kMaxImageDimension = 8192;

    // One decoded picture: rows top to bottom, no padding between them.
    struct sDecodedImage
    {
        uint32_t m_width = 0;
        uint32_t m_height = 0;
        eImagePixelFormat m_format = eImagePixelFormat::kNone;
        std::vector<uint8_t> m_pixels;
    };

    // Bytes per pixel of a format; 0 for kNone.
    uint32_t imageBytesPerPixel(eImagePixelFormat format);

    // The encoding of data of at least 4 bytes by its signature; kUnknown otherwise.
    eImageEncoding classifyImageData(const uint8_t* bytes, size_t size);

    // True when the data carries one of the known signatures (RAW, JNG, PNG, JPEG, PVR).
    bool isImageData(const uint8_t* bytes, size_t size);

    // Decodes RAW, JPEG or PNG data as its first bytes say. False (output empty, cause in the
    // last-error text) for other content and for damaged data.
    bool decodeImage(const uint8_t* bytes, size_t size, sDecodedImage& out);

    // Decodes the engine's RAW format into the pixel format its kind byte names, converted to
    // the device's memory order. False when the header or the pixel bytes are short.
    bool decodeRawImage(const uint8_t* bytes, size_t size, sDecodedImage& out);

    // Decodes a JPEG picture (colour or grey) into kA8R8G8B8 with alpha 255. False on any
    // library error, including truncated data.
    bool decodeJpegImage(const uint8_t* bytes, size_t size, sDecodedImage& out);

    // Decodes a PNG picture, or the first frame of any other stream libmng reads, into
    // kA8R8G8B8. False on any library error; never reads outside the given bytes.
    bool decodeMngImage(const uint8_t* bytes, size_t size, sDecodedImage& out);
}
