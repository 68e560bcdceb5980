// Test pictures of the image benchmarks and the plain-library decoders they are measured against:
// 512x512 gradients with a little noise, PNG written with zlib, JPEG with libjpeg; libpng's and a
// bare libjpeg's decode of them.
#pragma once

#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace benchimages
{
    // The makers and encoders below share this edge length. The encoders take no size of their
    // own, so the pixels passed to them must be exactly 512 * 512 * 4 = 1048576 bytes.
    constexpr uint32_t kSide = 512;

    // Smooth gradients with a little noise, as painted textures have; alpha never 0, so that
    // libmng and libpng agree on every byte.
    inline std::vector<uint8_t> makeRgba(int seed)
    {
        std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
        // Each seed starts its own repeatable noise sequence: seed 1 starts from 12345 + 7919 =
        // 20264.
        uint32_t noise = 12345u + uint32_t(seed) * 7919u;
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x)
            {
                noise = noise * 1103515245u + 12345u;
                // Bits 16 to 18 give 0 to 7, so the jitter runs from -4 to 3. The lowest bits of
                // such a generator repeat after a few steps and would show as a pattern.
                const int jitter = int((noise >> 16) & 7) - 4;
                uint8_t* p = &rgba[(size_t(y) * kSide + x) * 4];
                // The gradient wraps at 256 but the jitter must not: 255 + 3 is held at 255, where
                // a bare cast would turn it into 2.
                p[0] = uint8_t(std::clamp(int((x + seed * 13) & 255) + jitter, 0, 255));
                p[1] = uint8_t(std::clamp(int((y * 2 + seed * 5) & 255) + jitter, 0, 255));
                p[2] = uint8_t(std::clamp(int(((x + y) / 2) & 255) + jitter, 0, 255));
                // The remainder is 0 to 254, so alpha is 1 to 255: x = 85, y = 0 gives 1, and x =
                // 84, y = 2 gives 255.
                p[3] = uint8_t(1 + ((x * 3 + y) % 255));
            }
        return rgba;
    }

    // Numbers go out most significant byte first. The length counts the data alone, while the CRC
    // covers the kind and the data, so an empty IEND has length 0 but still a CRC. The kind must
    // have four characters.
    inline void appendChunk(std::string& png, const char* kind, const std::string& data)
    {
        const uint32_t length = uint32_t(data.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            png += char(length >> shift);
        const std::string body = std::string(kind, 4) + data;
        png += body;
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        for (int shift = 24; shift >= 0; shift -= 8)
            png += char(crc >> shift);
    }

    // 8-bit RGBA, every row with the Sub filter, zlib level 6.
    inline std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba)
    {
        std::string rows;
        rows.reserve(rgba.size() + kSide);
        for (uint32_t y = 0; y < kSide; ++y)
        {
            // Every row starts with its filter type, 1 for Sub; the reserve above counts this
            // extra byte per row.
            rows += char(1);
            const uint8_t* row = &rgba[size_t(y) * kSide * 4];
            // Each byte is stored as its difference from the same channel one pixel to the left,
            // or from 0 in the first pixel. It wraps modulo 256: 3 after 5 is stored as 254, and
            // the decoder's 254 + 5 gives 3 again.
            for (uint32_t i = 0; i < kSide * 4; ++i)
                rows += char(uint8_t(row[i] - (i >= 4 ? row[i - 4] : 0)));
        }
        std::vector<Bytef> packed(compressBound(uLong(rows.size())));
        // Goes in as the room available and comes back as the bytes written; only that many go
        // into IDAT.
        uLongf packedSize = uLongf(packed.size());
        compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()), 6);

        std::string header;
        for (uint32_t v : {kSide, kSide})
            for (int shift = 24; shift >= 0; shift -= 8)
                header += char(v >> shift);
        // Bit depth 8, colour type 6 (RGBA), then default compression, filtering and no
        // interlacing. The explicit length 5 keeps the zero bytes, at which a plain literal would
        // end.
        header += std::string("\x08\x06\x00\x00\x00", 5);
        std::string png = "\x89PNG\r\n\x1a\n";
        appendChunk(png, "IHDR", header);
        appendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
        appendChunk(png, "IEND", "");
        return std::vector<uint8_t>(png.begin(), png.end());
    }

    // Baseline JPEG, quality 90, 4:2:0, from the colour bytes.
    inline std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& rgba)
    {
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        // Starting from null and 0, libjpeg allocates the buffer itself and enlarges it as needed.
        // Pointer and size are final only after jpeg_finish_compress, and the caller must free the
        // buffer.
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // Needs the input colour space set first, and comes before the quality because it resets
        // that too.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        std::vector<uint8_t> row(kSide * 3);
        while (info.next_scanline < kSide)
        {
            const uint8_t* src = &rgba[size_t(info.next_scanline) * kSide * 4];
            // JPEG has no alpha, so three of every four bytes are copied.
            for (uint32_t x = 0; x < kSide; ++x)
                std::memcpy(&row[x * 3], &src[x * 4], 3);
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::vector<uint8_t> jpeg(buffer, buffer + size);
        free(buffer);
        return jpeg;
    }

    // libpng's simplified reader straight into blue, green, red, alpha.
    inline bool libpngDecode(const std::vector<uint8_t>& png, std::vector<uint8_t>& out)
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
            return false;
        // Set between the two calls: the first fills in the file's own format, and the second
        // converts to the one found here. PNG_IMAGE_SIZE depends on it as well.
        image.format = PNG_FORMAT_BGRA;
        out.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
    }

    // A bare libjpeg decode to colour rows, as a program without our error handling would do it.
    inline bool libjpegDecode(const std::vector<uint8_t>& jpeg, std::vector<uint8_t>& out)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&info, TRUE);
        // Must follow jpeg_read_header, which sets the default output colours, and precede
        // jpeg_start_decompress, which fixes the output size used below.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        const size_t stride = size_t(info.output_width) * 3;
        out.resize(stride * info.output_height);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW rows[1] = {out.data() + stride * info.output_scanline};
            jpeg_read_scanlines(&info, rows, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return true;
    }

    inline double seconds(std::chrono::steady_clock::duration d)
    {
        return std::chrono::duration<double>(d).count();
    }

    // Wall time of a single call, so any repetition belongs inside decodeAll.
    template <class F>
    inline double timeAll(F&& decodeAll)
    {
        const auto start = std::chrono::steady_clock::now();
        decodeAll();
        return seconds(std::chrono::steady_clock::now() - start);
    }
}

