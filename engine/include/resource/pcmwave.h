// Whole-file sound decoding into raw PCM: RIFF/WAVE read directly, anything else tried as Ogg
// Vorbis through vorbisfile. Sound resources and the music decode with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class iFile;

    // Decoded samples, interleaved by channel, little-endian, signed at 16 bits.
    class cPcmWave
    {
    public:
        // Reads the indexed file whole and decodes it as WAVE, else as Ogg Vorbis. False (and
        // nothing held) when the name has no file or neither decoder takes it.
        bool decode(const std::string& name);
        // Decodes a RIFF/WAVE file from its start: "fmt ", an optional "LIST", then
        // "data". False for any other layout and for chunks that reach past the end.
        bool parseWave(iFile& file);
        // Decodes an Ogg Vorbis stream, from the file's start, to 16-bit samples. A stream that
        // ends before its stated length gives the samples it had.
        bool decodeOgg(iFile& file);
        // Frees the samples.
        void release();

        // Byte count of the samples.
        uint32_t getSize() const { return static_cast<uint32_t>(m_data.size()); }

        std::vector<uint8_t> m_data;
        uint32_t m_bits = 0;
        uint32_t m_frequency = 0;
        uint32_t m_channels = 0;
    };
}
