// A balance after a change (money, stars, coins), summed in 64 bits by the caller and held
// within 0..INT_MAX: a damaged file's price or reward neither wraps a balance nor takes it below 0.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

inline int heldBalance(int64_t balance)
{
    return static_cast<int>(std::clamp<int64_t>(balance, 0, INT_MAX));
}
