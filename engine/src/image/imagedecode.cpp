// Recognises image data by its first bytes and hands it to the decoder of its encoding.
#include "imagecommon.h"

#include "debug.h"

#include <cstring>

namespace Engine
{
    // The constant false lets a decoder refuse with a single return statement, and clearing the
    // output drops pixels a decoder had already allocated before it failed.
    bool failImageDecode(sDecodedImage& out, const std::string& text)
    {
        out = sDecodedImage();
        getErrorString() = text;
        debugLogString(text);
        return false;
    }

    // Takes 64-bit values so that a size read from a file can be compared before anything narrows
    // or multiplies it.
    bool isImageSizeAccepted(uint64_t width, uint64_t height)
    {
        return width >= 1 && height >= 1 && width <= kMaxImageDimension && height <= kMaxImageDimension;
    }

    std::string imageSizeRefusal(const char* encoding, uint64_t width, uint64_t height)
    {
        return std::string(encoding) + " image refused: its size " + std::to_string(width) + "x" +
               std::to_string(height) + " is empty or larger than " + std::to_string(kMaxImageDimension) +
               " on a side.";
    }

    // A result of 0 means the format has no known pixel size, so check for it before dividing by
    // it or sizing a buffer.
    uint32_t imageBytesPerPixel(eImagePixelFormat format)
    {
        switch (format)
        {
        case eImagePixelFormat::kA8R8G8B8:
            return 4;
        case eImagePixelFormat::kR5G6B5:
        case eImagePixelFormat::kA4R4G4B4:
        case eImagePixelFormat::kA1R5G5B5:
            return 2;
        default:
            return 0;
        }
    }

    eImageEncoding classifyImageData(const uint8_t* bytes, size_t size)
    {
        // Four bytes cover the longest leading signature, so the comparisons below need no length
        // checks of their own, except the PVR one.
        if (!bytes || size < 4)
            return eImageEncoding::kUnknown;
        if (std::memcmp(bytes, "RAW", 3) == 0)
            return eImageEncoding::kRaw;
        if (std::memcmp(bytes, "\x8BJNG", 4) == 0)
            return eImageEncoding::kJng;
        if (std::memcmp(bytes, "\x89PNG", 4) == 0)
            return eImageEncoding::kPng;
        if (bytes[0] == 0xFF && bytes[1] == 0xD8)
            return eImageEncoding::kJpeg;
        // The signature ends at byte 48, and the strict comparison also demands at least one byte
        // after it.
        if (size > 48 && std::memcmp(bytes + 44, "PVR!", 4) == 0)
            return eImageEncoding::kPvr;
        return eImageEncoding::kUnknown;
    }

    bool isImageData(const uint8_t* bytes, size_t size)
    {
        return classifyImageData(bytes, size) != eImageEncoding::kUnknown;
    }

    // Being classified is not enough to be decoded: JNG and PVR data satisfy isImageData but reach
    // the refusal at the end.
    bool decodeImage(const uint8_t* bytes, size_t size, sDecodedImage& out)
    {
        // The texture path looks at fewer bytes than the classification does: three for RAW and
        // PNG, two for JPEG. Short data then fails inside its decoder with a clear reason.
        if (bytes && size >= 3 && std::memcmp(bytes, "RAW", 3) == 0)
            return decodeRawImage(bytes, size, out);
        // Each test carries its own length check because, unlike in classifyImageData, no common
        // minimum was established first.
        if (bytes && size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
            return decodeJpegImage(bytes, size, out);
        if (bytes && size >= 3 && std::memcmp(bytes, "\x89PN", 3) == 0)
            return decodeMngImage(bytes, size, out);
        return failImageDecode(out, "Image data not recognised: only RAW, JPEG and PNG make a texture.");
    }
}
