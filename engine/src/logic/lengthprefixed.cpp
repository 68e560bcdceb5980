// Length-prefixed narrow and UTF-16LE strings in buffers and files, with every length checked
// against the bytes actually available.
#include "logic/lengthprefixed.h"

#include "file/ifile.h"
#include "textencoding.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Engine
{
    namespace
    {
        // A length read from a file is trusted only as far as the bytes that arrive: the text
        // grows by at most this much per read.
        constexpr uint32_t kReadStep = 64 * 1024;

        uint32_t decodeU32(const unsigned char* bytes)
        {
            return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                   static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        }

        // Reads exactly count bytes, in several calls when the file hands out fewer at a time;
        // false when it ends first.
        bool readExactly(iFile& file, void* buffer, uint32_t count)
        {
            auto* bytes = static_cast<unsigned char*>(buffer);
            uint32_t done = 0;
            while (done < count)
            {
                const uint32_t got = file.read(bytes + done, count - done);
                if (got == 0)
                    return false;
                done += got;
            }
            return true;
        }

        bool readLength(iFile& file, uint32_t& length)
        {
            unsigned char bytes[4];
            if (!readExactly(file, bytes, 4))
                return false;
            length = decodeU32(bytes);
            return true;
        }

        // count bytes appended in bounded steps, so a forged count costs no more memory than
        // the file really holds.
        bool readBytes(iFile& file, uint64_t count, std::string& out)
        {
            while (count > 0)
            {
                const uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(count, kReadStep));
                const size_t at = out.size();
                out.resize(at + step);
                if (!readExactly(file, out.data() + at, step))
                    return false;
                count -= step;
            }
            return true;
        }

        bool writeAll(iFile& file, const void* bytes, uint32_t count, uint32_t& written)
        {
            if (count == 0)
                return true;
            const uint32_t put = file.write(bytes, count);
            written += put;
            return put == count;
        }

        uint32_t writePrefixed(iFile* file, uint32_t count, const std::string& bytes)
        {
            if (!file)
                return 0;
            const unsigned char prefix[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                                             static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
            uint32_t written = 0;
            if (writeAll(*file, prefix, 4, written))
                writeAll(*file, bytes.data(), static_cast<uint32_t>(bytes.size()), written);
            return written;
        }
    }

    size_t readStringFromBuffer(const void* bytes, size_t size, std::string& out)
    {
        if (!bytes || size < 4)
            return 0;
        const auto* start = static_cast<const unsigned char*>(bytes);
        const uint32_t length = decodeU32(start);
        if (length > size - 4)
            return 0;
        if (length > 0)
            out.assign(reinterpret_cast<const char*>(start + 4), length);
        return 4 + static_cast<size_t>(length);
    }

    size_t readWStringFromBuffer(const void* bytes, size_t size, std::wstring& out)
    {
        if (!bytes || size < 4)
            return 0;
        const auto* start = static_cast<const unsigned char*>(bytes);
        const uint32_t units = decodeU32(start);
        if (units > (size - 4) / 2)
            return 0;
        const size_t length = static_cast<size_t>(units) * 2;
        if (units > 0)
            out = utf16leToWide(reinterpret_cast<const char*>(start + 4), length);
        return 4 + length;
    }

    uint32_t readStringFromFile(iFile* file, std::string& out)
    {
        uint32_t length = 0;
        if (!file || !readLength(*file, length))
            return 0;
        if (length == 0)
            return 4;
        std::string text;
        // The total must fit the 32-bit result too.
        if (length > std::numeric_limits<uint32_t>::max() - 4 || !readBytes(*file, length, text))
            return 0;
        out = std::move(text);
        return 4 + length;
    }

    uint32_t readWStringFromFile(iFile* file, std::wstring& out)
    {
        uint32_t units = 0;
        if (!file || !readLength(*file, units))
            return 0;
        const uint64_t length = static_cast<uint64_t>(units) * 2;
        std::string bytes;
        if (length > std::numeric_limits<uint32_t>::max() - 4 || !readBytes(*file, length, bytes))
            return 0;
        // The text ends at the first zero unit, as a terminated wide buffer would.
        size_t end = 0;
        while (end + 1 < bytes.size() && (bytes[end] != 0 || bytes[end + 1] != 0))
            end += 2;
        out = utf16leToWide(bytes.data(), end);
        return static_cast<uint32_t>(4 + length);
    }

    uint32_t writeStringToFile(iFile* file, const std::string& text)
    {
        if (text.size() > std::numeric_limits<uint32_t>::max() - 4)
            return 0;
        return writePrefixed(file, static_cast<uint32_t>(text.size()), text);
    }

    uint32_t writeWStringToFile(iFile* file, const std::wstring& text)
    {
        const std::string units = wideToUtf16le(text);
        if (units.size() > std::numeric_limits<uint32_t>::max() - 4)
            return 0;
        return writePrefixed(file, static_cast<uint32_t>(units.size() / 2), units);
    }
}
