// The bank's conversion page, its trade items and the three trades.
#include "bank/conversionpage.h"

#include "bank/bankdialog.h"
#include "common/analytics.h"
#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/shellservices.h"
#include "controls/pagedslider.h"
#include "game/currencyconversion.h"
#include "game/game.h"
#include "ui/guibuttonex.h"

#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    // Trades coins for stars, and stars for lives or battle money, when an item's button is
    // pressed. cConvertionPage makes a cConversionUnion for a "conversion" node of known type and
    // hands it the matching converter, which the union then owns. The union takes the amount from
    // its button's node and passes it to the converter on a click. A converter checks the game
    // state and the balance before it changes anything, so a refused trade leaves the balances as
    // they were.
    constexpr int kBattleMoney = 0;
    constexpr int kStars = 1;
    constexpr int kCoins = 2;
    constexpr int kLivesPerTrade = 100;

    // A trade needs a game state and a positive amount; a layout's "from" of 0 or less would
    // trade backwards.
    cGameState* tradeState(int amount)
    {
        // With an amount of -5 the balance tests in the converters would pass, and subtracting it
        // would add 5 to the currency being paid.
        if (amount <= 0)
        {
            Engine::debugLog("(WW) Currency trade of %d refused", amount);
            return nullptr;
        }
        return getGameState();
    }

    // A mission is running and has not ended (states 3, 5 and 6 end it).
    bool isMissionTradable()
    {
        const cGame* game = getRunningMission();
        if (!game)
            return false;
        const int state = game->getState();
        return state != 3 && state != 5 && state != 6;
    }
}

bool cCoinsToStars::convert(int amount)
{
    cGameState* state = tradeState(amount);
    if (!state)
        return false;
    if (state->getCoins() < amount)
    {
        // The coins counter glows a moment before the bank turns to its buy page.
        if (cBankDialog* bank = getBankDialog())
            bank->showPageDelayed(getCurrentBuyPageName(), false);
        return false;
    }
    // The test above guarantees at least this many coins, so the balance cannot drop below zero: 3
    // coins and an amount of 3 leave 0.
    state->setCoins(state->getCoins() - amount);
    trackSpendCoins(amount, "convert_to_stars");
    // Worked out at the moment of the trade, not taken from the button's caption, which was
    // written when the button was created.
    const int stars = convertCurrency(kCoins, kStars, amount);
    state->setStars(state->getStars() + stars);
    trackReceiveStars(stars, makeIndexedName(amount, "convert_from_coins"));
    return true;
}

bool cStarsToLives::convert(int amount)
{
    cGameState* state = tradeState(amount);
    // The null test must stand first, as the balance is read through the same pointer. Too few
    // stars simply end the trade; unlike the coin trade, this one does not turn the bank to
    // another page.
    if (!state || state->getStars() < amount)
        return false;
    state->setStars(state->getStars() - amount);
    state->setLives(state->getLives() + kLivesPerTrade);
    // The index in the tracked name is the balance after the trade: a player with 250 lives is
    // reported with 350.
    trackSpendStars(amount, makeIndexedName(state->getLives(), "convert_to_life"));
    return true;
}

bool cStarsToMoney::convert(int amount)
{
    cGameState* state = tradeState(amount);
    if (!state || state->getStars() < amount)
        return false;
    state->setStars(state->getStars() - amount);
    state->setGameMoney(state->getGameMoney() + convertCurrency(kStars, kBattleMoney, amount));
    // Here too the reported balance already includes the money just received.
    trackSpendStars(amount, makeIndexedName(state->getGameMoney(), "convert_to_money"));
    return true;
}

cConversionUnion::cConversionUnion(int id, Engine::iXML* node, cConverter* converter, bool battleOnly)
    : guiUnion(id), m_converter(converter), m_battleOnly(battleOnly)
{
    // Without a node the item has no button and an amount of 0, which tradeState would refuse.
    if (!node)
        return;
    // The type must be set before load, because createChild chooses the conversion for the
    // button's second caption by it. Loading in this constructor's body, not in guiUnion's, lets
    // the virtual createChild reach this class.
    m_type = Engine::wideToUtf8(node->getAttribute("type"));
    load(node);
}

cConversionUnion::~cConversionUnion() = default;

guiObject* cConversionUnion::createChild(Engine::iXML* node, const std::string& type)
{
    // The base class has the first say, so only a type it does not make itself is compared with
    // "convertion_button".
    if (guiObject* made = guiUnion::createChild(node, type))
        return made;
    if (type != "convertion_button")
        return nullptr;
    m_from = 0;
    // The amount a press converts: never below nothing, never near the balances' end.
    wstringToIntWithin(m_from, node->getAttribute("from"), 0, 1000000);
    auto* button = new guiButtonEx(getNextChildId(), node);
    int received = 0;
    if (m_type == "stars_to_money")
        received = convertCurrency(kStars, kBattleMoney, m_from);
    else if (m_type == "coins_to_stars")
        received = convertCurrency(kCoins, kStars, m_from);
    button->setText(std::to_wstring(m_from), 0);
    button->setText(std::to_wstring(received), 1);
    return button;
}

int cConversionUnion::update(float dt)
{
    const int clicked = guiUnion::update(dt);
    if (clicked != 0 && m_converter)
        m_converter->convert(m_from);
    if (m_battleOnly)
        setActive(isMissionTradable());
    return clicked != 0 ? getId() : 0;
}

cConvertionPage::cConvertionPage(int id, Engine::iXML* node) : cBankPage(id)
{
    setSlider(node, "convertion_slider", new cSlider(nullptr));
}

guiObject* cConvertionPage::createExtraChild(Engine::iXML* node, const std::string& type)
{
    if (type != "conversion")
        return nullptr;
    // The parameter says that the node is a conversion; the node's own "type" attribute picks
    // which trade it is.
    const std::string kind = Engine::wideToUtf8(node->getAttribute("type"));
    if (kind == "stars_to_lives")
        return new cConversionUnion(getNextChildId(), node, new cStarsToLives(), true);
    if (kind == "coins_to_stars")
        return new cConversionUnion(getNextChildId(), node, new cCoinsToStars(), false);
    if (kind == "stars_to_money")
        return new cConversionUnion(getNextChildId(), node, new cStarsToMoney(), true);
    Engine::debugLog("(WW) Unknown conversion \"%s\" left out", kind.c_str());
    return nullptr;
}
