// Fuzzes the RIFF/WAVE reader: every input must fail with nothing held, or give samples that
// came from the input itself.
#include "resource/pcmwave.h"

#include "bytefile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztest::cByteFile file(data, size);
    Engine::cPcmWave wave;
    if (wave.parseWave(file))
    {
        // 12 bytes of RIFF header and two chunk headers at least stand before the samples.
        if (size < 44 || wave.getSize() > size - 44)
            std::abort();
    }
    else if (wave.getSize() != 0)
    {
        std::abort();
    }
    return 0;
}
