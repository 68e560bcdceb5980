// The one seedable random generator of the program, with the C runtime's 15-bit range
// (0 to 32767). Everything that draws random numbers uses it, so tests can seed it.
#pragma once

namespace Engine
{
    constexpr int kRandomMax = 32767;

    // Reseeds the generator; the same seed gives the same sequence.
    void srand15(unsigned seed);

    // The next number, 0 to kRandomMax.
    int rand15();
}
