// Fuzzes the animation reader and its evaluation: every input is refused with one of the two
// texts, or loads an animation that evaluates at any time (parents first, no cycles) into one
// matrix per track.
#include "resource/animation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        Engine::cAnimation animation("fuzz.anim", data, size);
        const size_t tracks = animation.getCurrentFrame().size();
        if (12 + 12 * tracks > size)
            std::abort();
        // A bind pose shorter than the tracks, and one of a bone that cannot be inverted.
        std::vector<Engine::cMatrix4> bindPose(tracks / 2 + 1, Engine::cMatrix4::makeTranslation(Engine::cVector3(1, 2, 3)));
        bindPose[0] = Engine::cMatrix4() * 0.0f;
        for (float time : {0.0f, 0.3f, -2.5f, 1e9f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        {
            animation.update(time, &bindPose);
            if (animation.getCurrentFrame().size() != tracks)
                std::abort();
        }
    }
    catch (const char* text)
    {
        if (std::strcmp(text, "Invalid resource format") != 0 && std::strcmp(text, "Unexpected end of source") != 0)
            std::abort();
    }
    return 0;
}
