// Prices: reading, their text with the currency glyph, and paying them.
#include "common/price.h"

#include "bank/bankpages.h"
#include "common/gamestate.h"

#include "convert.h"
#include "xml/xml.h"

void sPrice::load(Engine::iXML* element)
{
    if (!element)
        return;
    m_amount = 0;
    m_type = 0;
    wstringToInt(m_amount, element->getAttribute("price"));
    wstringToInt(m_type, element->getAttribute("type"));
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
    if (price.getAmount() == 0 || !state)
        return false;
    if (price.isCoins())
    {
        const long long rest = static_cast<long long>(state->getCoins()) - price.getAmount();
        if (rest < 0)
        {
            showBankBuyPage(0);
            return false;
        }
        return state->setCoins(static_cast<int>(rest));
    }
    if (price.isStars())
    {
        const long long rest = static_cast<long long>(state->getStars()) - price.getAmount();
        if (rest < 0)
        {
            showBankConversionPage(0);
            return false;
        }
        return state->setStars(static_cast<int>(rest));
    }
    return false;
}
