// Fuzzes the mission save's header reader over any bytes, in both formats (the first byte picks
// the current version). Nothing may crash or read past the bytes.
#include "bytefile.h"

#include "common/missionsave.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint32_t version = size > 0 ? data[0] : 3;
    fuzztest::cByteFile file(data, size);
    int world = 0;
    int mission = 0;
    (void)readMissionSaveHeaderFrom(file, version, world, mission);
    return 0;
}
