// The bank's buy commands and pages of packs.
#include "bank/buyoffers.h"

#include "common/gamestate.h"
#include "common/placeholders.h"
#include "common/purchases.h"
#include "controls/pagedslider.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"

#include "boundedconvert.h"
#include "convert.h"
#include "engine/engine.h"
#include "engine/reportsystem.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    // Writes the bank's offers onto their buttons and answers the "buy" command. Attaching a
    // handler leads through refreshOffer to showOffer, and a command leads through onCommand to
    // buy; the two derived handlers supply both ends. The pages set up their sliders, and
    // cBuyHealthsPage also builds its handlers from the layout.
    constexpr wchar_t kFullwidthYen = L'\uFFE5';
    constexpr wchar_t kYen = L'\u00A5';
}

void cBuyCommandHandler::onCommand(const std::string& name)
{
    if (name == "buy")
        buy(m_purchaseKey);
}

void cBuyCommandHandler::attach(cConfigurableGuiUnion* owner, bool alreadyRegistered)
{
    // The base class goes first because refreshOffer works on m_union and gives up while that is
    // null.
    cCommandHandler::attach(owner, alreadyRegistered);
    refreshOffer();
}

void cBuyCommandHandler::refreshOffer()
{
    if (!m_union)
        return;
    const cGameState* state = getGameState();
    // Without a game state ads count as not disabled, so the sign shows.
    m_union->setChildVisible("no_ads", !state || state->getInt("ads_disabled", 0) == 0);
    if (auto* button = dynamic_cast<guiButton*>(m_union->getChild("buy")))
        showOffer(button);
}

void cBuyWithRealMoney::buy(const std::string& purchaseKey)
{
    Engine::iEngine* engine = Engine::iEngine::getInstance();
    if (!engine || !engine->requireInternet())
        return;
    // The store takes no payment on this platform: the purchase is only looked up.
    if (cPurchases* purchases = getPurchases())
        (void)purchases->getPurchase(purchaseKey);
}

void cBuyWithRealMoney::showOffer(guiButton* button)
{
    cPurchases* purchases = getPurchases();
    if (!button || !purchases)
        return;
    const sPurchaseInfo info = purchases->getPurchase(m_purchaseKey);
    std::wstring price = info.m_priceText;
    const size_t yen = price.find(kFullwidthYen);
    // Both signs are a single wide character, so overwriting one in place leaves the rest of the
    // price untouched.
    if (yen != std::wstring::npos)
        price[yen] = kYen;
    button->setText(price, 0);
    std::wstring amount = std::to_wstring(info.m_amount);
    // An amount of 500 with a bonus of 50 reads "500+50"; with a bonus of 0 it reads just "500".
    if (info.m_bonusAmount != 0)
        amount += L"+" + std::to_wstring(info.m_bonusAmount);
    button->setText(amount, 1);
}

void cBuyHealthsOrGameMoney::buy(const std::string&)
{
    if (!getGameState())
        return;
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEvent("buy_healths_or_game_money_clicked", 0);
}

void cBuyHealthsOrGameMoney::showOffer(guiButton* button)
{
    if (!button)
        return;
    std::wstring price;
    m_price.formatText(price);
    button->setText(price, 0);
    button->setText(std::to_wstring(m_amount), 1);
}

void putAmountIntoText(guiText* text, const cBuyHealthsOrGameMoney* offer)
{
    if (!text || !offer)
        return;
    // "Get %d lives" with an amount of 100 becomes "Get 100 lives". The placeholder is used up by
    // this, so a second call finds nothing left to fill in that text.
    text->setText(fillDecimalPlaceholders(text->getText(), {offer->getAmount()}));
}

cBuyPage::cBuyPage(int id, Engine::iXML* node) : cBankPage(id)
{
    setSlider(node, "buy_slider", new cSlider(nullptr));
}

cBuyHealthsPage::cBuyHealthsPage(int id, Engine::iXML* node) : cBankPage(id)
{
    setSlider(node, "buy_slider", new cSlider(nullptr));
}

cBuyCommandHandler* cBuyHealthsPage::createBuyHandler(const std::string& purchaseKey, Engine::iXML* node)
{
    Engine::iXML* priceNode = nullptr;
    Engine::iXML* item = nullptr;
    // Both nodes are required, and a lookup that succeeds but yields null is refused as well,
    // since both pointers are used below.
    if (!node || !node->getChild("price", priceNode) || !priceNode || !node->getChild("item", item) || !item)
        return nullptr;
    sPrice price;
    price.load(priceNode);
    int amount = 0;
    // What the offer gives: never below nothing.
    wstringToIntWithin(amount, item->getAttribute("amount"), 0, 100000000);
    const std::string type = Engine::wideToUtf8(item->getAttribute("type"));
    // An unknown type does not refuse the offer: the handler is still made with kind 0, and
    // neither its showOffer nor its buy looks at the kind.
    const int kind = type == "healths" ? 1 : type == "game_money" ? 2 : 0;
    return new cBuyHealthsOrGameMoney(purchaseKey, price, kind, amount);
}
