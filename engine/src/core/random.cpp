// The program's random generator: a 32-bit linear congruential generator whose top bits give
// 15-bit values, like the C runtime's rand.
#include "random.h"

#include <cstdint>

namespace Engine
{
    namespace
    {
        uint32_t s_state = 1;
    }

    void srand15(unsigned seed) { s_state = seed; }

    int rand15()
    {
        s_state = s_state * 214013u + 2531011u;
        return static_cast<int>((s_state >> 16) & 0x7FFF);
    }
}
