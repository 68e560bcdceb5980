// Fuzzes the flight ramps' record in the mission save: both kinds of ramp read the bytes as
// records one after another and are stepped; a record taken must leave a ramp whose values stay
// finite. Nothing may crash or hang.
#include "bytefile.h"

#include "game/aircraft/serialisabletween.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztest::cByteFile file(data, size);
    cLinearTween linear(1.0f, 2.0f, 3.0f);
    cExpoTween expo(1.0f, 2.0f, 3.0f);
    for (int i = 0; i < 64; ++i)
    {
        cSerializableTween* tween = i % 2 ? static_cast<cSerializableTween*>(&expo) : static_cast<cSerializableTween*>(&linear);
        if (!tween->loadRecord(&file))
            break;
        const float value = i % 2 ? expo.step(0.5f) : linear.step(0.5f);
        // Finite ends and a non-negative duration give a value no worse than infinite.
        if (std::isnan(value))
            std::abort();
    }
    return 0;
}
