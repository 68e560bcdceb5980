// Image signatures, the RAW layout with its size checks, and texel colours of every texture format.
#include "imagedata.h"

#include "debug.h"
#include "image/imagedecode.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        // Bytes 0 to 2 are "RAW", byte 3 is the pixel kind, bytes 4 and 5 the width, bytes 6 and 7
        // the height; pixels follow directly.
        constexpr uint32_t kRawHeaderSize = 8;

        // The length check comes before memcmp, so null or short data gives false and is never
        // read past its end.
        bool startsWith(const uint8_t* data, int64_t size, const char* signature, int64_t length)
        {
            return data && size >= length && std::memcmp(data, signature, static_cast<size_t>(length)) == 0;
        }

        uint16_t readU16(const uint8_t* bytes)
        {
            // Low byte first, whatever the machine's own order: bytes 0x40 0x01 give 0x0140, which
            // is 320.
            return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        }

        // The texture format and pixel size of a RAW pixel kind.
        void rawKind(uint8_t kind, sImageView& image)
        {
            switch (kind)
            {
            case 1:
                image.m_format = eFormat::kR5G6B5;
                image.m_bytesPerPixel = 2;
                image.m_conversion = eRawConversion::kNone;
                break;
            case 2:
                image.m_format = eFormat::kA4R4G4B4;
                image.m_bytesPerPixel = 2;
                image.m_conversion = eRawConversion::kRotateNibbles;
                break;
            case 3:
                image.m_format = eFormat::kA1R5G5B5;
                image.m_bytesPerPixel = 2;
                image.m_conversion = eRawConversion::kNone;
                break;
            // No kind is refused: 0, 4 and everything above count as 32-bit pixels, so the size
            // check in readImage asks for four bytes per pixel.
            default:
                image.m_format = eFormat::kA8R8G8B8;
                image.m_bytesPerPixel = 4;
                image.m_conversion = eRawConversion::kSwapRedBlue;
                break;
            }
        }

        // max is the largest value the bit field can hold, not the number of values, so a full
        // field gives exactly 1.0: 31 of 31, or 15 of 15.
        float channel(uint32_t value, uint32_t max)
        {
            return static_cast<float>(value) / static_cast<float>(max);
        }
    }

    bool hasPvrSignature(const uint8_t* data, int64_t size)
    {
        return data && size >= 48 && std::memcmp(data + 44, "PVR!", 4) == 0;
    }

    bool hasJngSignature(const uint8_t* data, int64_t size)
    {
        return startsWith(data, size, "\x8BJNG", 4);
    }

    bool hasImageSignature(const uint8_t* data, int64_t size)
    {
        if (!data || size < 4)
            return false;
        // A PVR needs more than 48 bytes here, one more than hasPvrSignature accepts alone. A true
        // result does not promise that readImage succeeds: JNG and PVR data pass here but match
        // none of its branches.
        return startsWith(data, size, "RAW", 3) || hasJngSignature(data, size) || startsWith(data, size, "\x89PNG", 4) ||
               startsWith(data, size, "\xFF\xD8", 2) || (size > 48 && hasPvrSignature(data, size));
    }

    bool readImage(const uint8_t* data, uint32_t size, sImageView& image, std::string& error)
    {
        // Cleared first and filled only after the checks have passed, so a failed read leaves an
        // empty view and nothing from an earlier picture.
        image = sImageView();
        if (startsWith(data, size, "RAW", 3))
        {
            // The signature test proved only three bytes; the reads of bytes 3 to 7 below, and the
            // subtraction in the pixel check, depend on this.
            if (size < kRawHeaderSize)
            {
                error = "the RAW header is cut short";
                return false;
            }
            sImageView raw;
            rawKind(data[3], raw);
            raw.m_width = readU16(data + 4);
            raw.m_height = readU16(data + 6);
            raw.m_pixels = data + kRawHeaderSize;
            // Widened to 64 bits before multiplying: 65535x65535 at four bytes is 17179344900,
            // which would wrap in 32 bits and let a short buffer pass.
            const uint64_t needed = uint64_t{raw.m_width} * raw.m_height * raw.m_bytesPerPixel;
            if (raw.m_width == 0 || raw.m_height == 0)
            {
                error = "the RAW picture is empty";
                return false;
            }
            // Extra bytes after the pixels are accepted. A 2x2 picture of kind 1 needs 8 pixel
            // bytes, so 16 bytes of data are enough.
            if (size - kRawHeaderSize < needed)
            {
                error = "the RAW picture of " + std::to_string(raw.m_width) + "x" + std::to_string(raw.m_height) + " needs " +
                        std::to_string(needed) + " pixel bytes, the data holds " + std::to_string(size - kRawHeaderSize);
                return false;
            }
            // The view now points into data, so the caller must keep those bytes alive and
            // unchanged for as long as rows are copied from it.
            image = raw;
            return true;
        }
        const bool jpeg = startsWith(data, size, "\xFF\xD8", 2);
        if (jpeg || startsWith(data, size, "\x89PN", 3))
        {
            sDecodedImage decoded;
            const bool ok = jpeg ? decodeJpegImage(data, size, decoded) : decodeMngImage(data, size, decoded);
            // The fields set below are fixed at four bytes per pixel, so any other decoded format
            // has to be refused or copyImageRow would step through the rows wrongly.
            if (!ok || decoded.m_format != eImagePixelFormat::kA8R8G8B8 || decoded.m_width == 0 || decoded.m_height == 0)
            {
                error = std::string(jpeg ? "the JPEG picture" : "the PNG picture") + " could not be decoded: " + getErrorString();
                return false;
            }
            image.m_format = eFormat::kA8R8G8B8;
            image.m_width = decoded.m_width;
            image.m_height = decoded.m_height;
            image.m_bytesPerPixel = 4;
            image.m_conversion = eRawConversion::kNone; // the decoders deliver memory order
            image.m_decoded = std::move(decoded.m_pixels);
            // Taken after the move, from the vector the view itself owns; changing or destroying
            // m_decoded later would leave this pointer dangling.
            image.m_pixels = image.m_decoded.data();
            return true;
        }
        error = "the data is no image the engine reads";
        return false;
    }

    void copyImageRow(const sImageView& image, uint32_t row, uint8_t* destination)
    {
        // Rows are packed without padding. Neither row nor the destination's size is checked: row
        // must be below m_height and the destination must have room for rowBytes.
        const size_t rowBytes = static_cast<size_t>(image.m_width) * image.m_bytesPerPixel;
        const uint8_t* source = image.m_pixels + rowBytes * row;
        switch (image.m_conversion)
        {
        case eRawConversion::kNone:
            std::memcpy(destination, source, rowBytes);
            break;
        case eRawConversion::kRotateNibbles:
            for (size_t i = 0; i < rowBytes; i += 2)
            {
                const uint16_t pixel = readU16(source + i);
                // The lowest nibble moves to the top and the others shift down by one: 0x1234
                // becomes 0x0123 | 0x4000 = 0x4123. The cast drops the bits that the left shift
                // pushes above 16.
                const uint16_t rotated = static_cast<uint16_t>((pixel >> 4) | (pixel << 12));
                destination[i] = static_cast<uint8_t>(rotated);
                destination[i + 1] = static_cast<uint8_t>(rotated >> 8);
            }
            break;
        case eRawConversion::kSwapRedBlue:
            for (size_t i = 0; i < rowBytes; i += 4)
            {
                // Source and destination must be different memory: this write would otherwise
                // destroy the byte that the third assignment still has to read. Bytes 10 20 30 40
                // come out as 30 20 10 40.
                destination[i] = source[i + 2];
                destination[i + 1] = source[i + 1];
                destination[i + 2] = source[i];
                destination[i + 3] = source[i + 3];
            }
            break;
        }
    }

    DXColor texelColor(eFormat format, const uint8_t* texel)
    {
        switch (format)
        {
        case eFormat::kA8R8G8B8:
        case eFormat::kX8R8G8B8:
        {
            uint32_t argb = 0;
            std::memcpy(&argb, texel, 4); // little-endian words: bytes B, G, R, A
            // The top byte of this format carries no alpha, so it is forced to 255 and the colour
            // is opaque whatever the byte holds.
            if (format == eFormat::kX8R8G8B8)
                argb |= 0xFF000000u;
            return DXColor(argb);
        }
        case eFormat::kR5G6B5:
        {
            const uint16_t p = readU16(texel);
            // Green has six bits and so its own divisor, 63. The texel 0xF800 gives red 31/31 =
            // 1.0 with green and blue 0.
            return DXColor(channel((p >> 11) & 0x1F, 31), channel((p >> 5) & 0x3F, 63), channel(p & 0x1F, 31), 1.0f);
        }
        case eFormat::kA1R5G5B5:
        {
            const uint16_t p = readU16(texel);
            return DXColor(channel((p >> 10) & 0x1F, 31), channel((p >> 5) & 0x1F, 31), channel(p & 0x1F, 31), (p & 0x8000) ? 1.0f : 0.0f);
        }
        case eFormat::kA4R4G4B4:
        {
            const uint16_t p = readU16(texel);
            // Alpha is the top nibble and needs no mask, since p has only 16 bits: 0x8F00 gives
            // alpha 8/15 and red 1.0.
            return DXColor(channel((p >> 8) & 0xF, 15), channel((p >> 4) & 0xF, 15), channel(p & 0xF, 15), channel(p >> 12, 15));
        }
        case eFormat::kUnknown:
            break;
        }
        return DXColor();
    }
}
