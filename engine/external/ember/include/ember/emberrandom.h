// The particle library's random numbers: a generator of 32-bit values over 17 words of state with
// two cursors, and its ranges.
#pragma once

#include <cstdint>

namespace EmberParticles
{
    class CRandom
    {
    public:
        static constexpr int kStateWords = 17;

        // Seeded from the engine's clock service.
        CRandom();
        explicit CRandom(uint32_t seed) { Seed(seed); }

        void Seed(uint32_t x);

        // Fills a state array from x by the seeding rule; answers the last value of x.
        static uint32_t SeedState(uint32_t (&state)[kStateWords], uint32_t x);
        // The same from the clock service's time.
        static uint32_t SeedState(uint32_t (&state)[kStateWords]);

        // The next 32-bit value.
        uint32_t Rand();
        // The lowest bit of Rand.
        bool RandBool() { return (Rand() & 1) != 0; }
        // A value in [Min, Max]; the whole 32-bit range gives Rand itself.
        uint32_t RandUInt(uint32_t Min, uint32_t Max);
        // A value in [Min, Max): Max itself is never drawn; Min when both are equal.
        int32_t RandInt(int32_t Min, int32_t Max);
        // Rand modulo Mod; Mod must not be 0 (0 is answered then).
        uint32_t RandMod(uint32_t Mod);
        // Uniform in [0, 1], both ends included.
        float RandUnit() { return static_cast<float>(RandUnitDouble()); }
        double RandUnitDouble() { return Rand() / 4294967295.0; }
        // Uniform in [-1, 1].
        float RandSigned() { return static_cast<float>(RandUnitDouble() * 2.0 - 1.0); }
        // Uniform in [0, 2 pi].
        float RandAngle() { return static_cast<float>(RandUnitDouble() * 6.283185307179586); }
        // Uniform in [0, max].
        float RandFloat(float max) { return static_cast<float>(RandUnitDouble() * max); }
        // Uniform in [Min, Max]; Min when both are equal.
        float RandFloat(float Min, float Max);

    private:
        uint32_t m_state[kStateWords];
        int m_first;
        int m_second;
    };

    // The library's one generator, made and seeded from the clock service on first use.
    CRandom& GetRandom();
}
