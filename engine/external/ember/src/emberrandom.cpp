// The library's random generator: seeding, the two-cursor step and the ranges built on it.
#include "ember/emberrandom.h"

#include "ember/emberassert.h"

#include "clock.h"

#include <bit>

namespace EmberParticles
{
    namespace
    {
        // Keeps the low 32 bits of the microsecond count, which repeat after about 71.6 minutes.
        uint32_t ClockSeed() { return static_cast<uint32_t>(::Engine::getClock().monotonicMicroseconds()); }
    }

    CRandom::CRandom() { Seed(ClockSeed()); }

    // Fills the words from a running value in wrapping 32-bit arithmetic and returns that value,
    // so a caller can continue the chain. The cursors are left alone.
    uint32_t CRandom::SeedState(uint32_t (&state)[kStateWords], uint32_t x)
    {
        for (uint32_t& word : state)
        {
            word = (x - 97832771u) ^ (x + 341392369u);
            x = std::rotr(x, 7) + 1734929173u;
        }
        return x;
    }

    uint32_t CRandom::SeedState(uint32_t (&state)[kStateWords]) { return SeedState(state, ClockSeed()); }

    // Resets the cursors along with the words; without that the same seed would not give the same
    // sequence.
    void CRandom::Seed(uint32_t x)
    {
        m_first = 0;
        m_second = 1;
        SeedState(m_state, x);
    }

    uint32_t CRandom::Rand()
    {
        // Both words are read before either is written, since each update depends on the old
        // values.
        const uint32_t b = m_state[m_second];
        const uint32_t a = m_state[m_first];
        const uint32_t t = (b >> 7) ^ ((a + b) << 7);
        const uint32_t r = t * 371u + b - 1260060265u;
        m_state[m_first] = a ^ r;
        m_state[m_second] += r * r * 317u + t + 2342812u;
        // The second cursor steps one word on; the first follows except when the second wraps,
        // so the distance between them changes once per round; they never meet.
        int next = m_second;
        // The gap starts at 1 and grows by one at each wrap of the second cursor. When the next
        // wrap would make the cursors meet, the loop runs them on together to the following wrap,
        // where the first stays on the last word and the gap is 1 again.
        do
        {
            if (++next > kStateWords - 1)
                next = 0;
            else
                m_first = m_first == kStateWords - 1 ? 0 : m_first + 1;
        } while (m_first == next);
        m_second = next;
        return r;
    }

    uint32_t CRandom::RandUInt(uint32_t Min, uint32_t Max)
    {
        EMBER_ASSERT(Min <= Max);
        if (Min == Max)
            return Min;
        // Both ends are included: 3 to 5 gives a range of 3. For the full 32-bit span the sum
        // wraps to 0, and the raw value is used instead of dividing by zero.
        const uint32_t range = Max - Min + 1;
        return range == 0 ? Rand() : Min + Rand() % range;
    }

    int32_t CRandom::RandInt(int32_t Min, int32_t Max)
    {
        EMBER_ASSERT(Min <= Max);
        if (Min == Max)
            return Min;
        // Subtracting as unsigned keeps even INT32_MIN to INT32_MAX from overflowing.
        const uint32_t range = static_cast<uint32_t>(Max) - static_cast<uint32_t>(Min);
        return static_cast<int32_t>(static_cast<uint32_t>(Min) + Rand() % range);
    }

    uint32_t CRandom::RandMod(uint32_t Mod)
    {
        EMBER_ASSERT(Mod != 0);
        return Mod == 0 ? 0 : Rand() % Mod;
    }

    float CRandom::RandFloat(float Min, float Max)
    {
        EMBER_ASSERT(Min <= Max);
        if (Min == Max)
            return Min;
        return static_cast<float>(Min + RandUnitDouble() * (Max - Min));
    }

    // Created and seeded from the clock on first use; all callers share one sequence, so reseeding
    // affects each of them.
    CRandom& GetRandom()
    {
        static CRandom random;
        return random;
    }
}
