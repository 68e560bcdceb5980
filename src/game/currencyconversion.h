// Converting amounts between the currencies (0 battle money, 1 stars, 2 coins) at the two
// process-wide rates the mission screen reads from "game/game.xml".
#pragma once

// The currency kinds the conversion and the not-enough-currency dialog take.
enum eCurrencyKind
{
    kCurrencyMoney = 0,
    kCurrencyStars = 1,
    kCurrencyCoins = 2,
};

constexpr float kDefaultCoinsToStars = 4.0f;
constexpr float kDefaultStarsToMoney = 10.0f;

void setCurrencyRates(float coinsToStars, float starsToMoney);
float getCoinsToStarsRate();
float getStarsToMoneyRate();

// The amount in the other currency, rounded up: coins to stars and stars to money multiply by
// the rate, the other way divides and gives at least 1; -1 for any other pair.
int convertCurrency(int from, int to, int amount);
