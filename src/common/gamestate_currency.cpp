// The game state's currencies (the clamping rule of every counter), complexity and medals.
#include "common/gamestate.h"

#include "common/notices.h"

#include "debug.h"

#include <algorithm>
#include <climits>

namespace
{
    // Battle money from which the purse's achievement ("MoneyCant") is earned.
    constexpr int kRichPurse = 10000;
    constexpr int kAchievementRichPurse = 13;

    // A result below 1 is stored as 0.
    int clampCounter(long long value)
    {
        // Sums reach this point as long long, so 2147483647 plus 5 is capped at INT_MAX instead of
        // overflowing, and -3 becomes 0.
        return value < 1 ? 0 : static_cast<int>(std::min<long long>(value, INT_MAX));
    }
}

int cGameState::getCoins() const
{
    return m_coins.get();
}

int cGameState::getStars() const
{
    return m_stars.get();
}

int cGameState::getGameMoney() const
{
    return m_gameMoney.get();
}

int cGameState::getLives() const
{
    return m_lives.get();
}

bool cGameState::setCounter(cMaskedInt& counter, long long value)
{
    counter.set(clampCounter(value));
    // Tells whether the requested value was non-negative, not whether something was stored: -5
    // stores 0 and returns false, while 0 returns true.
    return value >= 0;
}

bool cGameState::setCoins(int value)
{
    return setCounter(m_coins, value);
}

bool cGameState::setStars(int value)
{
    return setCounter(m_stars, value);
}

bool cGameState::setGameMoney(int value)
{
    const bool valid = setCounter(m_gameMoney, value);
    // A battle purse of 10000 earns its achievement (the notices ignore it once complete).
    if (m_gameMoney.get() >= kRichPurse)
        if (iNotices* notices = getNotices())
            notices->notifyKind(kAchievementRichPurse);
    return valid;
}

bool cGameState::setLives(int value)
{
    return setCounter(m_lives, value);
}

bool cGameState::addToBalance(bool coins, int delta)
{
    cGameState* state = getGameState();
    if (!state)
        return false;
    cMaskedInt& counter = coins ? state->m_coins : state->m_stars;
    // The setter's result is dropped, so true only means that a game state existed: a delta of -50
    // on a balance of 30 leaves 0 and still returns true.
    state->setCounter(counter, static_cast<long long>(counter.get()) + delta);
    Engine::debugLog(coins ? "(II) Coins added: %d" : "(II) Stars added: %d", delta);
    state->save();
    return true;
}

bool cGameState::addCoins(int delta)
{
    return addToBalance(true, delta);
}

bool cGameState::addStars(int delta)
{
    return addToBalance(false, delta);
}

bool cGameState::changeCoins(int delta)
{
    // Changes only the held counter and does not save, unlike addCoins. On false the counter is
    // already 0.
    return setCounter(m_coins, static_cast<long long>(getCoins()) + delta);
}

bool cGameState::addCurrency(int kind, int amount)
{
    // Kind 1 is stars and kind 2 is coins. Another kind changes nothing and returns the same false
    // as an overdrawn balance.
    if (kind != 1 && kind != 2)
        return false;
    cMaskedInt& counter = kind == 1 ? m_stars : m_coins;
    return setCounter(counter, static_cast<long long>(counter.get()) + amount);
}

void cGameState::readComplexity(Engine::iXML* element, sComplexity& block)
{
    block.read(element);
}

void cGameState::adjustComplexityFactor(bool raise)
{
    sComplexity& block = getComplexity();
    if (raise)
        block.m_autoHealth = std::min(block.m_autoHealth + block.m_autoInc, block.m_autoMax);
    else
        block.m_autoHealth = std::max(block.m_autoHealth - block.m_autoDec, block.m_autoMin);
}

int cGameState::getMedalLevel(int lives) const
{
    // At most the first five ranges count; with none, last is -1 and the level is 0.
    const int last = std::min(static_cast<int>(m_scoreRanges.size()), 5) - 1;
    if (last < 0)
        return 0;
    // The first range whose upper bound reaches the lives wins: with bounds 5, 10 and 20, 7 lives
    // give level 1, and 25 lives fall through to level 2.
    for (int i = 0; i <= last; ++i)
        if (m_scoreRanges[i].m_max >= lives)
            return i;
    return last;
}

void cGameState::getMedalSizes(int& first, int& second, int& third) const
{
    // An extra of 1 counts both ends, so a range 6 to 10 has size 5. A range that does not exist
    // gives 0, without the extra.
    auto size = [this](size_t range, int extra) {
        return range < m_scoreRanges.size() ? m_scoreRanges[range].m_max - m_scoreRanges[range].m_min + extra : 0;
    };
    first = size(1, 1);
    second = size(2, 1);
    third = size(3, 2);
}
