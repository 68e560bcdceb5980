// The library's generator (golden draws, ranges), the noise and its integral.
#include "embertestkit.h"

#include "ember/embernoise.h"
#include "ember/emberrandom.h"

#include "clock.h"
#include "random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

using namespace EmberParticles;

TEST(EmberRandom, FirstDrawsOfTwoSeedsMatchTheGenerator)
{
    // Computed once from an independent implementation of the seeding rule and the two-cursor
    // step, and reviewed against it.
    const uint32_t seed0[] = {0xd37c61c6, 0x4050a169, 0x3cc1df59, 0x820e173d, 0x030a984e, 0xa60e1969};
    const uint32_t seed12345[] = {0x5fc8c3ed, 0x3d647e69, 0x8b9ee8f9, 0xcf0c968d, 0xa4d1187e, 0xfb03ad81};
    CRandom zero(0), other(12345);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(zero.Rand(), seed0[i]) << i;
        EXPECT_EQ(other.Rand(), seed12345[i]) << i;
    }
    // The thousandth draw has gone through many cursor wraps.
    CRandom one(1);
    uint32_t last = 0;
    for (int i = 0; i < 1000; ++i)
        last = one.Rand();
    EXPECT_EQ(last, 0x65d6bd9du);

    uint32_t state[CRandom::kStateWords];
    CRandom::SeedState(state, 0);
    EXPECT_EQ(state[0], (0u - 97832771u) ^ 341392369u);
}

TEST(EmberRandom, TheUnseededGeneratorTakesItsSeedFromTheClockService)
{
    ::Engine::cManualClock clock;
    clock.advanceMicroseconds(12345);
    ::Engine::setClock(&clock);
    CRandom fromClock;
    ::Engine::setClock(nullptr);
    CRandom seeded(12345);
    EXPECT_EQ(fromClock.Rand(), seeded.Rand());
}

TEST(EmberRandom, RangesKeepTheirBounds)
{
    CRandom random(7);
    CRandom copy = random;
    EXPECT_EQ(random.RandUInt(5, 5), 5u);
    EXPECT_EQ(random.RandInt(5, 5), 5);
    EXPECT_EQ(random.Rand(), copy.Rand()); // equal bounds draw nothing

    bool sawTenUnsigned = false;
    for (int i = 0; i < 2000; ++i)
    {
        const int32_t value = random.RandInt(0, 10);
        EXPECT_TRUE(value >= 0 && value < 10) << value;
        const uint32_t unsignedValue = random.RandUInt(0, 10);
        EXPECT_LE(unsignedValue, 10u);
        sawTenUnsigned |= unsignedValue == 10;
        const int32_t negative = random.RandInt(-3, 2);
        EXPECT_TRUE(negative >= -3 && negative < 2) << negative;
        const float f = random.RandFloat(-2.0f, 3.0f);
        EXPECT_TRUE(f >= -2.0f && f <= 3.0f);
        const float s = random.RandSigned();
        EXPECT_TRUE(s >= -1.0f && s <= 1.0f);
        EXPECT_LT(random.RandMod(3), 3u);
    }
    EXPECT_TRUE(sawTenUnsigned);

    // The full unsigned range is Rand itself.
    copy = random;
    EXPECT_EQ(random.RandUInt(0, 0xFFFFFFFFu), copy.Rand());
}

TEST(EmberRandom, RandUnitDividesByTheLargestValueSoOneIsReachable)
{
    CRandom random(99), copy(99);
    for (int i = 0; i < 100; ++i)
    {
        const uint32_t raw = copy.Rand();
        EXPECT_EQ(random.RandUnitDouble(), raw / 4294967295.0);
    }
    EXPECT_EQ(0xFFFFFFFFu / 4294967295.0, 1.0);
}

TEST(EmberRandom, BoundsInTheWrongOrderAndAZeroModulusAreReported)
{
    embertest::cAssertionCapture capture;
    CRandom random(3);
    random.RandInt(4, 1);
    random.RandUInt(4, 1);
    random.RandFloat(NAN, 1.0f);
    EXPECT_EQ(random.RandMod(0), 0u);
    EXPECT_EQ(capture.reports(), (std::vector<std::string>{"Min <= Max", "Min <= Max", "Min <= Max", "Mod != 0"}));
}

TEST(EmberNoise, BuildingTheTablesReseedsTheFifteenBitGenerator)
{
    // Only the first noise call builds the tables: run it in a fresh child of its own (a forked
    // child would inherit tables an earlier case built).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::Engine::srand15(548485);
            for (int i = 0; i < 512 + 511; ++i)
                ::Engine::rand15();
            const int expected = ::Engine::rand15();
            ::Engine::srand15(1);
            Noise(0.5f);
            std::exit(::Engine::rand15() == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EmberNoise, IsZeroAtWholeNumbersAndSmoothBetween)
{
    for (float x : {-20000.0f, -3.0f, 0.0f, 1.0f, 17.0f, 511.0f, 512.0f, 100000.0f})
        EXPECT_EQ(Noise(x), 0.0f) << x;
    bool nonZero = false;
    for (float x = 0.05f; x < 8; x += 0.1f)
    {
        EXPECT_LE(std::fabs(Noise(x)), 1.0f);
        nonZero |= Noise(x) != 0.0f;
    }
    EXPECT_TRUE(nonZero);
    EXPECT_EQ(Noise(NAN), 0.0f);
}

TEST(EmberNoise, TheIntegralMatchesTheNoiseAndItsCells)
{
    // A whole cell integrates to 0.15 (g0 - g1). Inside cell i the noise is g0 (t - t s) +
    // g1 s (t - 1) with s = 3t^2 - 2t^3: two samples give both gradients.
    const auto coefficients = [](double t) {
        const double s = 3 * t * t - 2 * t * t * t;
        return std::pair<double, double>{t - t * s, s * (t - 1)};
    };
    const auto [a0, a1] = coefficients(0.25);
    const auto [b0, b1] = coefficients(0.75);
    for (int cell : {0, 5, 300, -7})
    {
        const double na = Noise(float(cell + 0.25)), nb = Noise(float(cell + 0.75));
        const double det = a0 * b1 - a1 * b0;
        const double g0 = (na * b1 - a1 * nb) / det, g1 = (a0 * nb - na * b0) / det;
        EXPECT_NEAR(NoiseIntegral(float(cell), float(cell + 1)), 0.15 * (g0 - g1), 1e-5) << cell;
    }
    // Against a numerical integration across several cells.
    double sum = 0;
    const int steps = 20000;
    const double a = 1.1, b = 3.2;
    for (int i = 0; i < steps; ++i)
        sum += Noise(float(a + (b - a) * (i + 0.5) / steps)) * (b - a) / steps;
    EXPECT_NEAR(NoiseIntegral(1.1f, 3.2f), sum, 1e-4);
    EXPECT_EQ(NoiseIntegral(3.2f, 1.1f), NoiseIntegral(1.1f, 3.2f));
    EXPECT_EQ(NoiseIntegral(2.5f, 2.5f), 0.0f);
    // Whole cells in between add up: a long range equals the sum of its parts.
    EXPECT_NEAR(NoiseIntegral(0.25f, 900.75f), NoiseIntegral(0.25f, 400.5f) + NoiseIntegral(400.5f, 900.75f), 1e-4);
}
