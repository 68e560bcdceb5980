// The content generators' PNG writer and whole-file replacement.
#include "outputfiles.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace tools
{
    namespace
    {
        // PNG stores integers with the high byte first: 0x01020304 is appended as 1, 2, 3, 4, the
        // cast keeping the low byte of each shift.
        void putU32be(std::vector<uint8_t>& out, uint32_t value)
        {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<uint8_t>(value >> shift));
        }

        // The type must supply four characters. Empty data still gives a 12-byte chunk: length,
        // type and checksum.
        void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
        {
            putU32be(out, static_cast<uint32_t>(data.size()));
            // Taken after the length is written, because the checksum covers the type and data but
            // the length counts the data alone.
            const size_t start = out.size();
            out.insert(out.end(), type, type + 4);
            out.insert(out.end(), data.begin(), data.end());
            putU32be(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
        }
    }

    std::vector<uint8_t> encodePng(const std::vector<uint8_t>& rgba, int width, int height)
    {
        // The signs are checked before the casts, since a negative size would turn into a huge
        // unsigned one. A 2 x 2 page needs 16 bytes.
        if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
            throw std::runtime_error("a PNG page needs width x height x 4 bytes");
        const size_t stride = static_cast<size_t>(width) * 4;
        std::vector<uint8_t> raw;
        // Each row grows by its filter byte, so a 2 x 2 page becomes 2 * (8 + 1) = 18 bytes.
        raw.reserve(static_cast<size_t>(height) * (stride + 1));
        for (int y = 0; y < height; ++y)
        {
            raw.push_back(0); // filter: none
            const auto row = rgba.begin() + static_cast<ptrdiff_t>(y * stride);
            raw.insert(raw.end(), row, row + static_cast<ptrdiff_t>(stride));
        }
        // The size starts as zlib's worst case, which the buffer must hold. compress2 overwrites
        // it with the length really used, and the resize then trims the tail.
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> packed(packedSize);
        if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
            throw std::runtime_error("zlib could not compress the page");
        packed.resize(packedSize);

        std::vector<uint8_t> header;
        putU32be(header, static_cast<uint32_t>(width));
        putU32be(header, static_cast<uint32_t>(height));
        header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive, no interlace

        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The order matters to PNG readers: the header chunk comes first and the end chunk last.
        putChunk(png, "IHDR", header);
        putChunk(png, "IDAT", packed);
        putChunk(png, "IEND", {});
        return png;
    }

    void writeGeneratedFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
    {
        std::error_code error;
        // An error from making the folders is not reported here. If the folder is missing, opening
        // the temporary file fails and the write check throws.
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), error);
        // The suffix is added to the full path, so page.png is written as page.png.tmp in the same
        // folder and the rename need not cross file systems.
        const std::filesystem::path temporary = path.string() + ".tmp";
        {
            // The enclosing scope closes the stream before the rename, since Windows may refuse to
            // rename an open file.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out)
                throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, path, error);
        if (error)
        {
            // Passing the error code keeps a failed removal from throwing in place of the message
            // below.
            std::filesystem::remove(temporary, error);
            throw std::runtime_error("cannot replace " + path.string());
        }
    }

    void writeGeneratedFile(const std::filesystem::path& path, const std::string& text)
    {
        // The text goes through the binary writer, so its line endings are kept as they are.
        writeGeneratedFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
}
