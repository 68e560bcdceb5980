// Prices: reading, their text with the currency glyph, and paying them.
#include "common/price.h"

#include "boundedconvert.h"
#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/readranges.h"

#include "convert.h"
#include "xml/xml.h"

#include <limits>

void sPrice::load(Engine::iXML* element)
{
    if (!element)
        return;
    m_amount = 0;
    m_type = 0;
    // Never negative: a negative price would pay the player for buying.
    wstringToIntWithin(m_amount, element->getAttribute("price"), 0, readRanges::kMostAmount);
    // A kind compared only for equality with the stars' and the coins'.
    wstringToIntWithin(m_type, element->getAttribute("type"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void sPrice::formatText(std::wstring& out) const
{
    out.assign(1, m_type == kStars ? wchar_t(169) : wchar_t(174));
    out += L' ';
    out += intToWString(m_amount);
}

bool spendPrice(const sPrice& price)
{
    cGameState* state = getGameState();
    // A negative amount is held at 0, as a free price: nothing is spent, nothing paid out.
    if (price.getAmount() <= 0 || !state || (!price.isCoins() && !price.isStars()))
        return false;
    const int balance = price.isCoins() ? state->getCoins() : state->getStars();
    const long long rest = static_cast<long long>(balance) - price.getAmount();
    if (rest < 0)
    {
        // Coins are bought on the bank's buy page, stars got on its conversion page.
        if (price.isCoins())
            showBankBuyPage(0);
        else
            showBankConversionPage(0);
        return false;
    }
    return price.isCoins() ? state->setCoins(static_cast<int>(rest)) : state->setStars(static_cast<int>(rest));
}
