// The bounded reader over the little-endian sections of model files.
#include "resource/mesh_source.h"

#include <bit>
#include <cstring>

namespace Engine
{
    // Decodes little-endian values and walks them with a checked cursor. Reads pass need before
    // the position moves, so one that throws leaves the position unchanged.
    uint32_t loadU32(const uint8_t* p)
    {
        // Bytes 01 02 00 00 give 1 | 2 << 8 = 513 on a machine of either byte order.
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }

    float loadFloat(const uint8_t* p)
    {
        return std::bit_cast<float>(loadU32(p));
    }

    bool cSourceReader::atMarker() const
    {
        return remaining() >= 4 && std::memcmp(m_data + m_position, "zvek", 4) == 0;
    }

    void cSourceReader::readMarker()
    {
        // Checked first because atMarker also returns false on a short file, which must report the
        // end of source instead.
        need(4);
        if (!atMarker())
            throw kInvalidResourceFormat;
        m_position += 4;
    }

    uint32_t cSourceReader::readU32()
    {
        return loadU32(take(4));
    }

    int32_t cSourceReader::readI32()
    {
        return static_cast<int32_t>(readU32());
    }

    float cSourceReader::readFloat()
    {
        return loadFloat(take(4));
    }

    const uint8_t* cSourceReader::take(uint64_t count)
    {
        need(count);
        const uint8_t* at = m_data + m_position;
        m_position += static_cast<size_t>(count);
        return at;
    }

    void cSourceReader::need(uint64_t count) const
    {
        if (count > remaining())
            throw kUnexpectedEndOfSource;
    }
}
