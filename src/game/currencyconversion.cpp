// The currency rates and the conversion between them.
#include "game/currencyconversion.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
    float g_coinsToStars = kDefaultCoinsToStars;
    float g_starsToMoney = kDefaultStarsToMoney;

    constexpr int kMoney = 0;
    constexpr int kStars = 1;
    constexpr int kCoins = 2;

    // The next integer at or above the value, held within 0..INT_MAX: a price or an amount is
    // never negative and never wraps (NaN gives 0).
    int roundUp(double value)
    {
        const double up = std::ceil(value);
        if (!(up > 0.0))
            return 0;
        return up >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(up);
    }
}

void setCurrencyRates(float coinsToStars, float starsToMoney)
{
    g_coinsToStars = coinsToStars;
    g_starsToMoney = starsToMoney;
}

float getCoinsToStarsRate()
{
    return g_coinsToStars;
}

float getStarsToMoneyRate()
{
    return g_starsToMoney;
}

int convertCurrency(int from, int to, int amount)
{
    if (from == kCoins && to == kStars)
        return roundUp(static_cast<double>(amount) * g_coinsToStars);
    if (from == kStars && to == kMoney)
        return roundUp(static_cast<double>(amount) * g_starsToMoney);
    if (from == kStars && to == kCoins)
        return std::max(1, roundUp(static_cast<double>(amount) / g_coinsToStars));
    if (from == kMoney && to == kStars)
        return std::max(1, roundUp(static_cast<double>(amount) / g_starsToMoney));
    return -1;
}
