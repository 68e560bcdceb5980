// Gradient noise over 512 shuffled gradients, and its integral from the closed antiderivative of
// one cell (whole cells between the bounds telescope to their end gradients).
#include "ember/embernoise.h"

#include "random.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace EmberParticles
{
    namespace
    {
        constexpr int kTableSize = 512;

        struct CNoiseTables
        {
            int32_t m_perm[kTableSize];
            float m_grad[kTableSize];

            CNoiseTables()
            {
                ::Engine::srand15(548485);
                for (int i = 0; i < kTableSize; ++i)
                {
                    m_perm[i] = i;
                    m_grad[i] = static_cast<float>((::Engine::rand15() % 1024) - 512) / 512.0f;
                }
                for (int i = kTableSize - 1; i > 0; --i)
                    std::swap(m_perm[i], m_perm[::Engine::rand15() % kTableSize]);
            }
        };

        const CNoiseTables& Tables()
        {
            static const CNoiseTables tables;
            return tables;
        }

        // The gradient of whole cell i (any sign: the table repeats every 512 cells).
        double Gradient(const CNoiseTables& tables, double cell)
        {
            const double wrapped = cell - kTableSize * std::floor(cell / kTableSize);
            const int index = static_cast<int>(wrapped) & (kTableSize - 1);
            return tables.m_grad[tables.m_perm[index]];
        }

        // The integral of the noise from a cell's start to t within the cell.
        double CellIntegral(double g0, double g1, double t)
        {
            const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
            return g0 * t2 / 2 - g1 * t3 + (5 * g1 - 3 * g0) * t4 / 4 - 2 * (g1 - g0) * t5 / 5;
        }
    }

    float Noise(float x)
    {
        const CNoiseTables& tables = Tables();
        if (!std::isfinite(x))
            return 0.0f;
        const float shifted = x + 10000.0f;
        const float cell = std::floor(shifted);
        const float t = shifted - cell;
        const float h0 = static_cast<float>(Gradient(tables, cell)) * t;
        const float h1 = static_cast<float>(Gradient(tables, double(cell) + 1)) * (t - 1);
        const float s = (3 - 2 * t) * t * t;
        return h0 + s * (h1 - h0);
    }

    float NoiseIntegral(float a, float b)
    {
        const CNoiseTables& tables = Tables();
        if (!std::isfinite(a) || !std::isfinite(b))
            return 0.0f;
        if (a > b)
            std::swap(a, b);
        a += 10000.0f;
        b += 10000.0f;
        const double ia = std::floor(a), ib = std::floor(b);
        const double ta = a - ia, tb = b - ib;
        const double ga = Gradient(tables, ia), gaNext = Gradient(tables, ia + 1);
        if (ia == ib)
            return static_cast<float>(CellIntegral(ga, gaNext, tb) - CellIntegral(ga, gaNext, ta));
        const double gb = Gradient(tables, ib), gbNext = Gradient(tables, ib + 1);
        double sum = CellIntegral(ga, gaNext, 1.0) - CellIntegral(ga, gaNext, ta);
        // Each whole cell i adds 0.15 (g(i) - g(i + 1)); their sum telescopes.
        if (ib - ia > 1)
            sum += 0.15 * (gaNext - gb);
        sum += CellIntegral(gb, gbNext, tb);
        return static_cast<float>(sum);
    }
}
