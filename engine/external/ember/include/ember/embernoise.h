// One-dimensional gradient noise and its exact integral, which particles drift by over each step.
#pragma once

namespace EmberParticles
{
    // The noise at x: 0 at every whole number. The first call of either function builds the
    // tables from the engine's 15-bit generator reseeded with 548485, which restarts the
    // sequence the rest of the program draws from it.
    float Noise(float x);

    // The integral of Noise between the smaller and the larger of a and b.
    float NoiseIntegral(float a, float b);
}
