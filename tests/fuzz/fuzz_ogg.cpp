// Fuzzes Ogg Vorbis decoding through vorbisfile: every input must end (no endless read loop), and
// either fail with nothing held or give whole 16-bit sample frames.
#include "resource/pcmwave.h"

#include "bytefile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztest::cByteFile file(data, size);
    Engine::cPcmWave wave;
    if (wave.decodeOgg(file))
    {
        if (wave.m_bits != 16 || wave.m_channels == 0 || wave.m_frequency == 0 || wave.getSize() == 0
            || wave.getSize() % (wave.m_channels * 2) != 0)
            std::abort();
    }
    else if (wave.getSize() != 0)
    {
        std::abort();
    }
    return 0;
}
