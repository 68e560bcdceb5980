// The game state's currencies (the clamping rule of every counter), complexity and medals.
#include "common/gamestate.h"

#include "debug.h"

#include <algorithm>
#include <climits>

namespace
{
    // A result below 1 is stored as 0.
    int clampCounter(long long value)
    {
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

bool cGameState::setCoins(int value)
{
    m_coins.set(clampCounter(value));
    return value >= 0;
}

bool cGameState::setStars(int value)
{
    m_stars.set(clampCounter(value));
    return value >= 0;
}

bool cGameState::setGameMoney(int value)
{
    m_gameMoney.set(clampCounter(value));
    // Battle money of 10000 or more raises notification kind 13 here once notifications exist.
    return value >= 0;
}

bool cGameState::setLives(int value)
{
    m_lives.set(clampCounter(value));
    return value >= 0;
}

bool cGameState::addCoins(int delta)
{
    cGameState* state = getGameState();
    if (!state)
        return false;
    state->m_coins.set(clampCounter(static_cast<long long>(state->getCoins()) + delta));
    Engine::debugLog("(II) Coins added: %d", delta);
    state->save();
    return true;
}

bool cGameState::addStars(int delta)
{
    cGameState* state = getGameState();
    if (!state)
        return false;
    state->m_stars.set(clampCounter(static_cast<long long>(state->getStars()) + delta));
    Engine::debugLog("(II) Stars added: %d", delta);
    state->save();
    return true;
}

bool cGameState::changeCoins(int delta)
{
    const long long sum = static_cast<long long>(getCoins()) + delta;
    m_coins.set(clampCounter(sum));
    return sum >= 0;
}

bool cGameState::addCurrency(int kind, int amount)
{
    if (kind != 1 && kind != 2)
        return false;
    cMaskedInt& counter = kind == 1 ? m_stars : m_coins;
    const long long sum = static_cast<long long>(counter.get()) + amount;
    counter.set(clampCounter(sum));
    return sum >= 0;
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
    const int last = std::min(static_cast<int>(m_scoreRanges.size()), 5) - 1;
    if (last < 0)
        return 0;
    for (int i = 0; i <= last; ++i)
        if (m_scoreRanges[i].m_max >= lives)
            return i;
    return last;
}

void cGameState::getMedalSizes(int& first, int& second, int& third) const
{
    auto size = [this](size_t range, int extra) {
        return range < m_scoreRanges.size() ? m_scoreRanges[range].m_max - m_scoreRanges[range].m_min + extra : 0;
    };
    first = size(1, 1);
    second = size(2, 1);
    third = size(3, 2);
}
