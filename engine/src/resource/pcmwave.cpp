// Whole-file decoding into PCM: the RIFF/WAVE reader, and the choice between WAVE and Ogg Vorbis
// for a named file.
#include "resource/pcmwave.h"

#include "file/ifile.h"
#include "file/memoryfile.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        // Reads through a file with the count of bytes left, so no chunk size is trusted
        // beyond what the file holds.
        class cChunkReader
        {
        public:
            explicit cChunkReader(iFile& file) : m_file(file), m_left(file.getSize()) {}

            bool read(void* buffer, uint32_t count)
            {
                if (count > m_left || m_file.read(buffer, count) != count)
                    return false;
                m_left -= count;
                return true;
            }

            bool skip(uint32_t count)
            {
                if (count > m_left)
                    return false;
                // Seek offsets are signed: step in pieces a 32-bit offset can carry.
                uint32_t rest = count;
                while (rest > 0)
                {
                    const uint32_t step = rest > 0x40000000u ? 0x40000000u : rest;
                    if (m_file.seek(static_cast<int32_t>(step), kSeekCur) < 0)
                        return false;
                    rest -= step;
                }
                m_left -= count;
                return true;
            }

            // A chunk header: four identifier bytes and a little-endian size.
            bool readHeader(char (&id)[4], uint32_t& size)
            {
                uint8_t header[8];
                if (!read(header, sizeof(header)))
                    return false;
                std::memcpy(id, header, 4);
                size = readU32(header + 4);
                return true;
            }

            uint32_t left() const { return m_left; }

            static uint32_t readU16(const uint8_t* p) { return p[0] | (p[1] << 8); }
            static uint32_t readU32(const uint8_t* p)
            {
                return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
            }

        private:
            iFile& m_file;
            uint32_t m_left;
        };

        bool isId(const char (&id)[4], const char* expected)
        {
            return std::memcmp(id, expected, 4) == 0;
        }

        // The part of "fmt " the decoder uses: channels, frequency and bits.
        constexpr uint32_t kFormatBytes = 16;
    }

    void cPcmWave::release()
    {
        m_data.clear();
        m_data.shrink_to_fit();
    }

    bool cPcmWave::parseWave(iFile& file)
    {
        release();
        if (file.seek(0, kSeekSet) < 0)
            return false;
        cChunkReader reader(file);

        uint8_t riff[12];
        if (!reader.read(riff, sizeof(riff)) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
            return false;

        char id[4];
        uint32_t size = 0;
        if (!reader.readHeader(id, size) || !isId(id, "fmt ") || size < kFormatBytes)
            return false;
        // Only the first 16 bytes matter; an extended format block is skipped, however long.
        uint8_t format[kFormatBytes];
        if (!reader.read(format, sizeof(format)) || !reader.skip(size - kFormatBytes))
            return false;
        // The format code is not looked at: any data is taken as plain PCM.
        const uint32_t channels = cChunkReader::readU16(format + 2);
        const uint32_t frequency = cChunkReader::readU32(format + 4);
        const uint32_t bits = cChunkReader::readU16(format + 14);

        if (!reader.readHeader(id, size))
            return false;
        if (isId(id, "LIST"))
        {
            if (!reader.skip(size) || !reader.readHeader(id, size))
                return false;
        }
        // A data chunk claiming more than the file holds is damaged: refuse it before allocating.
        if (!isId(id, "data") || size > reader.left())
            return false;
        std::vector<uint8_t> data(size);
        if (!reader.read(data.data(), size))
            return false;

        m_data = std::move(data);
        m_channels = channels;
        m_frequency = frequency;
        m_bits = bits;
        return true;
    }

    bool cPcmWave::decode(const std::string& name)
    {
        release();
        cMemoryFile file(name);
        if (file.getSize() == 0)
            return false;
        return parseWave(file) || decodeOgg(file);
    }
}
