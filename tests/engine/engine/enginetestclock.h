// A manual clock for the engine's timing tests: it records every sleep and, unless frozen,
// advances by it, so the pacing runs without real waiting.
#pragma once

#include "clock.h"

#include <cstdint>
#include <vector>

namespace enginetest
{
    class cTestClock : public Engine::cManualClock
    {
    public:
        // Installs itself as the engine's clock for its lifetime.
        cTestClock() { Engine::setClock(this); }
        ~cTestClock() override { Engine::setClock(nullptr); }
        cTestClock(const cTestClock&) = delete;
        cTestClock& operator=(const cTestClock&) = delete;

        void sleepMicroseconds(uint64_t us) override
        {
            m_sleeps.push_back(us);
            if (!m_frozen)
                advanceMicroseconds(us);
        }

        void advanceMs(uint64_t ms) { advanceMicroseconds(ms * 1000); }

        // Sleeps that do not move the clock.
        bool m_frozen = false;
        std::vector<uint64_t> m_sleeps;
    };
}
