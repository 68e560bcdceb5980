// sPrice: a price in stars (type 2) or coins (type 3) as the screens read it from their XML, and
// spendPrice, which pays it from the game state's balance.
#pragma once

#include <string>

namespace Engine
{
    class iXML;
}

struct sPrice
{
    enum
    {
        kStars = 2,
        kCoins = 3,
    };

    // 0 coins.
    sPrice() = default;
    sPrice(int type, int amount) : m_type(type), m_amount(amount) {}

    // Reads "price" and "type" (an absent attribute reads as 0); nothing for null.
    void load(Engine::iXML* element);
    bool isCoins() const { return m_type == kCoins; }
    bool isStars() const { return m_type == kStars; }
    int getType() const { return m_type; }
    int getAmount() const { return m_amount; }
    // The currency glyph (stars U+00A9, anything else the coin glyph U+00AE), a blank, the amount.
    void formatText(std::wstring& out) const;

    int m_type = kCoins;
    int m_amount = 0;
};

// Pays the price from the game state's stars or coins; a short balance opens the bank instead
// and answers false, as does a zero amount, an unknown currency or a missing game state.
// Nothing is saved.
bool spendPrice(const sPrice& price);
